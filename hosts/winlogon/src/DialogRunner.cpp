#include "src/DialogRunner.h"

#include <map>

#include "platform/WinResources.h"
#include "hosts/DispatchRecorder.h"

namespace hosts {

namespace {

struct Binding {
  DLGPROC procedure;
  WORD templateNumber;
};

// DLGPROC has no room for the caller's procedure, so a dialog's first
// message binds it to what the runner put aside. Dialogs of one thread nest
// (each runs its own loop), hence a map per thread.
thread_local Binding pending{};
thread_local std::map<HWND, Binding> bindings;

INT_PTR CALLBACK ObservedProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = bindings.find(dialog);
  if (found == bindings.end()) found = bindings.emplace(dialog, pending).first;
  const Binding binding = found->second;
  if (message == WM_NCDESTROY) bindings.erase(found);
  const INT_PTR result = binding.procedure(dialog, message, wParam, lParam);
  DispatchRecorder::Instance().Observe(dialog, binding.templateNumber, message, wParam, lParam);
  return result;
}

WORD NumberOf(LPCWSTR templateName) {
  return IS_INTRESOURCE(templateName) ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(templateName))
                                      : WORD{0};
}

}  // namespace

INT_PTR RunObservedDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM initParam) {
  if (procedure == nullptr)
    return DialogBoxParamW(instance, templateName, owner, nullptr, initParam);
  pending = {procedure, NumberOf(templateName)};
  return DialogBoxParamW(instance, templateName, owner, ObservedProcedure, initParam);
}

INT_PTR RunObservedIndirectDialog(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                  DLGPROC procedure, LPARAM initParam) {
  if (procedure == nullptr) {
    return DialogBoxIndirectParamW(instance, dialogTemplate, owner, nullptr, initParam);
  }
  pending = {procedure, 0};
  return DialogBoxIndirectParamW(instance, dialogTemplate, owner, ObservedProcedure, initParam);
}

}  // namespace hosts
