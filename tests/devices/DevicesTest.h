// The fixture of the device tests: a module layout of its own (a temporary
// folder that the library takes for its own folder), the scripted modules
// copied into it by name, the script they read, and both managers
// uninitialised at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Camera.h"
#include "IrisCamera.h"
#include "modules/ModuleFolder.h"
#include "plugins/ModuleScript.h"
#include "support/ErrorTestSupport.h"
#include "support/TempDirectory.h"

namespace devicetest {

class DevicesTest : public ::testing::Test {
 protected:
  DevicesTest() {
    NTestSetSensorHubFolder(folder_.Folder().wstring().c_str());
    Host().modules.clear();
    Host().calls.clear();
  }

  ~DevicesTest() override {
    NInt count = 0;
    while (CameraManGetCameraCount(&count) == N_OK) CameraManUninitialize();
    while (IrisCameraManGetCameraCount(&count) == N_OK) IrisCameraManUninitialize();
    NTestSetSensorHubFolder(nullptr);
    EXPECT_EQ(std::filesystem::current_path(), startFolder_) << "the current directory moved";
  }

  static ScriptHost& Host() { return *SensorHubTestModuleScript(); }
  static ModuleScript& Script(const std::string& module) { return Host().modules[module]; }
  static const std::vector<std::string>& Calls() { return Host().calls; }

  // Copies the scripted module `module` (good, noUninitialize, failEarly,
  // failLate, bare, iris) into the layout as <folder>/<fileName>.
  void Install(const std::string& module, const std::string& folder, const std::string& fileName) {
    std::filesystem::create_directories(folder_.Folder() / folder);
    std::filesystem::copy_file(std::string(DEVICE_TEST_PLUGINS) + "/" + module + ".so",
                               folder_.Folder() / folder / fileName);
  }

  // A camera script with an id and the formats that the camera tests use.
  static CameraScript Camera(const std::u16string& id) {
    CameraScript camera;
    camera.id = id;
    camera.formats = {{640, 480, 30.0F}, {640, 480, 15.0F}, {1280, 720, 30.0F},
                      {320, 240, 30.0F}, {1920, 1080, 25.0F}};
    camera.current = camera.formats[0];
    return camera;
  }

  testsupport::TempDirectory folder_;
  const std::filesystem::path startFolder_ = std::filesystem::current_path();
};

}  // namespace devicetest
