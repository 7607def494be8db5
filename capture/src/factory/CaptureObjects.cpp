/*
 * Maps a class name, matched exactly and with case, to a new object of the library. A null or
 * unknown name gives null, and so does a failed construction, because the pointer is assigned only
 * after construction has finished.
 */
#include "capture/CaptureObjects.h"

#include <cstring>

#include "capturer/Capturer2.h"
#include "grabber/VideoGrabber2.h"
#include "model/Descriptions.h"
#include "model/NoThrow.h"
#include "model/SimpleEnumeratorObj.h"

namespace capture {

IBCommonObj* CreateCaptureObject(const char* className) {
  if (className == nullptr) return nullptr;
  IBCommonObj* object = nullptr;
  RunWithoutThrowing([&] {
    if (std::strcmp(className, "Capturer2") == 0) {
      object = new Capturer2();
    } else if (std::strcmp(className, "Enumerator") == 0) {
      object = new BSimpleEnumeratorObj(kLibraryName, kLibraryVersion, kLibraryClasses);
    } else if (std::strcmp(className, "VideoGrabber2") == 0) {
      object = grabber::VideoGrabber2::Create();
    }
  });
  return object;
}

}  // namespace capture
