// The capture library's one factory: objects by exact class name.
#pragma once

#include "capture/IBCommon.h"

namespace capture {

// "Capturer2", "Enumerator" (the library's description) or "VideoGrabber2";
// null for any other name, or when the object cannot be made. The caller
// owns the object and ends it with Release.
IBCommonObj* CreateCaptureObject(const char* className);

}  // namespace capture
