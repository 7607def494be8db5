// write_synthetic_eyes DIR: a few synthetic eyes saved as JPEG files in the
// SSS/E/*.jpg layout of the developer eye set, so that the iris road tool can
// be run end to end where the shared data is absent.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "NImage.h"
#include "NImageFile.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"
#include "iristest/SyntheticEye.h"

namespace {

// Two subjects, both eyes each, the eye a little elsewhere in every picture.
constexpr int kSubjects = 2;  // numbered 001 and 002
constexpr char kEyes[] = {'L', 'R'};

bool Save(const iristest::EyeShape& shape, const std::string& path) {
  std::vector<std::uint8_t> pixels = iristest::DrawEye(shape);
  HNImage hImage = nullptr;
  if (NFailed(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(shape.width),
                                  static_cast<NUInt>(shape.height),
                                  static_cast<NUInt>(shape.width), 0, 0, pixels.data(), NFalse,
                                  &hImage))) {
    return false;
  }
  const nfeatures::ObjectOwner image(hImage);
  return NSucceeded(NImageSaveToFileA(hImage, path.c_str(), nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_synthetic_eyes DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  int picture = 0;
  for (int subject = 1; subject <= kSubjects; ++subject) {
    for (const char eye : kEyes) {
      iristest::EyeShape shape;
      shape.seed = static_cast<std::uint32_t>(++picture);
      shape.pupil = {150.0 + 6 * picture, 136.0 + 2 * picture, 28.0 + 3 * picture};
      shape.iris = {shape.pupil.x + 2, shape.pupil.y - 1, 96.0 + 2 * picture};
      const std::string number = std::string(subject < 10 ? "00" : "0") + std::to_string(subject);
      const fs::path path =
          fs::path(argv[1]) / number / std::string(1, eye) / ("S1" + number + eye + "01.jpg");
      fs::create_directories(path.parent_path());
      if (!Save(shape, path.string())) {
        std::fprintf(stderr, "write_synthetic_eyes: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
