/*
 * Converts a settings map to the plain bytes of a settings file and back. The bytes hold a tag
 * first and then the map, with nothing after it. Composing runs one writing routine twice, first
 * to measure and then to fill, while parsing refuses text whose tag or length is not what the
 * caller expects.
 */
#include "unmanaged/settings/GlimraSettingsFile.h"

#include <algorithm>
#include <span>

#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

constexpr std::uint64_t kSizeValueBytes = 8;

// The text is not one that the writer makes.
[[noreturn]] void Refuse() {
  ZANDREL_THROW(sites::kSerializeFromFile,
                DataUnconsistentException(texts::kCryptDataUnconsistent));
}

// Both passes of Compose go through here, so that the measured size and the bytes written cannot
// drift apart.
void WriteText(const SettingsMap& settings, std::string_view tag, WireBuffer buffer,
               std::uint64_t& cursor) {
  WriteString(tag, buffer, cursor);
  WriteWStringMap(settings, buffer, cursor);
}

}  // namespace

GlimraSettingsFile::PlainText GlimraSettingsFile::Compose(const SettingsMap& settings,
                                                          std::string_view tag) {
  std::uint64_t size = 0;
  WriteText(settings, tag, WireBuffer::SizingPass(), size);
  PlainText text(size);
  std::uint64_t cursor = 0;
  WriteText(settings, tag, std::span<std::uint8_t>(text), cursor);
  return text;
}

void GlimraSettingsFile::Parse(WireView text, std::string_view tag, SettingsMap& settings) {
  if (text.size() < kSizeValueBytes) Refuse();
  std::uint64_t cursor = 0;
  std::uint32_t tagLength = 0;
  ReadSize(text, cursor, tagLength);
  // The length is checked against the bytes left before subspan takes them, since subspan itself
  // checks nothing.
  if (tagLength > text.size() - cursor || tagLength != tag.size()) Refuse();
  const WireView storedTag = text.subspan(cursor, tagLength);
  if (!std::equal(storedTag.begin(), storedTag.end(), tag.begin(),
                  [](std::uint8_t stored, char expected) {
                    // Where char is signed, a tag byte 0xE9 would be -23 and never equal the
                    // stored 233, so it is made unsigned first.
                    return stored == static_cast<std::uint8_t>(expected);
                  })) {
    Refuse();
  }
  cursor += tagLength;
  ReadWStringMap(text, cursor, settings);
  if (cursor != text.size()) Refuse();
}

}  // namespace zandrel
