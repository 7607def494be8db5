#include "controls/input/PasswordMasking.h"

#include <algorithm>

namespace zandrel {

namespace {

// real := its first `head` characters, then `middle`, then its last `tail`
// characters, with head and tail clamped so that they never overlap.
void Splice(StringSecured& real, std::size_t head, std::wstring_view middle, std::size_t tail) {
  const std::size_t size = real.text.size();
  head = std::min(head, size);
  tail = std::min(tail, size - head);
  StringSecured next;
  next.text.reserve(head + middle.size() + tail);
  next.text.append(real.text, 0, head);
  next.text.append(middle);
  next.text.append(real.text, size - tail, tail);
  // The old text leaves with `next`, which wipes it.
  real.text.swap(next.text);
}

}  // namespace

bool FoldWindowText(StringSecured& real, std::wstring_view shown, std::size_t caret,
                    std::size_t displayed) {
  const std::size_t length = shown.size();
  caret = std::min(caret, length);
  if (length < displayed) Splice(real, caret, {}, length - caret);
  const std::size_t first = shown.find_first_not_of(kPasswordPlaceholder);
  if (first != std::wstring_view::npos) {
    const std::size_t end = std::min(shown.find(kPasswordPlaceholder, first), length);
    Splice(real, first, shown.substr(first, end - first), length - end);
    return true;
  }
  return length != real.text.size();
}

}  // namespace zandrel
