// The dialogs that exist on the calling thread, newest last: a new page
// takes the newest as its parent. Pages run on the UI thread and on the
// caller of a modal export, so each thread keeps its own stack and no page
// is ever given another thread's window as its parent.
#pragma once

class CWnd;

namespace zandrel::open_dialogs {

// The newest dialog of the calling thread, or null when it has none.
CWnd* Newest();
void Push(CWnd* dialog);
// Removes the dialog's own entry wherever it is, so that dialogs destroyed
// out of order leave no pointer to a freed dialog behind.
void Remove(CWnd* dialog);

}  // namespace zandrel::open_dialogs
