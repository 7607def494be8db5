// finger-binary: writes, for each print given, a PNG of the print beside
// its binary ridge image as the full pipeline makes it with the default
// parameters (ridges black; the area outside the usable mask grey).
//
//   finger_binary OUTPUT_DIR PRINT...
#include <cstdio>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "finger-binary/BinaryPipeline.h"

namespace {

cv::Mat Picture(const cv::Mat& gray, const fingerbinary::PrintBinary& result) {
  cv::Mat picture(gray.rows, 2 * gray.cols, CV_8UC1);
  gray.copyTo(picture(cv::Rect(0, 0, gray.cols, gray.rows)));
  for (int y = 0; y < gray.rows; ++y) {
    for (int x = 0; x < gray.cols; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * gray.cols + x;
      const bool usable = (result.fields.orientations[i] & 0x80) == 0;
      const NByte value = result.binary[i];
      picture.at<NByte>(y, gray.cols + x) = usable ? value : static_cast<NByte>(value == 0 ? 96 : 192);
    }
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR PRINT...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::filesystem::create_directories(output);
  const nfeatures::ObjectOwner extractor = fingerfields::NewExtractor();
  if (extractor == nullptr) {
    std::fprintf(stderr, "cannot make a finger extractor\n");
    return 1;
  }
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    const cv::Mat gray = cv::imread(argv[i], cv::IMREAD_GRAYSCALE);
    fingerbinary::PrintBinary result;
    if (gray.empty() || !gray.isContinuous() ||
        NFailed(fingerbinary::ComputePrintBinary(gray.data, static_cast<NUInt>(gray.cols),
                                                 static_cast<NUInt>(gray.rows), NfeExtractorOf(extractor.get()),
                                                 nfe::KernelSetKind::kLong, &result))) {
      std::fprintf(stderr, "%s: cannot read or process\n", argv[i]);
      ++failures;
      continue;
    }
    // Sets name their prints alike: the folder keeps the names apart.
    const std::filesystem::path print = argv[i];
    const std::filesystem::path picture = output / (print.parent_path().filename().string() + "-" +
                                                    print.stem().string() + "-binary.png");
    cv::imwrite(picture.string(), Picture(gray, result));
    std::printf("%s -> %s\n", argv[i], picture.c_str());
  }
  return failures == 0 ? 0 : 1;
}
