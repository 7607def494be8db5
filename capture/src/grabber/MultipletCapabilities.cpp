/*
 * Answers queries about one device's formats from a row of data stored at construction, without
 * going back to the device. Row 0 is the only valid row; for any other the numeric queries give -1
 * and the yes-or-no ones false. The per-format getters all look their entry up through Listed,
 * which refuses bad indexes, and the name getters share CopyOut.
 */
#include "grabber/MultipletCapabilities.h"

#include <algorithm>
#include <string_view>

namespace capture::grabber {
namespace {

constexpr std::string_view kMultipletName = "Camera Multiplet";
constexpr std::u16string_view kMultipletNameW = u"Camera Multiplet";

// Copies the text with its terminator when there is a buffer; its length
// plus one either way.
template <typename Char>
std::int32_t CopyOut(std::basic_string_view<Char> text, Char* buffer) {
  // No capacity is passed in, so a caller asks first with a null buffer and then brings one of
  // that many characters. "Camera Multiplet" has 16, so the answer is 17; for the wide names the
  // unit is char16_t, not bytes.
  if (buffer != nullptr) {
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = Char{};
  }
  return static_cast<std::int32_t>(text.size()) + 1;
}

}  // namespace

std::int32_t MultipletCapabilities::GetMultipletNameA(char* buffer) {
  return CopyOut(kMultipletName, buffer);
}

std::int32_t MultipletCapabilities::GetMultipletNameW(char16_t* buffer) {
  return CopyOut(kMultipletNameW, buffer);
}

std::int32_t MultipletCapabilities::GetRowNameA(std::int32_t row, char* buffer) {
  return row == 0 ? CopyOut(std::string_view(row_.nameUtf8), buffer) : -1;
}

std::int32_t MultipletCapabilities::GetRowNameW(std::int32_t row, char16_t* buffer) {
  return row == 0 ? CopyOut(std::u16string_view(row_.name), buffer) : -1;
}

// May exceed the number of listed formats, so an index below this count can still get -1 from the
// getters.
std::int32_t MultipletCapabilities::GetCapabilityCount(std::int32_t row) {
  return row == 0 ? row_.count : -1;
}

// False means either an idle device or a bad row.
bool MultipletCapabilities::IsRowInUse(std::int32_t row) { return row == 0 && row_.inUse; }

// Listed refuses negative indexes, so a `current` of -1 matches no capability.
bool MultipletCapabilities::IsCurrentCapability(std::int32_t row, std::int32_t capability) {
  return Listed(row, capability) != nullptr && capability == row_.current;
}

// The pointers are checked before the first write, so a result of -1 leaves the caller's values
// untouched; the two getters below keep the same rule.
std::int32_t MultipletCapabilities::GetCapabilitySize(std::int32_t row, std::int32_t capability,
                                                      std::int32_t* pWidth, std::int32_t* pHeight) {
  const CapabilityRow::Capability* listed = Listed(row, capability);
  if (listed == nullptr || pWidth == nullptr || pHeight == nullptr) return -1;
  *pWidth = listed->width;
  *pHeight = listed->height;
  return 0;
}

std::int32_t MultipletCapabilities::GetCapabilityRate(std::int32_t row, std::int32_t capability,
                                                      float* pRate) {
  const CapabilityRow::Capability* listed = Listed(row, capability);
  if (listed == nullptr || pRate == nullptr) return -1;
  *pRate = listed->rate;
  return 0;
}

std::int32_t MultipletCapabilities::GetCapabilityLayout(std::int32_t row, std::int32_t capability,
                                                        std::int32_t* pBits, std::int32_t* pPlanes,
                                                        std::int32_t* pCompression) {
  const CapabilityRow::Capability* listed = Listed(row, capability);
  if (listed == nullptr || pBits == nullptr || pPlanes == nullptr || pCompression == nullptr) {
    return -1;
  }
  *pBits = listed->bitsPerPixel;
  *pPlanes = listed->planes;
  *pCompression = listed->compression;
  return 0;
}

// The pointer leads into row_ and is good only as long as this object lives.
const CapabilityRow::Capability* MultipletCapabilities::Listed(std::int32_t row,
                                                               std::int32_t capability) const {
  if (row != 0 || capability < 0) return nullptr;
  const auto index = static_cast<std::size_t>(capability);
  return index < row_.listed.size() ? &row_.listed[index] : nullptr;
}

}  // namespace capture::grabber
