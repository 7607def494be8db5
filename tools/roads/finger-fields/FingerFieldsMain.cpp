// finger-fields: writes, for each print given, a PNG of its orientation
// field, usable area and singular points as the extractor's first stages
// find them with the default parameters.
//
//   finger_fields OUTPUT_DIR PRINT...
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

#include "FieldsPicture.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "printpictures/PrintPictures.h"
#include "printstages/PrintFields.h"

namespace {

constexpr char kTool[] = "finger_fields";

// Makes one extractor, then computes, draws and reports each print in turn. The callback gives
// back an empty string when the picture was written and a reason when the fields could not be
// computed.
int Run(const std::vector<std::string>& operands) {
  const nfeatures::ObjectOwner extractor = printstages::NewExtractor();
  // Without an extractor there are no parameters for any print, so this ends the whole run, unlike
  // a failure on a single print below.
  if (extractor == nullptr) throw std::runtime_error("cannot make a finger extractor");
  return printpictures::DrawEachPrint(
      kTool, operands, [&](const std::filesystem::path& output, const std::filesystem::path& print, const cv::Mat& gray) {
        // Fresh for each print, so no points of the previous print can remain in the lists.
        printstages::PrintFields fields;
        // The pixels are passed without a row stride, so gray has to be one unbroken block of
        // width times height bytes.
        if (NFailed(printstages::ComputePrintFields(gray.data, static_cast<NUInt>(gray.cols),
                                                    static_cast<NUInt>(gray.rows),
                                                    NfeExtractorOf(extractor.get()), &fields))) {
          return std::string("the fields cannot be computed");
        }
        const std::filesystem::path picture = printpictures::PicturePath(output, print, "fields");
        // DrawFields looks up the fields by pixel position, so it must get the same gray image
        // they were computed from.
        printpictures::WritePicture(picture, fingerfields::DrawFields(gray, fields));
        // Printed after the picture is written, so a line naming a picture follows its writing.
        std::printf("%s: %zu cores, %zu deltas, %zu double cores, quality %d -> %s\n", print.c_str(),
                    fields.cores.size(), fields.deltas.size(), fields.doubleCores.size(), fields.quality,
                    picture.c_str());
        return std::string();
      });
}
}  // namespace

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  std::vector<std::string> operands;
  commandline::Options line(kTool,
                            "Writes, for each print, a PNG of its orientation field, usable area and\n"
                            "singular points as the extractor's first stages find them.");
  line.Operands("OUTPUT_DIR PRINT...", "the folder the pictures go to (made if need be), then the prints",
                &operands, 2);
  // A value from Parse is the exit code and ends the program here, before operands are used.
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] { return Run(operands); });
}
