// The plain text of a settings file, all numbers little-endian and without
// padding: the tag as a size value and its ASCII bytes, then the settings as
// a map of wide strings of the wire format (a size value of the count, then
// each key and value as a size value and UTF-16 code units, in key order).
// The last entry ends the text. The file holds the plain text encrypted as
// one block.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "unmanaged/settings/SettingsMap.h"
#include "unmanaged/text/StringSecured.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel {

class GlimraSettingsFile {
 public:
  // Wiped before its memory is released: it holds the settings in the clear.
  using PlainText = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

  static PlainText Compose(const SettingsMap& settings, std::string_view tag);

  // Clears the settings and fills them entry by entry; a key that comes
  // twice keeps the later value. A text shorter than a tag length, a tag of
  // another length or other bytes, a count or length that runs past the
  // end, or bytes behind the last entry throw DataUnconsistentException
  // "Exception::CryptDataUnconsistent" (a count or length past the end
  // through the wire reader's IPCUnexpectedDataException, which the file
  // reader converts). Only the low 32 bits of the tag length count.
  static void Parse(WireView text, std::string_view tag, SettingsMap& settings);
};

}  // namespace zandrel
