// Interleaved RGB24 rows moved through general registers. Rows are written
// two pixels per 8-byte store: the six bytes of a pair are built in a
// register and stored with two bytes of the next pixel after them, which that
// pixel's own store writes over. So a pair is stored this way only while a
// pixel follows it; the last pixels are written byte by byte.
#include <cstring>

#include "pixels/DirectConverters.h"
#include "pixels/FastConverters.h"

namespace nraster {
namespace {

// Pixel colours in the low three bytes of first and second, side by side.
inline void StorePair(NByte* at, std::uint64_t first, std::uint64_t second) {
  const std::uint64_t pair = first | second << 24;
  std::memcpy(at, &pair, sizeof pair);
}

inline void StoreLast(NByte* at, std::uint32_t color) {
  at[0] = static_cast<NByte>(color);
  at[1] = static_cast<NByte>(color >> 8);
  at[2] = static_cast<NByte>(color >> 16);
}

}  // namespace

void Gray8ToInterleavedRgb24(const NByte* gray, NByte* rgb, std::size_t count) {
  // Times 0x010101 repeats a byte three times; the bytes of a pair do not
  // overlap, so nothing carries.
  constexpr std::uint64_t kThrice = 0x010101;
  std::size_t x = 0;
  for (; x + 2 < count; x += 2) {
    StorePair(rgb + 3 * x, gray[x] * kThrice, gray[x + 1] * kThrice);
  }
  for (; x < count; ++x) StoreLast(rgb + 3 * x, static_cast<std::uint32_t>(gray[x] * kThrice));
}

void ColorsToInterleavedRgb24(const std::uint32_t colors[256], const NByte* indices, NByte* rgb,
                              std::size_t count) {
  std::size_t x = 0;
  for (; x + 2 < count; x += 2) {
    StorePair(rgb + 3 * x, colors[indices[x]], colors[indices[x + 1]]);
  }
  for (; x < count; ++x) StoreLast(rgb + 3 * x, colors[indices[x]]);
}

// Two pixels R G B A R G B A per 8-byte load, their alpha bytes squeezed out.
void Rgba32ToRgb24DroppingAlpha(const NByte* rgba, NByte* rgb, std::size_t count) {
  std::size_t x = 0;
  for (; x + 2 < count; x += 2) {
    std::uint64_t pair;
    std::memcpy(&pair, rgba + 4 * x, sizeof pair);
    StorePair(rgb + 3 * x, pair & 0xFFFFFFu, (pair >> 32) & 0xFFFFFFu);
  }
  for (; x < count; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, rgba + 4 * x, sizeof pixel);
    StoreLast(rgb + 3 * x, pixel);
  }
}

// Reads four bytes at each pixel, one of them the next pixel's red, so the
// last pixel is read byte by byte.
void Rgb24ToOpaqueRgba32(const NByte* rgb, NByte* rgba, std::size_t count) {
  std::size_t x = 0;
  for (; x + 1 < count; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, rgb + 3 * x, sizeof pixel);
    pixel |= 0xFF000000u;
    std::memcpy(rgba + 4 * x, &pixel, sizeof pixel);
  }
  for (; x < count; ++x) {
    rgba[4 * x] = rgb[3 * x];
    rgba[4 * x + 1] = rgb[3 * x + 1];
    rgba[4 * x + 2] = rgb[3 * x + 2];
    rgba[4 * x + 3] = 255;
  }
}

}  // namespace nraster
