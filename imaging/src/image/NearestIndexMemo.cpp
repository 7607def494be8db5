#include "image/NearestIndexMemo.h"

#include <cstdint>
#include <cstring>

#include "nbase/NCheck.h"
#include "pixels/Palettes.h"

namespace nraster {
namespace {

// Palettes of colours of up to four bytes and up to 256 entries: every 8-bit
// palette. Others are searched on every call.
constexpr std::size_t kMaxColorBytes = 4;
constexpr std::size_t kMaxPaletteBytes = 256 * kMaxColorBytes;
constexpr std::size_t kSlotCount = 1024;
constexpr std::size_t kProbes = 8;

// The answers for one palette. It is known by its entry format, length and
// bytes, compared on every call: the palette can change in place (entry
// setters, recolouring) or be replaced, and an equal palette gives equal
// answers whichever image holds it. Each answer came from the search itself
// for those same inputs, so a remembered index is the one it would give.
struct Memo {
  NPixelFormat entryFormat = 0;
  NUInt length = 0;
  NByte entries[kMaxPaletteBytes] = {};
  // The colour's bytes in the low 32 bits, the index plus one above them; 0
  // for an empty slot.
  std::uint64_t slots[kSlotCount] = {};

  bool Holds(NPixelFormat format, const NImage& image, std::size_t bytes) const {
    return entryFormat == format && length == image.paletteLength &&
           std::memcmp(entries, image.palette, bytes) == 0;
  }

  void Take(NPixelFormat format, const NImage& image, std::size_t bytes) {
    entryFormat = format;
    length = image.paletteLength;
    std::memcpy(entries, image.palette, bytes);
    std::memset(slots, 0, sizeof slots);
  }
};

thread_local Memo tMemo;

// Fibonacci hashing: the top bits of the product mix every byte of the key.
std::size_t SlotOf(std::uint32_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B1u) >> 22) & (kSlotCount - 1);
}

}  // namespace

NResult NearestPaletteIndex(const NImage& image, const void* color, NInt* index) {
  const NPixelFormat entryFormat = image.pixelFormat & kPaletteEntryMask;
  const std::size_t colorBytes = PixelFormatFields::Of(entryFormat).PixelValueSize();
  const std::size_t paletteBytes = std::size_t{image.paletteLength} * colorBytes;
  if (paletteBytes == 0 || colorBytes > kMaxColorBytes || paletteBytes > kMaxPaletteBytes) {
    return NPaletteFindNearestEntry(image.palette, entryFormat, color, image.paletteLength, index);
  }
  Memo& memo = tMemo;
  if (!memo.Holds(entryFormat, image, paletteBytes)) memo.Take(entryFormat, image, paletteBytes);
  // Byte by byte: a copy of a length known only at run time is a call.
  const auto* colorBytesIn = static_cast<const NByte*>(color);
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < colorBytes; ++i) key |= std::uint32_t{colorBytesIn[i]} << (8 * i);
  // Up to kProbes slots from the colour's own, so that colours whose slots
  // collide do not evict each other; when all are taken, the first goes.
  const std::size_t home = SlotOf(key);
  std::uint64_t* free = &memo.slots[home];
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    std::uint64_t& slot = memo.slots[(home + probe) & (kSlotCount - 1)];
    if (slot == 0) {
      free = &slot;
      break;
    }
    if (static_cast<std::uint32_t>(slot) == key) {
      *index = static_cast<NInt>((slot >> 32) - 1);
      return N_OK;
    }
  }
  N_CHECK(NPaletteFindNearestEntry(image.palette, entryFormat, color, image.paletteLength, index));
  *free = key | (std::uint64_t{static_cast<std::uint32_t>(*index)} + 1) << 32;
  return N_OK;
}

}  // namespace nraster
