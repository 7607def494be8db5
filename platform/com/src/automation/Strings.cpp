// BSTR blocks: the byte length as a DWORD, the characters, a terminator.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <new>

#include "platform/OleAuto.h"

namespace {

// Steps back from the characters to the address malloc returned, the only one free accepts.
// Callers rule out NULL first.
BYTE* BlockOf(BSTR text) { return reinterpret_cast<BYTE*>(text) - sizeof(DWORD); }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Keeps the byte length within the DWORD prefix, so the cast below loses nothing.
  constexpr UINT kMaxLength = std::numeric_limits<DWORD>::max() / sizeof(OLECHAR);
  if (length > kMaxLength) return nullptr;
  // The length is widened before 1 is added, so the sum is not computed in UINT. With 2-byte
  // characters, length 3 takes 4 + 4 * 2 = 12 bytes and the prefix holds 6.
  auto* block =
      static_cast<BYTE*>(std::malloc(sizeof(DWORD) + (std::size_t{length} + 1) * sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  new (block) DWORD(static_cast<DWORD>(length * sizeof(OLECHAR)));
  auto* characters = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
  if (text != nullptr) {
    std::copy_n(text, length, characters);
  } else {
    std::fill_n(characters, length, OLECHAR{});
  }
  characters[length] = OLECHAR{};
  return characters;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::wcslen(text);
  // Checked before the cast, which would otherwise cut an oversized length down to a small, wrong
  // one.
  if (length > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(BlockOf(text));
}

UINT SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  return *reinterpret_cast<const DWORD*>(BlockOf(text)) / sizeof(OLECHAR);
}
