// Lists the device manager's cameras, opens the first, takes a few frames
// and writes the last one as a PNG file:
//   grab_frame frame.png
// The cameras come from the camera modules in the Cmm folder beside
// libSensorHub.so; the toolkit's own module serves the host's video devices
// and the synthetic cameras of the platform root (examples/README.md).
#include <stdio.h>

#include <Camera.h>
#include <NImageFile.h>
#include <NImageFormat.h>

#include "ExampleErrors.h"

// A camera's first frames are often dark while its exposure settles; the
// last of these few is the one written.
enum { kFramesTaken = 5 };

// Prints the cameras a line each, index and id; the result is their number,
// or -1 after a printed failure.
static NInt ListCameras(void) {
  NInt count = 0;
  if (Failed(CameraManGetCameraCount(&count), "CameraManGetCameraCount")) return -1;
  printf("%d camera(s)\n", (int)count);
  for (NInt index = 0; index < count; ++index) {
    HCamera camera = NULL;
    if (Failed(CameraManGetCamera(index, &camera), "CameraManGetCamera")) return -1;
    // The id's buffer carries no size: its length is asked for first.
    void* id = NULL;
    const NInt length = CameraGetIdA(camera, NULL);
    if (length < 0 || Failed(NAlloc((NSizeType)length + 1, &id), "NAlloc")) return -1;
    CameraGetIdA(camera, id);
    printf("  %d: %s\n", (int)index, (const char*)id);
    NFree(id);
  }
  return count;
}

// The message the manager's initialisation left, or NULL: a module that
// fails to load leaves one without failing the manager. The next call
// clears it, so it is kept as soon as the manager is up.
static NAChar* ManagerMessage(void) {
  HNError error = NErrorGetLast();
  NAChar* text = NULL;
  if (error != NULL && error->message != NULL) NStrW2A(error->message, &text);
  return text;
}

// Says why there is no camera to grab from and what to look at.
static void ExplainNoCamera(const NAChar* managerMessage) {
  fprintf(stderr,
          "No camera found. The device manager lists the cameras that the modules in the Cmm\n"
          "folder beside libSensorHub.so serve: check that the camera module (CmmVideoCapture.so)\n"
          "is there, and that a camera is attached or a synthetic camera file lies in\n"
          "$GLIMRA_PLATFORM_ROOT/devices/cameras (examples/README.md).\n");
  if (managerMessage != NULL) {
    fprintf(stderr, "The device manager's last message: %s\n", managerMessage);
  }
}

// Takes the frames from a started camera and writes the last as PNG.
static int GrabAndSave(HCamera camera, const char* path) {
  HNImage frame = NULL;
  for (int taken = 0; taken < kFramesTaken; ++taken) {
    NObjectFree(frame);
    frame = NULL;
    if (Failed(CameraGetCurrentFrame(camera, &frame), "CameraGetCurrentFrame")) return 1;
  }
  if (frame == NULL) {
    fprintf(stderr, "The camera gave no frame.\n");
    return 1;
  }
  NUInt width = 0, height = 0;
  HNImageFormat png = NULL;
  int failed = Failed(NImageGetWidth(frame, &width), "NImageGetWidth") ||
               Failed(NImageGetHeight(frame, &height), "NImageGetHeight") ||
               Failed(NImageFormatGetPng(&png), "NImageFormatGetPng") ||
               Failed(NImageSaveToFileA(frame, path, png), "NImageSaveToFileA");
  if (!failed) printf("frame %u x %u written to %s\n", (unsigned)width, (unsigned)height, path);
  NObjectFree(frame);
  return failed;
}

static int GrabFromFirstCamera(const char* path, const NAChar* managerMessage) {
  const NInt count = ListCameras();
  if (count < 0) return 1;
  if (count == 0) {
    ExplainNoCamera(managerMessage);
    return 3;
  }
  // Cameras belong to the manager: they are used, never freed.
  HCamera camera = NULL;
  VideoFormat format;
  if (Failed(CameraManGetCamera(0, &camera), "CameraManGetCamera") ||
      Failed(CameraGetVideoFormat(camera, &format), "CameraGetVideoFormat")) {
    return 1;
  }
  printf("camera 0: %d x %d at %.2f frames a second\n", (int)format.width, (int)format.height,
         (double)format.frameRate);
  if (Failed(CameraStartCapturing(camera), "CameraStartCapturing")) return 1;
  const int failed = GrabAndSave(camera, path);
  Failed(CameraStopCapturing(camera), "CameraStopCapturing");
  return failed;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FRAME.png\n", argv[0]);
    return 2;
  }
  // The manager loads its modules once and keeps its cameras until the
  // matching uninitialisation.
  if (Failed(CameraManInitialize(), "CameraManInitialize")) return 1;
  NAChar* managerMessage = ManagerMessage();
  const int status = GrabFromFirstCamera(argv[1], managerMessage);
  NFree(managerMessage);
  CameraManUninitialize();
  return status;
}
