// COM for the calling thread around one callback: uninitialised on the way
// out only when the initialisation succeeded.
#pragma once

#include "platform/WinCom.h"

namespace capture::module {

class ComScope {
 public:
  ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

}  // namespace capture::module
