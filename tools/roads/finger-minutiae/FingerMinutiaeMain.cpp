// finger-minutiae: for each print given, a PNG of its skeleton and minutiae
// as the full pipeline finds them with the default parameters, and per
// folder (set) the mean minutia count beside the peer detector's on the
// same prints.
//
//   finger_minutiae [--no-pictures] OUTPUT_DIR PRINT...
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "finger-minutiae/MinutiaPicture.h"
#include "fprintpeer/FprintPeer.h"
#include "printpictures/PrintPictures.h"

#ifndef FINGER_MINUTIAE_HAS_PEER
namespace fprintpeer {
// Stands in for the peer when the build has none. The negative count keeps the print out of the
// peer's totals in Run, so the set line ends in peer_mean=none.
int PeerMinutiaCount(const std::uint8_t*, int, int) { return -1; }
}  // namespace fprintpeer
#endif

namespace {

// Prints are counted apart for the peer because it may give no count for some of them. Each mean
// is divided by its own number of prints, so the two can rest on different prints.
struct SetTotals {
  int prints = 0;
  long minutiae = 0;
  int peerPrints = 0;
  long peerMinutiae = 0;
};

constexpr char kTool[] = "finger_minutiae";

// Sets come out in the order of their names, as the map holds them. The first division needs
// prints above 0, which holds because Run creates an entry only to count a print in it at once.
void PrintSets(const std::map<std::string, SetTotals>& sets) {
  for (const auto& [set, t] : sets) {
    const double mean = static_cast<double>(t.minutiae) / t.prints;
    if (t.peerPrints > 0) {
      std::printf("SET %s prints=%d mean=%.1f peer_mean=%.1f\n", set.c_str(), t.prints, mean,
                  static_cast<double>(t.peerMinutiae) / t.peerPrints);
    } else {
      std::printf("SET %s prints=%d mean=%.1f peer_mean=none\n", set.c_str(), t.prints, mean);
    }
  }
}

// One extractor serves all the prints. The callback gives back an empty string for a print that is
// done and a reason for one that failed, while it gathers the totals through the captured map.
int Run(const std::vector<std::string>& operands, bool pictures) {
  const nfeatures::ObjectOwner extractor = printstages::NewExtractor();
  if (extractor == nullptr) throw std::runtime_error("cannot make a finger extractor");
  std::map<std::string, SetTotals> sets;
  const int exit = printpictures::DrawEachPrint(
      kTool, operands, [&](const std::filesystem::path& output, const std::filesystem::path& print, const cv::Mat& gray) {
        printstages::PrintMinutiae result;
        if (NFailed(printstages::ComputePrintMinutiae(gray.data, static_cast<NUInt>(gray.cols),
                                                      static_cast<NUInt>(gray.rows),
                                                      NfeExtractorOf(extractor.get()), &result))) {
          return std::string("the minutiae cannot be found");
        }
        // The set is named by the last two folders of the path, so that folders of the same name
        // under different parents stay apart: data/db1/a/7.png belongs to "db1/a".
        const std::string set =
            print.parent_path().parent_path().filename().string() + "/" + print.parent_path().filename().string();
        // Reached only after a successful extraction, so a failed print lowers neither mean. The
        // first print of a set creates its zeroed entry.
        SetTotals& totals = sets[set];
        ++totals.prints;
        totals.minutiae += static_cast<long>(result.minutiae.size());
        const int peer = fprintpeer::PeerMinutiaCount(gray.data, gray.cols, gray.rows);
        // A count of 0 is a real answer and goes into the peer's mean; only a negative one is left
        // out.
        if (peer >= 0) {
          ++totals.peerPrints;
          totals.peerMinutiae += peer;
        }
        std::printf("%s: %zu minutiae, peer %d\n", print.c_str(), result.minutiae.size(), peer);
        if (pictures) {
          printpictures::WritePicture(printpictures::PicturePath(output, print, "minutiae"),
                                      fingerminutiae::MinutiaPicture(gray, result));
        }
        return std::string();
      });
  // The means are complete only once the last print has been through the callback.
  PrintSets(sets);
  return exit;
}

}  // namespace

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  bool noPictures = false;
  std::vector<std::string> operands;
  commandline::Options line(kTool,
                            "Writes, for each print, a PNG of its skeleton and minutiae, and per set\n"
                            "(folder) the mean minutia count beside the peer detector's.");
  line.Flag("--no-pictures", "counts only, writes no pictures", &noPictures);
  line.Operands("OUTPUT_DIR PRINT...", "the folder the pictures go to (made if need be), then the prints",
                &operands, 2);
  // Parsing that yields an exit code ends the program here, before any print is read.
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] { return Run(operands, !noPictures); });
}

