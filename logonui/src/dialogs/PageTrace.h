// What a page puts on the thread's throw-site trace when an exception
// leaves one of its operations: ".\LogonUIMFC_" and the page's name, the
// name under which the trace has always reported the page's unit.
#pragma once

#include <algorithm>
#include <cstddef>

#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace zandrel {

// The trace name of a page, made from its name; a literal type, so that a
// page class can carry it as a template argument.
template <std::size_t N>
struct PageTraceName {
  static constexpr char kPrefix[] = ".\\LogonUIMFC_";
  char path[sizeof(kPrefix) - 1 + N]{};

  // Implicit, so that a page's name is written as a plain literal.
  constexpr PageTraceName(const char (&page)[N]) {
    std::copy_n(kPrefix, sizeof(kPrefix) - 1, path);
    std::copy_n(page, N, path + sizeof(kPrefix) - 1);
  }
};

}  // namespace zandrel

// The handler of an operation's try block that traces under `path` and lets
// the exception go on:
//   void OnSize(...) try { ... } LOGONUI_TRACE_AS(PageTraceName("Dialog").path)
#define LOGONUI_TRACE_AS(path)                         \
  catch (...) {                                        \
    ::zandrel::PushThrowSite((path), __LINE__);        \
    throw;                                             \
  }

// The same for a page named by a literal: LOGONUI_PAGE_TRACE("Wizard").
#define LOGONUI_PAGE_TRACE(page) LOGONUI_TRACE_AS(::zandrel::PageTraceName(page).path)
