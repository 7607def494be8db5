// An inserter that turns a wide text into narrow (UTF-8) text on first use.
#pragma once

#include <cstdint>
#include <memory>

namespace logging {

class WideToNarrow {
 public:
  // The text is not owned and must outlive the inserter.
  explicit WideToNarrow(const wchar_t* text) : wide_(text) {}
  WideToNarrow(const WideToNarrow&) = delete;
  WideToNarrow& operator=(const WideToNarrow&) = delete;

  // The narrow text; null when the wide text is empty or cannot be converted,
  // which the caller treats as the empty text.
  const char* data() {
    Convert();
    return narrow_.get();
  }
  const char* c_str() { return data(); }
  std::uint32_t size() {
    Convert();
    return narrowLength_;
  }

 private:
  // Converts while no narrow text exists; an empty or unconvertible text is
  // tried again on the next call.
  void Convert();

  const wchar_t* wide_;
  std::int64_t wideLength_ = -1;  // -1 until measured
  std::unique_ptr<char[]> narrow_;
  std::uint32_t narrowLength_ = 0;
};

}  // namespace logging
