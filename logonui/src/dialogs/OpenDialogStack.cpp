#include "dialogs/OpenDialogStack.h"

#include <algorithm>
#include <deque>

namespace zandrel::open_dialogs {
namespace {

std::deque<CWnd*>& Stack() {
  thread_local std::deque<CWnd*> stack;
  return stack;
}

}  // namespace

CWnd* Newest() { return Stack().empty() ? nullptr : Stack().back(); }

void Push(CWnd* dialog) { Stack().push_back(dialog); }

void Remove(CWnd* dialog) {
  std::deque<CWnd*>& stack = Stack();
  const auto found = std::find(stack.rbegin(), stack.rend(), dialog);
  if (found != stack.rend()) stack.erase(std::next(found).base());
}

}  // namespace zandrel::open_dialogs
