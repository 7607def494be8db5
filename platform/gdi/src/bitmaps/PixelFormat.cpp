/*
 * Converts between stored pixel values and 0x00RRGGBB colours. ColorOf and ValueOf each pick one
 * of three paths: the colour table at 8 bits or fewer, the value itself at 24, and the channel
 * masks otherwise. For masked formats, BitFields::Of admits only contiguous, disjoint masks, and
 * Expand and Reduce then scale each channel to and from 8 bits.
 */
#include "bitmaps/PixelFormat.h"

#include <bit>
#include <limits>
#include <utility>

namespace platform::gdi {
namespace {

// Squared distance over the three channels; at most 3 * 255 * 255 = 195075, so an int holds it.
int Distance(Rgb a, Rgb b) {
  int sum = 0;
  for (unsigned shift = 0; shift < 24; shift += 8) {
    const int difference =
        static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += difference * difference;
  }
  return sum;
}

}  // namespace

std::optional<ChannelMask> ChannelMask::Of(DWORD mask) {
  if (mask == 0) return ChannelMask{};
  const auto shift = static_cast<unsigned>(std::countr_zero(mask));
  const auto length = static_cast<unsigned>(std::popcount(mask));
  // Shifted down, a contiguous mask is all ones: 0x03E0 gives 0x1F with length 5 and passes, while
  // 0x0500 gives 5 against an expected 3 and is refused. The 64-bit arithmetic keeps the shift by
  // 32 defined for a full mask.
  if ((std::uint64_t{mask} >> shift) != (std::uint64_t{1} << length) - 1) return std::nullopt;
  return ChannelMask{mask, shift, length};
}

BYTE ChannelMask::Expand(std::uint32_t value) const {
  if (length == 0) return 0;
  const std::uint32_t sample = (value & mask) >> shift;
  if (length >= 8) return static_cast<BYTE>(sample >> (length - 8));
  const std::uint32_t maximum = (1u << length) - 1;
  // Scales with rounding so that the largest sample becomes 255: for 5 bits, 16 gives (16 * 255 +
  // 15) / 31 = 132, which Reduce turns back into 16.
  return static_cast<BYTE>((sample * 255 + maximum / 2) / maximum);
}

std::uint32_t ChannelMask::Reduce(BYTE sample) const {
  if (length == 0) return 0;
  if (length >= 8)
    return static_cast<std::uint32_t>(std::uint64_t{sample} << (length - 8) << shift);
  const std::uint32_t maximum = (1u << length) - 1;
  return (sample * maximum + 127) / 255 << shift;
}

BitFields BitFields::DefaultsFor(unsigned bitsPerPixel) {
  return bitsPerPixel == 16 ? *Of(0x7C00, 0x03E0, 0x001F) : *Of(0xFF0000, 0x00FF00, 0x0000FF);
}

std::optional<BitFields> BitFields::Of(DWORD red, DWORD green, DWORD blue) {
  const std::optional<ChannelMask> r = ChannelMask::Of(red);
  const std::optional<ChannelMask> g = ChannelMask::Of(green);
  const std::optional<ChannelMask> b = ChannelMask::Of(blue);
  // Zero masks pass, as a missing channel overlaps nothing.
  if (!r || !g || !b || (red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) {
    return std::nullopt;
  }
  return BitFields{*r, *g, *b};
}

// Masks are enough to compare, since ChannelMask::Of derives shift and length from them.
bool BitFields::operator==(const BitFields& other) const {
  return red.mask == other.red.mask && green.mask == other.green.mask &&
         blue.mask == other.blue.mask;
}

PixelFormat::PixelFormat(unsigned bitsPerPixel, std::vector<Rgb> colors, const BitFields& fields)
    : bitsPerPixel_(bitsPerPixel), colors_(std::move(colors)), fields_(fields) {}

PixelFormat PixelFormat::Indexed(unsigned bitsPerPixel, std::vector<Rgb> colors) {
  return PixelFormat(bitsPerPixel, std::move(colors), {});
}

PixelFormat PixelFormat::Rgb24() { return PixelFormat(24, {}, {}); }

PixelFormat PixelFormat::Masked(unsigned bitsPerPixel, const BitFields& fields) {
  return PixelFormat(bitsPerPixel, {}, fields);
}

std::uint32_t PixelFormat::ValueMask() const {
  // Shifting a 32-bit 1 by 32 would be undefined, hence the separate case.
  return bitsPerPixel_ >= 32 ? std::numeric_limits<std::uint32_t>::max()
                             : (1u << bitsPerPixel_) - 1;
}

Rgb PixelFormat::ColorOf(std::uint32_t value) const {
  // An index past the end of a short table reads as black.
  if (IsIndexed()) return value < colors_.size() ? colors_[value] : 0;
  if (bitsPerPixel_ == 24) return value & 0xFFFFFF;
  return RgbOf(fields_.red.Expand(value), fields_.green.Expand(value), fields_.blue.Expand(value));
}

std::uint32_t PixelFormat::ValueOf(Rgb color) const {
  if (IsIndexed()) return NearestIndex(color);
  if (bitsPerPixel_ == 24) return color;
  return fields_.red.Reduce(static_cast<BYTE>(color >> 16)) |
         fields_.green.Reduce(static_cast<BYTE>(color >> 8)) |
         fields_.blue.Reduce(static_cast<BYTE>(color));
}

std::uint32_t PixelFormat::NearestIndex(Rgb color) const {
  std::uint32_t nearest = 0;
  int nearestDistance = std::numeric_limits<int>::max();
  // Stops at an exact match; ties keep the lowest index, and an empty table yields 0.
  for (std::uint32_t i = 0; i < colors_.size() && nearestDistance != 0; ++i) {
    const int distance = Distance(colors_[i], color);
    if (distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Indexed formats are equal only when their tables match in order, so equal formats can exchange
// raw values unconverted.
bool PixelFormat::operator==(const PixelFormat& other) const {
  return bitsPerPixel_ == other.bitsPerPixel_ && colors_ == other.colors_ &&
         fields_ == other.fields_;
}

}  // namespace platform::gdi
