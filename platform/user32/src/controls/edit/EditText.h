// The text of a single-line edit and its selection, without a window: an
// anchor where the selection began and the caret where it ends. Positions
// are in UTF-16 units and always lie within the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::user32::controls {

class EditText {
 public:
  // What a user may type into an edit before the control refuses more.
  static constexpr std::size_t kTypingLimit = 32767;

  const std::wstring& Text() const { return text_; }
  std::size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  std::size_t Caret() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }

  // Replaces the text; the caret goes to its start.
  void Assign(std::wstring_view text);

  // EM_SETSEL: -1 as the start drops the selection and keeps the caret,
  // -1 (or anything past the text) as the end means the text's end; the
  // caret goes to the end given, which may lie before the start.
  void Select(long start, long end);
  void MoveCaret(std::size_t position);

  // Typing: the selection gives way to the characters. False when nothing
  // changed, because the typing limit was reached.
  bool ReplaceSelection(std::wstring_view typed);
  // Backspace and Delete: the selection, or else the character before or
  // after the caret. False when there was nothing to delete.
  bool DeleteBackward();
  bool DeleteForward();

 private:
  void EraseSelection();

  std::wstring text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
};

}  // namespace platform::user32::controls
