// What the scripted test modules serve and how they report: the test program
// defines SensorHubTestModuleScript, and a module finds it with dlsym when it
// is initialised, so the test sets cameras, formats and results before the
// manager loads the module and reads every callback call afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "NErrors.h"
#include "SensorHubDefs.h"

namespace devicetest {

struct CameraScript {
  std::u16string id;
  std::vector<VideoFormat> formats;
  VideoFormat current{};
  // The module's settings behind the parameter callbacks.
  NInt automaticSettings = 0;
  NInt gain = 0;
  NInt gainMin = 0;
  NInt gainMax = 0;
  NInt exposure = 0;
  NInt exposureMin = 0;
  NInt exposureMax = 0;
  // The frame GetCurrentFrame hands out (8-bit gray); none when empty.
  NUInt frameWidth = 0;
  NUInt frameHeight = 0;
  std::vector<std::uint8_t> frame;
};

struct ModuleScript {
  // Cameras (or iris cameras, by id only) that Initialize appends.
  std::vector<CameraScript> cameras;
  // What every device callback of the module returns.
  NResult callbackResult = N_OK;
  // Run by Initialize before it appends anything.
  std::function<void()> duringInitialize;
};

struct ScriptHost {
  std::map<std::string, ModuleScript> modules;
  // Every entry point and callback call, as "<what> <module or device id>".
  std::vector<std::string> calls;
};

}  // namespace devicetest

// The one script of the process, which outlives every module.
extern "C" __attribute__((visibility("default"))) devicetest::ScriptHost* SensorHubTestModuleScript();
