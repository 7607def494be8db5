// What the camera module's tests share: a module layout of the program's own
// with the built module in its "Cmm" folder, synthetic cameras under a
// platform root of the test's own, and SensorHub's cameras after
// initialising its camera manager.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Camera.h"
#include "modules/ModuleFolder.h"
#include "platform/dshow/DShowTest.h"
#include "support/TempDirectory.h"

class CameraModuleTest : public DShowTest {
 protected:
  CameraModuleTest() {
    // The capturer takes no frame older than four periods of platform time;
    // under the sanitizers on a loaded machine a large frame can take that
    // long in host time, so the module's frames run at host speed.
    platform::UseScaledClock(1.0);
    NTestSetSensorHubFolder(Layout().wstring().c_str());
  }
  ~CameraModuleTest() override {
    NInt count = 0;
    while (CameraManGetCameraCount(&count) == N_OK) CameraManUninitialize();
    NTestSetSensorHubFolder(nullptr);
  }

  // The manager's cameras after initialising it.
  std::vector<HCamera> Cameras() {
    std::vector<HCamera> cameras;
    if (CameraManInitialize() != N_OK) {
      ADD_FAILURE() << "the camera manager did not initialise";
      return cameras;
    }
    NInt count = 0;
    EXPECT_EQ(CameraManGetCameraCount(&count), N_OK);
    for (NInt i = 0; i < count; ++i) {
      HCamera camera = nullptr;
      EXPECT_EQ(CameraManGetCamera(i, &camera), N_OK);
      cameras.push_back(camera);
    }
    return cameras;
  }

  // The only camera of a single camera file, or null (the test has failed).
  HCamera OnlyCameraOf(const std::string& text) {
    WriteCamera("a", text);
    const std::vector<HCamera> cameras = Cameras();
    if (cameras.size() != 1) {
      ADD_FAILURE() << "expected one camera from\n" << text;
      return nullptr;
    }
    return cameras[0];
  }

  static std::u16string IdOf(HCamera camera) {
    NWChar id[128] = {};
    CameraGetIdW(camera, id);
    return id;
  }

  // One layout for the whole program: the module stays loaded once loaded
  // (its thread-local error record must outlive every thread that used
  // it), so every test loads the same file. Beside it sits the scripted
  // camera module of the device tests, listed first, which adds the cameras
  // a test scripts for it and none otherwise, and a file that is no shared
  // object at all, which SensorHub passes over.
  static std::filesystem::path Layout() {
    static testsupport::TempDirectory layout;
    static const bool installed = [] {
      const std::filesystem::path modules = layout.Folder() / "Cmm";
      std::filesystem::create_directories(modules);
      std::filesystem::copy_file(SCRIPTED_CAMERA_MODULE, modules / "CmmAScripted.so");
      std::filesystem::copy_file(CAMERA_MODULE, modules / "CmmVideoCapture.so");
      std::ofstream(modules / "CmmBroken.so") << "not a shared object\n";
      return true;
    }();
    static_cast<void>(installed);
    return layout.Folder();
  }
};
