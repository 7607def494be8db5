// Message boxes that show nothing: each is recorded and answered from a
// script, so that a test can see what the user was told and choose the reply.
#include <deque>
#include <mutex>
#include <utility>

#include "platform/WinUser.h"

namespace {

struct MessageBoxScript {
  std::mutex mutex;
  std::deque<int> answers;
  std::vector<platform::MessageBoxRecord> shown;
};

// Never destroyed: threads still show message boxes while the process's
// statics go.
MessageBoxScript& Script() {
  static MessageBoxScript* const script = new MessageBoxScript;
  return *script;
}

int FirstButton(UINT type) {
  const UINT buttons = type & 0xF;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  MessageBoxScript& script = Script();
  std::lock_guard lock(script.mutex);
  script.shown.push_back(platform::MessageBoxRecord{owner, text != nullptr ? text : L"",
                                                    caption != nullptr ? caption : L"Error", type});
  if (script.answers.empty()) return FirstButton(type);
  const int answer = script.answers.front();
  script.answers.pop_front();
  return answer;
}

namespace platform {

void ScriptMessageBoxAnswer(int answer) {
  MessageBoxScript& script = Script();
  std::lock_guard lock(script.mutex);
  script.answers.push_back(answer);
}

std::vector<MessageBoxRecord> TakeMessageBoxes() {
  MessageBoxScript& script = Script();
  std::lock_guard lock(script.mutex);
  script.answers.clear();
  return std::exchange(script.shown, {});
}

}  // namespace platform
