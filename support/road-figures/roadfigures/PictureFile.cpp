#include "roadfigures/PictureFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <opencv2/imgcodecs.hpp>

namespace roadfigures {

void WritePicture(const std::string& path, const cv::Mat& picture) {
  errno = 0;
  bool written = false;
  try {
    written = cv::imwrite(path, picture);
  } catch (const cv::Exception& error) {
    throw std::runtime_error("cannot write " + path + ": " + error.err);
  }
  if (written) return;
  // The file is opened with the C library, whose reason is left in errno.
  const int reason = errno;
  throw std::runtime_error("cannot write " + path +
                           (reason != 0 ? std::string(": ") + std::strerror(reason) : ""));
}

}  // namespace roadfigures
