// finger-fields: writes, for each print given, a PNG of its orientation
// field, usable area and singular points as the extractor's first stages
// find them with the default parameters.
//
//   finger_fields OUTPUT_DIR PRINT...
#include <cstdio>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>

#include "FieldsPicture.h"
#include "PrintFields.h"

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
    fingerfields::PrintFields fields;
    if (gray.empty() || !gray.isContinuous() ||
        NFailed(fingerfields::ComputePrintFields(gray.data, static_cast<NUInt>(gray.cols),
                                                 static_cast<NUInt>(gray.rows), NfeExtractorOf(extractor.get()),
                                                 &fields))) {
      std::fprintf(stderr, "%s: cannot read or process\n", argv[i]);
      ++failures;
      continue;
    }
    // Sets name their prints alike: the folder keeps the names apart.
    const std::filesystem::path print = argv[i];
    const std::filesystem::path picture = output / (print.parent_path().filename().string() + "-" +
                                                    print.stem().string() + "-fields.png");
    cv::imwrite(picture.string(), fingerfields::DrawFields(gray, fields));
    std::printf("%s: %zu cores, %zu deltas, %zu double cores, quality %d -> %s\n", argv[i],
                fields.cores.size(), fields.deltas.size(), fields.doubleCores.size(),
                fields.quality, picture.c_str());
  }
  return failures == 0 ? 0 : 1;
}
