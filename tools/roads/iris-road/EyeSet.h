// The eye images of a folder in the SSS/E/*.jpg layout, each read by the
// image library and converted to 8-bit gray as a toolkit user reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct EyeImage {
  std::string path;
  int width = 0;
  int height = 0;
  // Row-major, no gap between rows.
  std::vector<std::uint8_t> pixels;
};

// The .jpg files two folders down, in name order, from the first `subjects`
// subject folders (in name order; all of them by default).
std::vector<std::string> ListEyeFiles(const std::string& root, std::size_t subjects = SIZE_MAX);

// Throws std::runtime_error naming the file when the library cannot read it.
EyeImage LoadEye(const std::string& path);
