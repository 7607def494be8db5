// A program that initialises SensorHub's managers, has every device capture
// and returns from main without uninitialising anything, as an application
// that forgot to (or whose uninitialisation was refused from a callback)
// does: the process must still end with main's exit code.
//   devices_exit_child LAYOUT KINDS
// LAYOUT is the folder the library takes for its own (the module folders
// are in it); KINDS any of the letters s (scanners), c (cameras) and i
// (iris cameras). It writes "ready" once everything captures, and returns
// kExitCode at the next line it reads.
#include <cstdio>
#include <iostream>
#include <string>

#include "Camera.h"
#include "FPScanner.h"
#include "IrisCamera.h"
#include "modules/ModuleFolder.h"
#include "simulateddevices/SimulatedIrisCamera.h"

namespace {

constexpr int kExitCode = 7;

void N_STDCALL DropImage(HFPScanner, HNObject, void*) {}

NResult N_STDCALL FreeEyes(HNObject, HNImage left, HNImage right, void*) {
  NObjectFree(left);
  NObjectFree(right);
  return N_OK;
}

bool CaptureScanners() {
  HFPScanner scanner = nullptr;
  return FPScannerManInitialize() == N_OK && FPScannerManGetScanner(0, &scanner) == N_OK &&
         FPScannerSetImageScannedCallback(scanner, DropImage, nullptr) == N_OK &&
         FPScannerStartCapturing(scanner) == N_OK;
}

bool CaptureCameras() {
  HCamera camera = nullptr;
  return CameraManInitialize() == N_OK && CameraManGetCamera(0, &camera) == N_OK &&
         CameraStartCapturing(camera) == N_OK;
}

bool CaptureIrisCameras() {
  HIrisCamera camera = nullptr;
  return IrisCameraManInitialize() == N_OK && IrisCameraManGetCamera(0, &camera) == N_OK &&
         IrisCameraSetIrisesAcquiredCallback(
             camera, reinterpret_cast<void*>(static_cast<SimulatedIrisesAcquiredProc>(FreeEyes)),
             nullptr) == N_OK &&
         IrisCameraStartCapturing(camera) == N_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string layout = argv[1];
  NTestSetSensorHubFolder(std::wstring(layout.begin(), layout.end()).c_str());
  for (const char kind : std::string(argv[2])) {
    const bool capturing = kind == 's'   ? CaptureScanners()
                           : kind == 'c' ? CaptureCameras()
                           : kind == 'i' ? CaptureIrisCameras()
                                         : false;
    if (!capturing) {
      std::printf("failed %c\n", kind);
      return 3;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  return kExitCode;
}
