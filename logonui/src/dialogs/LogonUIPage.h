// A page class's side of its page interface: the dialog operations the
// controller calls, forwarded to the skinned dialog base, each putting the
// page's trace name on the thread's throw-site trace when an exception
// passes. A page is written
//   class CLogonUIMFC_StartUp
//       : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_StartUp, "StartUp"> { ... };
#pragma once

#include <cstdint>

#include "dialogs/PageTrace.h"

namespace zandrel {

template <typename Base, typename Interface, PageTraceName kTrace>
class LogonUIPage : public Base, public Interface {
 public:
  using Base::Base;

  void Close() override try { Base::Close(); } LOGONUI_TRACE_AS(kTrace.path)
  void Hide() override try { Base::Hide(); } LOGONUI_TRACE_AS(kTrace.path)
  void Show() override try { Base::Show(); } LOGONUI_TRACE_AS(kTrace.path)
  HWND GetHandle() override try { return Base::GetHandle(); } LOGONUI_TRACE_AS(kTrace.path)
  std::int32_t RunModal() override try { return Base::RunModal(); } LOGONUI_TRACE_AS(kTrace.path)
};

}  // namespace zandrel
