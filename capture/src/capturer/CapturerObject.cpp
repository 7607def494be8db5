// The capturer as an object of the model: its interfaces, its end, and the
// performance counter of its utilities.
#include <cstring>

#include "capturer/CaptureClock.h"
#include "capturer/Capturer2.h"

namespace capture {

void* Capturer2::GetInterface(const char* name) {
  lastStatus_ = kStatusOk;
  if (name != nullptr) {
    if (std::strcmp(name, "ICapturer2") == 0) return static_cast<ICapturer2*>(this);
    if (std::strcmp(name, "ICapturer2Utilities") == 0) {
      return static_cast<ICapturer2Utilities*>(this);
    }
    if (std::strcmp(name, "Enumerator") == 0) return static_cast<IBEnumerator*>(&enumerator_);
  }
  lastStatus_ = kStatusNotImplemented;
  return nullptr;
}

std::int32_t Capturer2::Release() {
  delete this;
  return 0;
}

std::int64_t Capturer2::GetCounter() { return PerformanceCounter(); }

std::int64_t Capturer2::GetFrequency() { return PerformanceFrequency(); }

}  // namespace capture
