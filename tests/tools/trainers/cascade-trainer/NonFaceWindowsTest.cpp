#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "NImage.h"
#include "NImageFile.h"
#include "NObject.h"
#include "cascade-trainer/NonFaceWindows.h"
#include "support/TempDirectory.h"

namespace {

using cascadetrain::kWindowSize;

// A small non-face window saved as PNG: four columns of distinct levels.
void SaveWindow(const std::string& path) {
  std::array<std::uint8_t, 4 * 3> pixels{10, 60, 110, 250, 10, 60, 110, 250, 10, 60, 110, 250};
  HNImage image = nullptr;
  ASSERT_GE(NImageCreateWrapper(NPF_GRAY8, 4, 3, 4, 0, 0, pixels.data(), NFalse, &image), 0);
  ASSERT_GE(NImageSaveToFileA(image, path.c_str(), nullptr), 0);
  NObjectFree(image);
}

// Each training file becomes the window stretched over the whole window
// (its outer columns land on the window's outer columns) and its mirror
// image; files of the validation split are left out.
TEST(NonFaceWindows, EachFileIsStretchedToTheWindowAndMirrored) {
  testsupport::TempDirectory folder;
  SaveWindow(folder.Path("B1_00001.png"));
  SaveWindow(folder.Path("B1_00006.png"));  // held out for validation by its name
  const auto windows = cascadetrain::NonFaceWindows(folder.Folder().string(), 2);
  ASSERT_EQ(windows.size(), 2u);
  const auto& plain = windows[0].pixels;
  const auto& mirrored = windows[1].pixels;
  for (int v = 0; v < kWindowSize; ++v) {
    EXPECT_EQ(plain[v * kWindowSize], 10);
    EXPECT_EQ(plain[v * kWindowSize + kWindowSize - 1], 250);
    for (int u = 0; u + 1 < kWindowSize; ++u) {
      EXPECT_LE(plain[v * kWindowSize + u], plain[v * kWindowSize + u + 1]);
    }
    for (int u = 0; u < kWindowSize; ++u) {
      EXPECT_EQ(mirrored[v * kWindowSize + u], plain[v * kWindowSize + kWindowSize - 1 - u]);
    }
  }
  // Stretched, not repeated: the middle of the window lies between the
  // middle columns' levels.
  EXPECT_GT(plain[kWindowSize / 2], 60);
  EXPECT_LT(plain[kWindowSize / 2], 110);
}

}  // namespace
