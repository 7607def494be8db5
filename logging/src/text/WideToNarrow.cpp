#include "logging/WideToNarrow.h"

#include <cwchar>
#include <limits>
#include <new>

#include "platform/WinText.h"

namespace logging {
namespace {

// A code point takes at most four bytes in UTF-8.
constexpr std::int64_t kMaxBytesPerCharacter = 4;

}  // namespace

void WideToNarrow::Convert() {
  if (narrow_ != nullptr) return;
  if (wideLength_ < 0) wideLength_ = wide_ != nullptr ? std::wcslen(wide_) : 0;
  if (wideLength_ == 0) return;
  // The converter counts in int, the inserter's size in 32 bits.
  const std::int64_t capacity = wideLength_ * kMaxBytesPerCharacter;
  if (capacity >= std::numeric_limits<int>::max()) return;

  std::unique_ptr<char[]> narrow(new (std::nothrow) char[capacity + 1]);
  if (narrow == nullptr) return;
  const int count =
      WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, wide_, static_cast<int>(wideLength_),
                          narrow.get(), static_cast<int>(capacity), nullptr, nullptr);
  if (count <= 0) return;
  narrow[count] = '\0';
  narrowLength_ = static_cast<std::uint32_t>(count);
  narrow_ = std::move(narrow);
}

}  // namespace logging
