// Reading prints and writing their pictures for the fingerprint picture
// tools (see README.md).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace printpictures {

// The print as continuous 8-bit grey pixels; empty, with the reason in
// `why`, when it cannot be read.
cv::Mat ReadPrint(const std::filesystem::path& print, std::string& why);

// <output>/<set>-<print>-<kind>.png, the set being the print's folder.
std::filesystem::path PicturePath(const std::filesystem::path& output,
                                  const std::filesystem::path& print, const std::string& kind);

// Writes the picture as PNG; throws commandline::InputError with the path
// and the reason when it cannot.
void WritePicture(const std::filesystem::path& path, const cv::Mat& picture);

// Draws a picture of each print: `operands` are the output folder (made if
// need be) and the prints. `draw` is given each print that could be read
// and answers why it could not draw it (empty when it did). A print that
// cannot be read or drawn is named with the reason on standard error and
// the run goes on; a picture that cannot be written ends it. Returns the
// exit code: 0 when every print was drawn.
using Draw = std::function<std::string(const std::filesystem::path& output,
                                       const std::filesystem::path& print, const cv::Mat& gray)>;
int DrawEachPrint(const char* tool, const std::vector<std::string>& operands, const Draw& draw);

}  // namespace printpictures
