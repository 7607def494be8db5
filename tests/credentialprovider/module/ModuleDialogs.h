// The module's dialogs as the screen shows them: which template a window was
// made from, by the template's number in the module's own resources.
#pragma once

#include "platform/WinModule.h"
#include "platform/WinResources.h"
#include "platform/WinUser.h"

namespace cptest {

inline const platform::DialogTemplate* ModuleDialog(WORD number) {
  const HMODULE module = GetModuleHandleW(L"GlimraCredentialProvider");
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), RT_DIALOG);
  if (found == nullptr) return nullptr;
  return static_cast<const platform::DialogTemplate*>(LockResource(LoadResource(module, found)));
}

inline bool ShowsModuleDialog(HWND window, WORD number) {
  const platform::DialogTemplate* made = platform::TemplateOfDialog(window);
  return made != nullptr && made == ModuleDialog(number);
}

}  // namespace cptest
