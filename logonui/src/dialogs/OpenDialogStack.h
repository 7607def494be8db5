// The dialogs that exist on the calling thread, newest last: a new page
// takes the newest as its parent. Pages run on the UI thread and on the
// caller of a modal export, so each thread keeps its own stack and no page
// is ever given another thread's window as its parent.
#pragma once

class CWnd;

namespace zandrel::open_dialogs {

// The newest dialog of the calling thread, or null when it has none.
CWnd* Newest();

// A dialog's place on its thread's stack, held by the dialog itself: on the
// stack while it lives. The stack is linked through these entries, so the
// thread keeps only a pointer to the newest, which needs no cleanup at the
// thread's end (a per-thread object with a destructor would keep the module
// that compiles this in mapped while any thread holding one lives).
class Entry {
 public:
  explicit Entry(CWnd* dialog);
  // Leaves the stack wherever the entry is, so that dialogs destroyed out of
  // order leave no pointer to a freed dialog behind.
  ~Entry();
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

 private:
  friend CWnd* Newest();

  CWnd* const dialog_;
  Entry* older_;
};

}  // namespace zandrel::open_dialogs
