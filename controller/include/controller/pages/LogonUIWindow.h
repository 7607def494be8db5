// The two bases of every page: a window that can be closed, hidden and shown,
// and a dialog that runs modally.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace zandrel {

// What a page's modal run and every controller handler called by a page
// answer.
enum PageResult : std::int32_t {
  kPageStay = 0,
  kPageExit = 1,
  kPageBack = 2,
  kPageOK = 3,
};

class LogonUIWindow {
 public:
  virtual ~LogonUIWindow() = default;
  // Ends the page's modal run with result 1; the only way to end a page from
  // outside it.
  virtual void Close() = 0;
  // Hide, Show and GetHandle do nothing (null) while the window does not
  // exist.
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual HWND GetHandle() = 0;
};

class LogonUIDialog : public LogonUIWindow {
 public:
  // 3 for OK, 2 for cancel or back, 1 for any other end.
  virtual std::int32_t RunModal() = 0;
};

}  // namespace zandrel
