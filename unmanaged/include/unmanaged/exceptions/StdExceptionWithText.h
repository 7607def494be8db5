// A standard exception that carries a text of its own, for the places that
// throw, for example, a std::bad_alloc saying which allocation failed.
#pragma once

#include <exception>

namespace zandrel {

template <typename StdException>
class StdExceptionWithText : public StdException {
 public:
  // The text is not copied: callers pass literals.
  explicit StdExceptionWithText(const char* text) noexcept : text_(text) {}
  const char* what() const noexcept override { return text_; }

 private:
  const char* text_;
};

}  // namespace zandrel
