/*
 * Turns prints into PNG pictures, with the drawing itself supplied by the caller. DrawEachPrint
 * takes the first operand as the output folder and passes each remaining one through ReadPrint and
 * then the callback, an empty string meaning success at both steps. A returned reason is reported
 * and counted, whereas an exception from WritePicture is not caught here and ends the loop.
 */
#include "printpictures/PrintPictures.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "commandline/Failures.h"
#include "commandline/Paths.h"

namespace printpictures {

cv::Mat ReadPrint(const std::filesystem::path& print, std::string& why) {
  why = commandline::WhyUnreadable(print);
  if (!why.empty()) return {};
  cv::Mat gray = cv::imread(print.string(), cv::IMREAD_GRAYSCALE);
  if (gray.empty()) why = "is not an image that can be decoded";
  if (!gray.empty() && !gray.isContinuous()) gray = gray.clone();
  return gray;
}

std::filesystem::path PicturePath(const std::filesystem::path& output,
                                  const std::filesystem::path& print, const std::string& kind) {
  // For sets/a/101_1.tif and kind "binary" the name is a-101_1-binary.png; the folder part keeps
  // equal stems from differently named folders apart.
  return output / (print.parent_path().filename().string() + "-" + print.stem().string() + "-" +
                   kind + ".png");
}

void WritePicture(const std::filesystem::path& path, const cv::Mat& picture) {
  // Encoded here and written by this code, so that a failed write is known
  // with the system's reason.
  std::vector<uchar> png;
  if (!cv::imencode(".png", picture, png)) {
    throw commandline::InputError(path.string(), "the picture cannot be encoded as PNG");
  }
  // Cleared so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so a full disk shows in the stream state tested next.
  file.close();
  if (!file) {
    throw commandline::InputError(path.string(),
                                  std::string("cannot be written: ") + std::strerror(errno != 0 ? errno : EIO));
  }
}

int DrawEachPrint(const char* tool, const std::vector<std::string>& operands, const Draw& draw) {
  const std::filesystem::path output = operands.front();
  commandline::MakeOutputFolder(output);
  int failures = 0;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    std::string why;
    const cv::Mat gray = ReadPrint(operands[i], why);
    if (why.empty()) why = draw(output, operands[i], gray);
    if (!why.empty()) {
      commandline::Complain(tool, operands[i], why);
      ++failures;
    }
  }
  return failures == 0 ? commandline::kExitDone : commandline::kExitFailed;
}

}  // namespace printpictures
