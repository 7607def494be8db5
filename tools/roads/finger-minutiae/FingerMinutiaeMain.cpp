// finger-minutiae: for each print given, a PNG of its skeleton and minutiae
// as the full pipeline finds them with the default parameters, and per
// folder (set) the mean minutia count beside the peer detector's on the
// same prints.
//
//   finger_minutiae [--no-pictures] OUTPUT_DIR PRINT...
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "finger-minutiae/MinutiaPicture.h"
#include "fprintpeer/FprintPeer.h"

#ifndef FINGER_MINUTIAE_HAS_PEER
namespace fprintpeer {
int PeerMinutiaCount(const std::uint8_t*, int, int) { return -1; }
}  // namespace fprintpeer
#endif

namespace {

struct SetTotals {
  int prints = 0;
  long minutiae = 0;
  int peerPrints = 0;
  long peerMinutiae = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool pictures = true;
  if (argc > 1 && std::strcmp(argv[1], "--no-pictures") == 0) {
    pictures = false;
    ++first;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--no-pictures] OUTPUT_DIR PRINT...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = argv[first];
  std::filesystem::create_directories(output);
  const nfeatures::ObjectOwner extractor = fingerfields::NewExtractor();
  if (extractor == nullptr) {
    std::fprintf(stderr, "cannot make a finger extractor\n");
    return 1;
  }
  std::map<std::string, SetTotals> sets;
  int failures = 0;
  for (int i = first + 1; i < argc; ++i) {
    const cv::Mat gray = cv::imread(argv[i], cv::IMREAD_GRAYSCALE);
    fingerminutiae::PrintMinutiae result;
    if (gray.empty() || !gray.isContinuous() ||
        NFailed(fingerminutiae::ComputePrintMinutiae(gray.data, static_cast<NUInt>(gray.cols),
                                                     static_cast<NUInt>(gray.rows), NfeExtractorOf(extractor.get()),
                                                     &result))) {
      std::fprintf(stderr, "%s: cannot read or process\n", argv[i]);
      ++failures;
      continue;
    }
    const std::filesystem::path print = argv[i];
    const std::string set = print.parent_path().parent_path().filename().string() + "/" +
                            print.parent_path().filename().string();
    SetTotals& totals = sets[set];
    ++totals.prints;
    totals.minutiae += static_cast<long>(result.minutiae.size());
    const int peer = fprintpeer::PeerMinutiaCount(gray.data, gray.cols, gray.rows);
    if (peer >= 0) {
      ++totals.peerPrints;
      totals.peerMinutiae += peer;
    }
    std::printf("%s: %zu minutiae, peer %d\n", argv[i], result.minutiae.size(), peer);
    if (!pictures) continue;
    // Sets name their prints alike: the folder keeps the names apart.
    const std::filesystem::path picture = output / (print.parent_path().filename().string() + "-" +
                                                    print.stem().string() + "-minutiae.png");
    cv::imwrite(picture.string(), fingerminutiae::MinutiaPicture(gray, result));
  }
  for (const auto& [set, t] : sets) {
    const double mean = static_cast<double>(t.minutiae) / t.prints;
    if (t.peerPrints > 0) {
      std::printf("SET %s prints=%d mean=%.1f peer_mean=%.1f\n", set.c_str(), t.prints, mean,
                  static_cast<double>(t.peerMinutiae) / t.peerPrints);
    } else {
      std::printf("SET %s prints=%d mean=%.1f peer_mean=none\n", set.c_str(), t.prints, mean);
    }
  }
  return failures == 0 ? 0 : 1;
}
