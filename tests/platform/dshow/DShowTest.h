// What the DirectShow layer's tests share: a platform root of their own
// with synthetic cameras only, a scaled clock, COM on the thread, and the
// check that every object of the test is gone at its end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/CaptureSources.h"
#include "platform/PinWalk.h"
#include "platform/StrmIf.h"
#include "platform/Uuids.h"
#include "platform/com/ComTest.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"

class DShowTest : public ::testing::Test {
 protected:
  DShowTest() {
    EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    platform::UseScaledClock(4.0);
  }
  ~DShowTest() override {
    // Whether a camera is plugged in is kept by its name for the whole
    // process, and a stream that runs into UnplugAfter unplugs it whenever
    // its thread gets there: every test starts with its cameras plugged in.
    for (const std::string& name : written_) platform::dshow::SetCapturePresent(name, true);
    platform::UseRealClock();
    CoUninitialize();
    EXPECT_EQ(LiveComObjects(), liveBefore_) << "an object was not released";
  }

  // Writes devices/cameras/<name>.camera below the platform root.
  void WriteCamera(const std::string& name, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(root_.Path()) / "devices" / "cameras";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".camera")) << text;
    written_.push_back(name);
  }

  // The monikers of the video input category, in order.
  std::vector<Owned<IMoniker>> Devices() {
    std::vector<Owned<IMoniker>> monikers;
    ICreateDevEnum* enumerator = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICreateDevEnum, reinterpret_cast<void**>(&enumerator)),
              S_OK);
    if (enumerator == nullptr) return monikers;
    IEnumMoniker* list = nullptr;
    if (enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &list, 0) == S_OK) {
      IMoniker* moniker = nullptr;
      while (list->Next(1, &moniker, nullptr) == S_OK) monikers.emplace_back(moniker);
      list->Release();
    }
    enumerator->Release();
    return monikers;
  }

  // The device's source filter; fails the test when it cannot be bound.
  Owned<IBaseFilter> BindFilter(IMoniker* moniker) {
    IBaseFilter* filter = nullptr;
    EXPECT_EQ(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)),
              S_OK);
    return Owned<IBaseFilter>(filter);
  }

  // The first device of a single camera file.
  Owned<IBaseFilter> OnlyCamera(const std::string& text) {
    WriteCamera("camera", text);
    std::vector<Owned<IMoniker>> devices = Devices();
    if (devices.size() != 1) {
      ADD_FAILURE() << "the camera file was not taken";
      return nullptr;
    }
    return BindFilter(devices[0].get());
  }

  template <typename Interface>
  Owned<Interface> Query(IUnknown* object, REFIID interfaceId) {
    void* found = nullptr;
    if (FAILED(object->QueryInterface(interfaceId, &found))) return nullptr;
    return Owned<Interface>(static_cast<Interface*>(found));
  }

  // The first pin of the direction.
  Owned<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION wanted) {
    return Owned<IPin>(platform::dshow::FirstPin(*filter, wanted).Detach());
  }

  testsupport::ScopedPlatformRoot root_;

 private:
  testsupport::ScopedEnvironment sources_{platform::dshow::kCaptureSourcesVariable, "synthetic"};
  const std::int64_t liveBefore_ = LiveComObjects();
  std::vector<std::string> written_;
};
