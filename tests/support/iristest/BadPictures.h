// Pictures that hold no eye, for the tests that feed them to the boundary
// search and to the whole extraction: flat, noise, a huge frame and the
// binary PGMs of the face set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iristest {

struct Picture {
  int width = 0;
  int height = 0;
  // Row-major, no gap between rows.
  std::vector<std::uint8_t> pixels;
};

Picture Filled(int width, int height, std::uint8_t value);

// Uniform noise from a fixed seed.
Picture Noise(int width, int height);

// A 4000 x 3000 camera frame: a shaded background with one dark disc of
// radius 300, too large for any default radius range.
Picture LargeFrame();

// A binary PGM; width 0 when the file cannot be read as one.
Picture ReadPgm(const std::string& path);

}  // namespace iristest
