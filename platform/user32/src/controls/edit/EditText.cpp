/*
 * Edits a string through an anchor and a caret, which are clamped or reset with each change so
 * that both stay within the text. Edits collapse the selection to a single caret position.
 */
#include "controls/edit/EditText.h"

#include <algorithm>

namespace platform::user32::controls {

void EditText::Assign(std::wstring_view text) {
  text_.assign(text);
  anchor_ = caret_ = 0;
}

void EditText::Select(long start, long end) {
  const auto clamp = [&](long position) {
    return position < 0 ? text_.size() : std::min(static_cast<std::size_t>(position), text_.size());
  };
  if (start < 0) {
    anchor_ = caret_;
    return;
  }
  // In a five-character text, 2 and -1 give anchor 2 and caret 5, while 4 and 1 put the caret
  // before the anchor.
  anchor_ = clamp(start);
  caret_ = clamp(end);
}

void EditText::MoveCaret(std::size_t position) {
  anchor_ = caret_ = std::min(position, text_.size());
}

bool EditText::ReplaceSelection(std::wstring_view typed) {
  const std::size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
  // Checked before anything is erased, so a refusal keeps the selection: with 32767 characters and
  // three selected, three more fit but four do not.
  if (kept + typed.size() > kTypingLimit) return false;
  EraseSelection();
  text_.insert(caret_, typed);
  MoveCaret(caret_ + typed.size());
  return true;
}

bool EditText::DeleteBackward() {
  if (HasSelection()) {
    EraseSelection();
    return true;
  }
  if (caret_ == 0) return false;
  text_.erase(caret_ - 1, 1);
  MoveCaret(caret_ - 1);
  return true;
}

bool EditText::DeleteForward() {
  if (HasSelection()) {
    EraseSelection();
    return true;
  }
  if (caret_ == text_.size()) return false;
  text_.erase(caret_, 1);
  return true;
}

void EditText::EraseSelection() {
  // The start is taken first because the erase leaves anchor and caret stale until MoveCaret
  // resets both.
  const std::size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  MoveCaret(start);
}

}  // namespace platform::user32::controls
