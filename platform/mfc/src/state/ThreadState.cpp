/*
 * Gives each thread its own state, made on first use, and ends its temporary window objects.
 */
#include "state/ThreadState.h"

#include "platform/mfc/Wnd.h"

namespace platform::mfc {

ThreadState::~ThreadState() { ReleaseTemporaryWindows(*this); }

void ReleaseTemporaryWindows(ThreadState& state) {
  // CWnd's destructor would destroy a window still named here.
  for (auto& [window, temporary] : state.temporaryWindows) temporary->m_hWnd = nullptr;
  state.temporaryWindows.clear();
}

ThreadState& ThisThread() {
  thread_local ThreadState state;
  return state;
}

}  // namespace platform::mfc
