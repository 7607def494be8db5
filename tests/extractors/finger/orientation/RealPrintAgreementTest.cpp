// The pixel orientation stage against a floating-point structure tensor on
// the developer prints: both read the same normalised image, and the stage's
// orientation must lie within 4 units (of 128) of the peer's on 95 % of the
// usable pixels of every print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "NErrors.h"
#include "PrintFields.h"
#include "TensorPeer.h"
#include "support/SharedData.h"

namespace fingertest {
namespace {

constexpr int kMostDifference = 4;
constexpr double kLeastAgreement = 0.95;

// The share of usable pixels whose orientations agree.
double Agreement(const fingerfields::PrintFields& fields, const cv::Mat& peer) {
  std::size_t usable = 0;
  std::size_t agreeing = 0;
  for (NUInt y = 0; y < fields.height; ++y) {
    const uchar* peerRow = peer.ptr<uchar>(static_cast<int>(y));
    for (NUInt x = 0; x < fields.width; ++x) {
      const NByte orientation = fields.orientations[std::size_t{y} * fields.width + x];
      // Bit 0x80 marks a bad pixel; skipping it also keeps the orientation below 128, as the
      // wraparound below needs.
      if ((orientation & 0x80) != 0) continue;
      const int difference = std::abs(orientation - peerRow[x]);
      ++usable;
      // Orientations wrap at 128, so the shorter way round counts: 2 and 126 differ by 124 or by
      // 128 - 124 = 4, and agree.
      if (std::min(difference, 128 - difference) <= kMostDifference) ++agreeing;
    }
  }
  // A print with no usable pixel scores 0 and so fails the threshold instead of passing
  // unmeasured.
  return usable == 0 ? 0.0 : static_cast<double>(agreeing) / static_cast<double>(usable);
}

TEST(RealPrints, PixelOrientationAgreesWithTheFloatingPointTensor) {
  SKIP_WITHOUT_SHARED_DATA("fingerprints");
  const nfeatures::ObjectOwner extractor = fingerfields::NewExtractor();
  ASSERT_NE(extractor, nullptr);
  const NFExtractor& settings = NfeExtractorOf(extractor.get());
  const std::filesystem::path root = testsupport::SharedDataPath("fingerprints");
  std::vector<std::filesystem::path> sets;
  for (const auto& year : std::filesystem::directory_iterator(root)) {
    if (!year.is_directory()) continue;
    // Every entry of a year directory is taken as a set and later opened as a directory, so plain
    // files must not lie there.
    for (const auto& set : std::filesystem::directory_iterator(year.path()))
      sets.push_back(set.path());
  }
  // directory_iterator gives no fixed order; sorting keeps the report's order the same between
  // runs.
  std::sort(sets.begin(), sets.end());
  // Without this, an empty data directory would pass with nothing compared.
  ASSERT_FALSE(sets.empty());
  fingerfields::TensorWork work;
  for (const auto& set : sets) {
    std::vector<std::filesystem::path> prints;
    for (const auto& file : std::filesystem::directory_iterator(set)) {
      // The comparison is case-sensitive: a file ending in .TIF is passed over.
      if (file.path().extension() == ".tif") prints.push_back(file.path());
    }
    std::sort(prints.begin(), prints.end());
    double least = 1.0;
    double total = 0.0;
    for (const auto& print : prints) {
      const cv::Mat gray = cv::imread(print.string(), cv::IMREAD_GRAYSCALE);
      ASSERT_FALSE(gray.empty()) << print;
      fingerfields::PrintFields fields;
      // Only the data pointer and the size are passed, no row stride, so the pixels must be
      // packed; matrices from imread are continuous.
      ASSERT_EQ(fingerfields::ComputePrintFields(gray.data, static_cast<NUInt>(gray.cols),
                                                 static_cast<NUInt>(gray.rows), settings, &fields),
                N_OK)
          << print;
      // Wraps fields.normalised without copying, so fields must stay alive while the peer reads
      // it.
      const cv::Mat normalised(gray.rows, gray.cols, CV_8U, fields.normalised.data());
      cv::Mat orientations;
      cv::Mat coherences;
      fingerfields::PeerOrientations(normalised, settings.Params.OrientsWindow, work, orientations,
                                     coherences);
      const double agreement = Agreement(fields, orientations);
      // EXPECT, not ASSERT, so that the remaining prints are still measured and the set's summary
      // printed.
      EXPECT_GE(agreement, kLeastAgreement) << print;
      least = std::min(least, agreement);
      total += agreement;
    }
    // The mean weights each print equally, however many usable pixels it has.
    std::printf(
        "%s: %zu prints, orientation within %d units on %.2f%% (least) / %.2f%% (mean) "
        "of the usable pixels\n",
        set.filename().c_str(), prints.size(), kMostDifference, 100.0 * least,
        100.0 * total / static_cast<double>(prints.size()));
  }
}

}  // namespace
}  // namespace fingertest
