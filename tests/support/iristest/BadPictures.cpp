/*
 * Makes pictures by allocating them through Filled and then overwriting the pixels, from a fixed
 * number sequence, a formula or a file's bytes.
 */
#include "iristest/BadPictures.h"

#include <fstream>

namespace iristest {

Picture Filled(int width, int height, std::uint8_t value) {
  return {width, height, std::vector<std::uint8_t>(std::size_t(width) * height, value)};
}

Picture Noise(int width, int height) {
  Picture picture = Filled(width, height, 0);
  std::uint32_t state = 12345;
  for (std::uint8_t& p : picture.pixels) {
    state = state * 1664525U + 1013904223U;
    // The top byte is taken because the low bits of such a generator repeat after short cycles.
    p = static_cast<std::uint8_t>(state >> 24);
  }
  return picture;
}

Picture LargeFrame() {
  Picture picture = Filled(4000, 3000, 0);
  for (int y = 0; y < 3000; ++y) {
    for (int x = 0; x < 4000; ++x) {
      const bool disc = (x - 2000) * (x - 2000) + (y - 1500) * (y - 1500) < 300 * 300;
      picture.pixels[std::size_t(y) * 4000 + x] =
          static_cast<std::uint8_t>(disc ? 30 : 120 + (x + y) / 100);
    }
  }
  return picture;
}

Picture ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Eats the one whitespace byte that ends the header; left in, it would become the first pixel
  // and shift the rest by one.
  in.get();
  if (!in || magic != "P5" || maximum != 255 || width <= 0 || height <= 0) return {};
  Picture picture = Filled(width, height, 0);
  in.read(reinterpret_cast<char*>(picture.pixels.data()),
          static_cast<std::streamsize>(picture.pixels.size()));
  return in ? picture : Picture{};
}

}  // namespace iristest
