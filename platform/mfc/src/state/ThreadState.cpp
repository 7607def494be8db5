#include "state/ThreadState.h"

#include "platform/mfc/Wnd.h"

namespace platform::mfc {

ThreadState& ThisThread() {
  thread_local ThreadState state;
  return state;
}

}  // namespace platform::mfc
