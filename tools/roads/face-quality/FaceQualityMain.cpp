// face_quality: the face quality check against the size of the face.
//
//   face_quality [--threshold T] [--scales S,S,...] PATH...
//
// Every image file under each PATH (a folder, searched recursively, or one
// file) is read as 8-bit gray, scaled by each factor (area averaging below
// 1, bilinear above), and measured as the extractor's quality check measures
// it. One table per path and scale; T is the quality threshold (the
// extractor's default, 128).
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FaceMeasures.h"
#include "SizeTable.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/PeerLog.h"
#include "commandline/Paths.h"
#include "commandline/Progress.h"

namespace {

namespace fs = std::filesystem;

// Parsing fills these fields in place, so the initial values are what a run uses when an option is
// absent.
struct Options {
  int threshold = 128;
  std::vector<double> scales{1.0};
  std::vector<std::string> paths;
};

// The extension is lower-cased first, so FACE.JPG counts like face.jpg. The cast to unsigned char
// matters because std::tolower is undefined for negative char values. Only files met while walking
// a folder pass through this test.
bool IsImageFile(const fs::path& path) {
  static const std::vector<std::string> kExtensions{".pgm", ".png", ".jpg", ".jpeg", ".bmp"};
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// The image files of a path in name order.
std::vector<fs::path> ImageFiles(const std::string& path) {
  // A path that is not a folder is returned as it stands, whatever its extension, so whether it is
  // an image is settled when Run decodes it.
  if (!fs::is_directory(path)) return {fs::path(path)};
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    if (entry.is_regular_file() && IsImageFile(entry.path())) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting the full paths makes runs over the same
  // folder repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// At scale 1 the result is a header on the same pixels, not a copy, so writing to it would change
// the caller's image. Otherwise the empty cv::Size makes resize derive the size from the factors:
// 200 x 100 at 0.5 becomes 100 x 50.
cv::Mat Scaled(const cv::Mat& gray, double scale) {
  if (scale == 1.0) return gray;
  cv::Mat scaled;
  cv::resize(gray, scaled, cv::Size(), scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
  return scaled;
}

std::string Title(const std::string& path, double scale) {
  std::ostringstream title;
  title << fs::path(path).filename().string() << "@" << scale;
  return title.str();
}

constexpr char kTool[] = "face_quality";

int Run(const Options& options) {
  // Every path is checked before the first photo is measured, so a bad last argument does not
  // surface after a long run.
  for (const std::string& path : options.paths) commandline::CheckInputPath(path);
  const facequality::FaceMeasurer measurer;
  for (const std::string& path : options.paths) {
    const std::vector<fs::path> files = ImageFiles(path);
    if (files.empty()) throw commandline::InputError(path, "holds no image files (.pgm, .png, .jpg, .jpeg, .bmp)");
    // The tables run parallel to options.scales: tables[i] gathers every photo of this path at
    // scales[i], and a new set starts with each path.
    std::vector<facequality::SizeTable> tables(options.scales.size(), facequality::SizeTable(options.threshold));
    commandline::Progress progress(fs::path(path).filename().string() + ": photos", files.size());
    for (const fs::path& file : files) {
      const cv::Mat gray = cv::imread(file.string(), cv::IMREAD_GRAYSCALE);
      // imread reports failure by an empty matrix, not an exception. One such file ends the run,
      // and the tables of its path are never printed because printing waits for all its photos.
      if (gray.empty()) {
        const std::string why = commandline::WhyUnreadable(file);
        throw commandline::InputError(file.string(), why.empty() ? "is not an image that can be decoded" : why);
      }
      // Each photo is decoded once and every scale starts from that original, so resampling losses
      // do not add up from one scale to the next.
      for (std::size_t index = 0; index < options.scales.size(); ++index) {
        const facequality::FaceMeasures measures = measurer.Measure(Scaled(gray, options.scales[index]));
        if (measures.faceFound) {
          tables[index].Add(measures);
        } else {
          // A photo without a face has no eye distance to choose a bin by, so it is only counted.
          tables[index].CountMissedFace();
        }
      }
      progress.Step();
    }
    for (std::size_t index = 0; index < options.scales.size(); ++index) {
      tables[index].Print(Title(path, options.scales[index]), std::cout);
    }
  }
  return commandline::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  commandline::QuietPeerLog();
  Options options;
  commandline::Options line(kTool,
                            "The face quality check against the size of the face: every image file under\n"
                            "each PATH, read as 8-bit gray, scaled by each factor and measured as the\n"
                            "extractor's quality check measures it; one table per path and scale.");
  line.Number("--threshold", "T", "the quality threshold", &options.threshold, 0, 255);
  line.Custom("--scales", "S,S,...", "the scale factors, each from 0.05 to 8", "1",
              [&](const std::string& value) { options.scales = commandline::ParseNumberList(value, 0.05, 8.0); });
  line.Operands("PATH...", "folders (searched recursively) or image files", &options.paths, 1);
  // A value from Parse is the exit code to end with at once; measuring starts only when there is
  // none.
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] { return Run(options); });
}
