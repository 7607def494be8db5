// finger-binary: writes, for each print given, a PNG of the print beside
// its binary ridge image as the full pipeline makes it with the default
// parameters (ridges black; the area outside the usable mask grey).
//
//   finger_binary OUTPUT_DIR PRINT...
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "printpictures/PrintPictures.h"
#include "printstages/PrintBinary.h"

namespace {

constexpr char kTool[] = "finger_binary";

// Builds a picture twice as wide as the print, with the gray print on the left and the binary
// image on the right. Both arrays in result are indexed row by row with the width of gray, so
// result must come from this same print.
cv::Mat Picture(const cv::Mat& gray, const printstages::PrintBinary& result) {
  cv::Mat picture(gray.rows, 2 * gray.cols, CV_8UC1);
  gray.copyTo(picture(cv::Rect(0, 0, gray.cols, gray.rows)));
  for (int y = 0; y < gray.rows; ++y) {
    for (int x = 0; x < gray.cols; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * gray.cols + x;
      // The top bit of an orientation byte marks a pixel outside the usable area; the lower bits
      // hold the angle and are not needed here.
      const bool usable = (result.fields.orientations[i] & 0x80) == 0;
      const NByte value = result.binary[i];
      // Outside the mask a ridge (0) becomes 96 and background (255) becomes 192, so the ridge
      // pattern stays visible there but cannot be taken for usable black and white.
      picture.at<NByte>(y, gray.cols + x) = usable ? value : static_cast<NByte>(value == 0 ? 96 : 192);
    }
  }
  return picture;
}

int Run(const std::vector<std::string>& operands) {
  const nfeatures::ObjectOwner extractor = printstages::NewExtractor();
  // One extractor serves all the prints, so failing to make it ends the run before the first one.
  if (extractor == nullptr) throw std::runtime_error("cannot make a finger extractor");
  return printpictures::DrawEachPrint(
      kTool, operands, [&](const std::filesystem::path& output, const std::filesystem::path& print, const cv::Mat& gray) {
        printstages::PrintBinary result;
        // Only width and height go along with the pixels, no row stride, so the rows of gray must
        // follow one another without gaps.
        if (NFailed(printstages::ComputePrintBinary(gray.data, static_cast<NUInt>(gray.cols),
                                                    static_cast<NUInt>(gray.rows),
                                                    NfeExtractorOf(extractor.get()), nfe::KernelSetKind::kLong,
                                                    &result))) {
          return std::string("the binary image cannot be made");
        }
        const std::filesystem::path picture = printpictures::PicturePath(output, print, "binary");
        printpictures::WritePicture(picture, Picture(gray, result));
        std::printf("%s -> %s\n", print.c_str(), picture.c_str());
        // An empty string stands for success; the failure branch above returns its reason as text
        // instead.
        return std::string();
      });
}
}  // namespace

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  std::vector<std::string> operands;
  commandline::Options line(kTool,
                            "Writes, for each print, a PNG of the print beside its binary ridge image\n"
                            "(ridges black; the area outside the usable mask grey).");
  line.Operands("OUTPUT_DIR PRINT...", "the folder the pictures go to (made if need be), then the prints",
                &operands, 2);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  // Run reads the operands that Parse has filled in, so it has to come after it.
  return commandline::Run(kTool, [&] { return Run(operands); });
}
