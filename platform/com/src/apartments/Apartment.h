// The apartment of the calling thread.
#pragma once

namespace platform::com {

// True while the thread has a CoInitializeEx that it has not undone.
bool IsComInitialized();

}  // namespace platform::com
