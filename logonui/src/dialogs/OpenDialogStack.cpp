/*
 * Links each thread's dialogs from newest to oldest through their own entries.
 */
#include "dialogs/OpenDialogStack.h"

namespace zandrel::open_dialogs {
namespace {

thread_local Entry* newest = nullptr;

}  // namespace

CWnd* Newest() { return newest == nullptr ? nullptr : newest->dialog_; }

Entry::Entry(CWnd* dialog) : dialog_(dialog), older_(newest) { newest = this; }

Entry::~Entry() {
  // Walking the links rather than the entries lets one assignment remove the newest entry or a
  // middle one.
  for (Entry** link = &newest; *link != nullptr; link = &(*link)->older_) {
    if (*link == this) {
      *link = older_;
      return;
    }
  }
}

}  // namespace zandrel::open_dialogs
