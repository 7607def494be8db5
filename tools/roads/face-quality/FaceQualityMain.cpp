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
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FaceMeasures.h"
#include "SizeTable.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  int threshold = 128;
  std::vector<double> scales{1.0};
  std::vector<std::string> paths;
};

bool IsImageFile(const fs::path& path) {
  static const std::vector<std::string> kExtensions{".pgm", ".png", ".jpg", ".jpeg", ".bmp"};
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// The image files of a path in name order.
std::vector<fs::path> ImageFiles(const std::string& path) {
  if (!fs::is_directory(path)) return {fs::path(path)};
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    if (entry.is_regular_file() && IsImageFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<double> ParseScales(const std::string& list) {
  std::vector<double> scales;
  std::stringstream stream(list);
  for (std::string item; std::getline(stream, item, ',');) {
    const double scale = std::stod(item);
    if (!(scale > 0.05 && scale <= 8)) throw std::invalid_argument("scale out of range: " + item);
    scales.push_back(scale);
  }
  return scales;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    const bool hasValue = index + 1 < argc;
    if (argument == "--threshold" && hasValue) {
      options.threshold = std::stoi(argv[++index]);
    } else if (argument == "--scales" && hasValue) {
      options.scales = ParseScales(argv[++index]);
    } else if (!argument.empty() && argument[0] != '-') {
      options.paths.push_back(argument);
    } else {
      throw std::invalid_argument("unknown option " + argument);
    }
  }
  if (options.paths.empty()) throw std::invalid_argument("no photo folder or file given");
  return options;
}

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

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    const facequality::FaceMeasurer measurer;
    for (const std::string& path : options.paths) {
      const std::vector<fs::path> files = ImageFiles(path);
      std::vector<facequality::SizeTable> tables(options.scales.size(),
                                                 facequality::SizeTable(options.threshold));
      for (const fs::path& file : files) {
        const cv::Mat gray = cv::imread(file.string(), cv::IMREAD_GRAYSCALE);
        if (gray.empty()) throw std::runtime_error("cannot read " + file.string());
        for (std::size_t index = 0; index < options.scales.size(); ++index) {
          const facequality::FaceMeasures measures =
              measurer.Measure(Scaled(gray, options.scales[index]));
          if (measures.faceFound) {
            tables[index].Add(measures);
          } else {
            tables[index].CountMissedFace();
          }
        }
      }
      for (std::size_t index = 0; index < options.scales.size(); ++index) {
        tables[index].Print(Title(path, options.scales[index]), std::cout);
      }
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "face_quality: " << error.what() << "\n";
    return 1;
  }
}
