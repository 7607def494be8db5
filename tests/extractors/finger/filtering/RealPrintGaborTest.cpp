// The binary image of the developer prints against the sign of a Gabor
// filter along the same orientation (OpenCV's kernel and 2-D filter, one
// kernel per orientation): where the oriented kernels smooth along the
// ridges as intended, the ridges the binarisation finds are where the
// Gabor response is negative. The share of usable pixels that agree is
// printed per kernel set and held above a floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "finger-binary/BinaryPipeline.h"
#include "NErrors.h"
#include "support/SharedData.h"

namespace fingertest {
namespace {

// The first impression of the first finger of each set: ridges of every
// direction while the sanitizer build stays quick (three fingers a set gave
// 91.7 % (least) / 94.1 % (mean) with the long set and 88.3 % / 90.6 % with
// the short). Each set's floor lies about two points under its least; the
// short kernels, made for the light pipeline's half resolution, smooth a
// shorter stretch of ridge at the full pipeline's.
constexpr std::size_t kFingersPerSet = 1;

// The Gabor responses of the normalised print for orientations 0 .. 127:
// a wave across the ridge direction at the ridge period of 500 ppi prints,
// without its mean so that a flat area gives no response.
std::vector<cv::Mat> GaborResponses(const cv::Mat& normalised) {
  cv::Mat source;
  normalised.convertTo(source, CV_32F);
  std::vector<cv::Mat> responses(128);
  for (int o = 0; o < 128; ++o) {
    const double across = o * std::numbers::pi / 128.0 + std::numbers::pi / 2.0;
    cv::Mat kernel = cv::getGaborKernel(cv::Size(25, 25), 4.0, across, 9.0, 0.5, 0.0, CV_32F);
    kernel -= cv::mean(kernel)[0];
    cv::filter2D(source, responses[o], CV_32F, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_REPLICATE);
  }
  return responses;
}

double Agreement(const fingerbinary::PrintBinary& result, const std::vector<cv::Mat>& responses) {
  const fingerfields::PrintFields& fields = result.fields;
  std::size_t usable = 0;
  std::size_t agreeing = 0;
  for (NUInt y = 0; y < fields.height; ++y) {
    for (NUInt x = 0; x < fields.width; ++x) {
      const std::size_t i = std::size_t{y} * fields.width + x;
      const NByte orientation = fields.orientations[i];
      if ((orientation & 0x80) != 0) continue;
      ++usable;
      const bool gaborRidge = responses[orientation].at<float>(static_cast<int>(y), static_cast<int>(x)) < 0.0f;
      if (gaborRidge == (result.binary[i] == 0)) ++agreeing;
    }
  }
  return usable == 0 ? 0.0 : static_cast<double>(agreeing) / static_cast<double>(usable);
}

TEST(RealPrints, BinaryImageAgreesWithTheSignOfAGaborFilterAlongTheRidges) {
  SKIP_WITHOUT_SHARED_DATA("fingerprints");
  const nfeatures::ObjectOwner extractor = fingerfields::NewExtractor();
  ASSERT_NE(extractor, nullptr);
  const std::filesystem::path root = testsupport::SharedDataPath("fingerprints");
  std::vector<std::filesystem::path> prints;
  for (const auto& year : std::filesystem::directory_iterator(root)) {
    if (!year.is_directory()) continue;
    for (const auto& set : std::filesystem::directory_iterator(year.path())) {
      std::vector<std::filesystem::path> first;
      for (const auto& file : std::filesystem::directory_iterator(set.path())) {
        if (file.path().extension() == ".tif" && file.path().stem().string().ends_with("_1")) {
          first.push_back(file.path());
        }
      }
      std::sort(first.begin(), first.end());
      first.resize(std::min(first.size(), kFingersPerSet));
      prints.insert(prints.end(), first.begin(), first.end());
    }
  }
  std::sort(prints.begin(), prints.end());
  ASSERT_FALSE(prints.empty());

  struct Figures {
    const char* name;
    nfe::KernelSetKind kind;
    double floor;
    double least = 1.0;
    double total = 0.0;
  };
  Figures sets[] = {{"long", nfe::KernelSetKind::kLong, 0.90}, {"short", nfe::KernelSetKind::kShort, 0.86}};
  for (const auto& print : prints) {
    const cv::Mat gray = cv::imread(print.string(), cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(gray.empty()) << print;
    std::vector<cv::Mat> responses;
    for (Figures& set : sets) {
      fingerbinary::PrintBinary result;
      ASSERT_EQ(fingerbinary::ComputePrintBinary(gray.data, static_cast<NUInt>(gray.cols),
                                                 static_cast<NUInt>(gray.rows), NfeExtractorOf(extractor.get()),
                                                 set.kind, &result),
                N_OK)
          << print;
      if (responses.empty()) {
        responses = GaborResponses(cv::Mat(gray.rows, gray.cols, CV_8U, result.fields.normalised.data()));
      }
      const double agreement = Agreement(result, responses);
      EXPECT_GE(agreement, set.floor) << print << ", " << set.name << " set";
      set.least = std::min(set.least, agreement);
      set.total += agreement;
    }
  }
  for (const Figures& set : sets) {
    std::printf("%s kernels: binary image agrees with the Gabor sign on %.2f%% (least) / %.2f%% (mean) of "
                "the usable pixels of %zu prints\n",
                set.name, 100.0 * set.least, 100.0 * set.total / static_cast<double>(prints.size()),
                prints.size());
  }
}

}  // namespace
}  // namespace fingertest
