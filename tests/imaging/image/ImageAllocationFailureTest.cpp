// Every allocation of an operation fails in turn: the operation reports -4
// and leaves nothing behind (LeakSanitizer checks the second half).
#include <gtest/gtest.h>

#include <functional>

#include "NImageOperations.h"
#include "RasterLib.h"
#include "imaging/image/ImageTestSupport.h"
#include "support/AllocationFaults.h"

namespace {

using imagetest::CreateImage;
using imagetest::ImagePtr;

// Runs create with the k-th allocation failing, k = 1, 2, ... until it
// succeeds; each failure must be -4 with a NULL image.
void SweepAllocationFailures(const std::function<NResult(HNImage*)>& create) {
  // An operation with two allocations fails at k = 1 and 2 and succeeds at k = 3, where the fault
  // is never reached. The limit of 100 ends the loop if an operation keeps failing.
  for (NInt k = 1;; ++k) {
    ASSERT_LT(k, 100) << "no run succeeded";
    HNImage hImage = nullptr;
    testsupport::FailCoreAllocationAt(k);
    const NResult result = create(&hImage);
    // Must come before anything else runs: after a successful call the fault is still armed and
    // would hit some later allocation.
    testsupport::StopFailingCoreAllocations();
    if (result == N_OK) {
      NObjectFree(hImage);
      return;
    }
    // A failed ASSERT returns from this helper only, so the caller still goes on to the next
    // operation.
    ASSERT_EQ(result, N_E_OUT_OF_MEMORY) << "allocation " << k;
    ASSERT_EQ(hImage, nullptr) << "allocation " << k;
  }
}

TEST(ImageAllocationFailures, LeaveNothingBehind) {
  // The source images are made before any fault is armed, so the failures fall only on the
  // operations under test.
  const ImagePtr rgb = CreateImage(NPF_RGB24, 9, 4);
  const ImagePtr gray = CreateImage(NPF_GRAY8, 9, 4);
  const ImagePtr bits = CreateImage(NPF_GRAY1, 9, 4);
  const std::pair<const char*, std::function<NResult(HNImage*)>> operations[] = {
      {"CreateIndexed",
       [](HNImage* out) {
         return NImageCreateEx(NPF_INDEXED4, nullptr, nullptr, nullptr, 0, 3, 3, 0, 0, 0, out);
       }},
      {"CreatePlanar",
       [](HNImage* out) { return NImageCreate(NPF_PLANAR_RGB24, 3, 3, 0, 0, 0, out); }},
      {"FromImage",
       [&](HNImage* out) { return NImageCreateFromImage(NPF_GRAY8, 0, rgb.get(), out); }},
      {"PartOfBits",
       [&](HNImage* out) {
         // The part starts at column 3, inside a byte of the one-bit rows.
         return NImageCreateFromImagePart(NPF_GRAY1, 0, bits.get(), 3, 1, 5, 2, out);
       }},
      {"RotateFlip", [&](HNImage* out) { return NImageRotateFlip(bits.get(), 5, out); }},
      {"ColorWrapper",
       [&](HNImage* out) {
         return RasterLibGetGrayscaleColorWrapperEx(gray.get(), nullptr, nullptr, out);
       }},
      {"RecoloredCopy", [&](HNImage* out) {
         const NByte white = 255, black = 0;
         return RasterLibRecolorImage(gray.get(), NPF_GRAY8, &white, &black, NFalse, NFalse, out);
       }}};
  for (const auto& [name, create] : operations) {
    SCOPED_TRACE(name);
    SweepAllocationFailures(create);
  }
}

TEST(ImageAllocationFailures, OverlappingCopyChangesNothingWhenItCannotStage) {
  const ImagePtr image = CreateImage(NPF_GRAY8, 8, 3);
  std::mt19937 random(1);
  imagetest::FillRandom(image.get(), random);
  // Random content makes even a partial move of the pixels visible in the comparison.
  const std::vector<NByte> before = imagetest::PlaneBytes(image.get());
  testsupport::FailCoreAllocationAt(1);
  // Columns 0 to 5 go to columns 2 to 7 of the same rows, so 2 to 5 are both read and written. The
  // copy needs memory to stage them, and must ask for it before it writes the first pixel.
  EXPECT_EQ(NImageCopy(image.get(), 0, 0, 6, 3, image.get(), 2, 0), N_E_OUT_OF_MEMORY);
  testsupport::StopFailingCoreAllocations();
  EXPECT_EQ(imagetest::PlaneBytes(image.get()), before);
}

}  // namespace
