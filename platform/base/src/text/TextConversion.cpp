/*
 * Converts between UTF-8 and wide text for both sizes of wide unit. The public overloads only pick
 * the unit type; ToWide and ToMultiByte check the arguments, decode one code point at a time and
 * put its encoding into a BoundedSink, and Finish turns the sink's state into the return value and
 * last error. The same loop serves for measuring and for writing, so both give the same count.
 */
#include <cstring>

#include "text/Utf.h"
#include "platform/WinError.h"
#include "platform/WinText.h"

namespace {

using platform::utf::kInvalid;
using platform::utf::kReplacement;

// Both pages are converted as UTF-8; they differ only in how ToMultiByte treats the default
// character.
bool IsKnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// Length of a terminated string, including its terminator.
template <typename Char>
std::size_t TerminatedLength(const Char* text) {
  std::size_t n = 0;
  while (text[n] != Char{}) ++n;
  // With the terminator included, a count of -1 gives terminated output, and the returned length
  // counts it.
  return n + 1;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Appends units to a bounded destination, or only counts them when the
// destination is absent. Nothing is written past the destination.
template <typename Unit>
struct BoundedSink {
  // Null means counting only; capacity is then ignored.
  Unit* out;
  std::size_t capacity;
  std::size_t count = 0;
  // Once set, the conversion loops stop and Finish reports the error instead of a count.
  bool overflow = false;

  void Put(const Unit* units, std::size_t n) {
    if (out != nullptr) {
      // Written as a subtraction because count never exceeds capacity while writing, so it cannot
      // wrap. The units of one call go in together or not at all, which keeps a surrogate pair or
      // a UTF-8 sequence from being cut in half.
      if (n > capacity - count) {
        overflow = true;
        return;
      }
      std::memcpy(out + count, units, n * sizeof(Unit));
    }
    count += n;
  }
};

template <typename Unit>
int Finish(const BoundedSink<Unit>& sink) {
  if (sink.overflow) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // Reachable when measuring, as the output can have more units than the input and its count may
  // not fit the int returned.
  if (sink.count > static_cast<std::size_t>(INT32_MAX)) return Fail(ERROR_ARITHMETIC_OVERFLOW);
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(sink.count);
}

template <typename WideUnit>
void PutCodePoint(BoundedSink<WideUnit>& sink, char32_t c) {
  // A two-byte unit may need a surrogate pair: U+1F600 becomes two units here and a single one in
  // the other branch.
  if constexpr (sizeof(WideUnit) == 2) {
    char16_t units[2];
    const std::size_t n = platform::utf::EncodeUtf16(c, units);
    sink.Put(reinterpret_cast<const WideUnit*>(units), n);
  } else {
    const WideUnit unit = static_cast<WideUnit>(c);
    sink.Put(&unit, 1);
  }
}

template <typename WideUnit>
int ToWide(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, WideUnit* wide,
           int wideCount) {
  if (!IsKnownCodePage(codePage) || multiByte == nullptr || multiByteCount == 0 ||
      multiByteCount < -1 || wideCount < 0 || (wide == nullptr && wideCount != 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(multiByte);
  const std::size_t length = multiByteCount == -1 ? TerminatedLength(multiByte)
                                                  : static_cast<std::size_t>(multiByteCount);
  // A zero count asks for the size needed, even when a buffer pointer is given.
  BoundedSink<WideUnit> sink{wideCount == 0 ? nullptr : wide, static_cast<std::size_t>(wideCount)};
  for (std::size_t pos = 0; pos < length && !sink.overflow;) {
    // The decoder moves pos past what it has read, which is what advances the loop.
    char32_t c = platform::utf::DecodeUtf8(bytes, length, pos);
    if (c == kInvalid) {
      // Units converted before the bad sequence may already be in the destination.
      if (flags & MB_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      c = kReplacement;
    }
    PutCodePoint(sink, c);
  }
  return Finish(sink);
}

template <typename WideUnit>
char32_t DecodeWide(const WideUnit* text, std::size_t length, std::size_t& pos) {
  if constexpr (sizeof(WideUnit) == 2) {
    return platform::utf::DecodeUtf16(reinterpret_cast<const char16_t*>(text), length, pos);
  } else {
    return platform::utf::DecodeUtf32(text, length, pos);
  }
}

template <typename WideUnit>
int ToMultiByte(UINT codePage, DWORD flags, const WideUnit* wide, int wideCount, LPSTR multiByte,
                int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!IsKnownCodePage(codePage) || wide == nullptr || wideCount == 0 || wideCount < -1 ||
      multiByteCount < 0 || (multiByte == nullptr && multiByteCount != 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // As on Windows, UTF-8 has no default character: unpaired surrogates
  // become U+FFFD. The ANSI page marks them with the default character.
  if (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Cleared first, so it ends up TRUE only if the default character was really used.
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  const std::size_t length = wideCount == -1 ? TerminatedLength(wide)
                                             : static_cast<std::size_t>(wideCount);
  const char* replacement = defaultChar != nullptr ? defaultChar : "?";
  // Not used for UTF-8, which replaces with U+FFFD further down.
  const std::size_t replacementLength = codePage == CP_UTF8 ? 0 : std::strlen(replacement);

  BoundedSink<char> sink{multiByteCount == 0 ? nullptr : multiByte,
                         static_cast<std::size_t>(multiByteCount)};
  for (std::size_t pos = 0; pos < length && !sink.overflow;) {
    char32_t c = DecodeWide(wide, length, pos);
    if (c == kInvalid) {
      if (flags & WC_ERR_INVALID_CHARS) return Fail(ERROR_NO_UNICODE_TRANSLATION);
      if (codePage != CP_UTF8) {
        if (usedDefaultChar != nullptr) *usedDefaultChar = TRUE;
        // The default goes in as the caller's own bytes, all of them, without being encoded again.
        sink.Put(replacement, replacementLength);
        continue;
      }
      c = kReplacement;
    }
    // Four bytes hold the longest UTF-8 form of a code point.
    char bytes[4];
    sink.Put(bytes, platform::utf::EncodeUtf8(c, bytes));
  }
  return Finish(sink);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                        LPWSTR wide, int wideCount) {
  return ToWide(codePage, flags, multiByte, multiByteCount, wide, wideCount);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                        char16_t* wide, int wideCount) {
  // Units of char16_t are UTF-16 on every platform, whatever the size of WCHAR.
  return ToWide(codePage, flags, multiByte, multiByteCount, wide, wideCount);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                        int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  return ToMultiByte(codePage, flags, wide, wideCount, multiByte, multiByteCount, defaultChar,
                     usedDefaultChar);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* wide, int wideCount,
                        LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar) {
  return ToMultiByte(codePage, flags, wide, wideCount, multiByte, multiByteCount, defaultChar,
                     usedDefaultChar);
}
