// Wide text on the wire: UTF-16LE code units, whatever the width of wchar_t
// in the process. The decoding side is declared with the primitives, whose
// wide-string reader uses it.
#pragma once

#include <cstdint>
#include <string_view>

#include "bytes/ByteCursor.h"

namespace zandrel::wire_detail {

// The number of UTF-16 code units the text is written as.
std::uint64_t Utf16Length(std::wstring_view text) noexcept;
// Puts the text's code units; the writer holds exactly Utf16Length units.
void EncodeUtf16(std::wstring_view text, nbase::ByteWriter& writer) noexcept;

}  // namespace zandrel::wire_detail
