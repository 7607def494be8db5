// The platform root without a copy, for paths built on every call.
#pragma once

#include <string>

namespace platform {

// PlatformRoot() as text the calling thread keeps: valid until the thread
// asks for the root again.
const std::string& PlatformRootOfThisThread();

}  // namespace platform
