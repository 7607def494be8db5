/*
 * Keeps one state record per module in a locked map, and one current-state pointer per thread. The
 * resource, instance and application accessors all go through AfxGetModuleState, which reads the
 * thread's pointer and falls back to the program's record while that is null. The lock covers the
 * map only, not the fields of a record.
 */
#include "platform/mfc/ModuleState.h"

#include <map>
#include <memory>
#include <mutex>

#include "state/ThreadState.h"

namespace {

// Every module's state, made on first use and kept for the process: a
// library's state must outlive the library's own unload steps.
class ModuleStates {
 public:
  AFX_MODULE_STATE* Of(HMODULE module) {
    // Null and the program's own handle must come to the same key, or the program would end up
    // with two states.
    if (module == nullptr) module = GetModuleHandleW(nullptr);
    std::lock_guard lock(mutex_);
    std::unique_ptr<AFX_MODULE_STATE>& state = states_[module];
    if (state == nullptr) {
      state = std::make_unique<AFX_MODULE_STATE>();
      state->m_hCurrentInstanceHandle = module;
      state->m_hCurrentResourceHandle = module;
    }
    return state.get();
  }

 private:
  std::mutex mutex_;
  std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> states_;
};

ModuleStates& States() {
  static ModuleStates* states = new ModuleStates;  // never destroyed: unload steps use it
  return *states;
}

}  // namespace

AFX_MODULE_STATE* AfxModuleStateOf(HMODULE module) { return States().Of(module); }

AFX_MODULE_STATE* AfxGetModuleState() {
  AFX_MODULE_STATE* current = platform::mfc::ThisThread().moduleState;
  return current != nullptr ? current : AfxModuleStateOf(nullptr);
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  // On a thread not yet switched this is the program's state rather than null, so the caller can
  // hand it straight back to restore.
  AFX_MODULE_STATE* previous = AfxGetModuleState();
  platform::mfc::ThisThread().moduleState = state;
  return previous;
}

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE resources) {
  AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
