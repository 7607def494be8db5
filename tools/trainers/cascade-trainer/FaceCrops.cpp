#include "cascade-trainer/FaceCrops.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cascade-trainer/Parallel.h"
#include "cascade-trainer/ValidationSplit.h"

namespace cascadetrain {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The face box is the middle two thirds of the window, and its default eyes
// lie a quarter of the box left and right of its centre and a quarter above.
// Coordinates here put pixel centres on integers, so the window's centre lies
// between its two middle pixels.
constexpr double kWindowCentre = (kWindowSize - 1) / 2.0;
constexpr double kEyeOffset = kWindowSize / 6.0;
// Supersampling per window pixel and axis: the crops are larger than the
// window, so each pixel averages the crop area under it.
constexpr int kSubsamples = 3;
constexpr int kMaxAttempts = 8;

struct Point {
  double x;
  double y;
};

// The crop seen mirrored left-right when asked.
struct CropView {
  const GrayImage& crop;
  bool mirrored;

  bool Sample(double x, double y, double& value) const {
    return SampleBilinear(crop, mirrored ? crop.width - 1 - x : x, y, value);
  }
};

}  // namespace

std::vector<LabelledFace> ReadLandmarks(const std::string& listPath, bool validation) {
  std::ifstream list(listPath);
  if (!list) throw std::runtime_error("cannot read " + listPath);
  const std::filesystem::path folder = std::filesystem::path(listPath).parent_path();
  std::vector<LabelledFace> faces;
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string name;
    double x[5];
    double y[5];
    if (!(fields >> name)) continue;
    for (double& v : x) fields >> v;
    for (double& v : y) fields >> v;
    if (!fields) throw std::runtime_error("bad landmark line: " + line);
    if (IsValidationFile(name) != validation) continue;
    faces.push_back({(folder / name).string(), x[0], y[0], x[1], y[1]});
  }
  return faces;
}

Framing DrawFraming(FramingKind kind, const Augmentation& augmentation, SeededRandom& random) {
  Framing framing{};
  framing.roll =
      (augmentation.rollDegrees + random.Uniform(-1, 1) * augmentation.maxRollJitter) * kPi / 180;
  framing.scale = 1 + random.Uniform(-1, 1) * augmentation.maxScaleJitter;
  framing.shiftX = random.Uniform(-1, 1) * augmentation.maxShift;
  framing.shiftY = random.Uniform(-1, 1) * augmentation.maxShift;
  const double contrast = random.Uniform(std::log(augmentation.minContrast),
                                         std::log(augmentation.maxContrast));
  framing.contrast = std::exp(contrast);
  framing.brightness = random.Uniform(-1, 1) * augmentation.maxBrightness;
  if (kind == FramingKind::kMisframed) {
    // Half of them off centre, a quarter too large, a quarter too small; the
    // other draws keep the positives' jitter.
    const double pick = random.Uniform();
    const double amount = random.Uniform();
    if (pick < 0.5) {
      const double angle = 2 * kPi * random.Uniform();
      const double radius =
          augmentation.minMisShift + amount * (augmentation.maxMisShift - augmentation.minMisShift);
      framing.shiftX = radius * std::cos(angle);
      framing.shiftY = radius * std::sin(angle);
    } else {
      const bool enlarged = pick < 0.75;
      const double low = enlarged ? augmentation.minMisEnlarged : augmentation.minMisShrunk;
      const double high = enlarged ? augmentation.maxMisEnlarged : augmentation.maxMisShrunk;
      framing.scale = std::exp(std::log(low) + amount * (std::log(high) - std::log(low)));
    }
  }
  return framing;
}

bool CutFaceWindow(const GrayImage& crop, const LabelledFace& face, bool mirrored,
                   const Framing& framing, Patch& patch) {
  const CropView view{crop, mirrored};
  // Mirroring swaps which eye is on the left.
  const Point left =
      mirrored ? Point{crop.width - 1 - face.rightX, face.rightY} : Point{face.leftX, face.leftY};
  const Point right =
      mirrored ? Point{crop.width - 1 - face.leftX, face.leftY} : Point{face.rightX, face.rightY};
  const double roll = framing.roll;
  const double scale = framing.scale;
  const Point centre{kWindowCentre + framing.shiftX, kWindowCentre + framing.shiftY};

  // The window's eye midpoint and direction: a quarter box above the centre,
  // turned by the roll (clockwise on screen, y pointing down).
  const double c = std::cos(roll);
  const double s = std::sin(roll);
  const Point windowMid{centre.x + kEyeOffset * scale * s, centre.y - kEyeOffset * scale * c};
  const double windowEyeDistance = 2 * kEyeOffset * scale;
  // The similarity from window to crop: crop = mid + k R(phi) (window - windowMid).
  const Point cropMid{(left.x + right.x) / 2, (left.y + right.y) / 2};
  const double cropEyeDistance = std::hypot(right.x - left.x, right.y - left.y);
  const double phi = std::atan2(right.y - left.y, right.x - left.x) - roll;
  const double k = cropEyeDistance / windowEyeDistance;
  const double kc = k * std::cos(phi);
  const double ks = k * std::sin(phi);
  auto toCrop = [&](double u, double v) {
    const double du = u - windowMid.x;
    const double dv = v - windowMid.y;
    return Point{cropMid.x + kc * du - ks * dv, cropMid.y + ks * du + kc * dv};
  };

  std::array<double, kWindowSize * kWindowSize> levels{};
  double mean = 0;
  for (int v = 0; v < kWindowSize; ++v) {
    for (int u = 0; u < kWindowSize; ++u) {
      double sum = 0;
      for (int j = 0; j < kSubsamples; ++j) {
        for (int i = 0; i < kSubsamples; ++i) {
          const Point p =
              toCrop(u - 0.5 + (i + 0.5) / kSubsamples, v - 0.5 + (j + 0.5) / kSubsamples);
          double value = 0;
          if (!view.Sample(p.x, p.y, value)) return false;
          sum += value;
        }
      }
      levels[v * kWindowSize + u] = sum / (kSubsamples * kSubsamples);
      mean += levels[v * kWindowSize + u];
    }
  }
  mean /= levels.size();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const double level = mean + framing.brightness + framing.contrast * (levels[i] - mean);
    patch[i] = static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L));
  }
  return true;
}

std::vector<TrainingWindow> FaceWindows(const std::vector<LabelledFace>& faces, int variants,
                                        FramingKind kind, const Augmentation& augmentation,
                                        std::uint64_t seed, unsigned threads) {
  constexpr std::uint64_t kFaceStream = 1;
  constexpr std::uint64_t kMisframedStream = 5;
  const std::uint64_t stream = kind == FramingKind::kOnFace ? kFaceStream : kMisframedStream;
  std::vector<std::vector<TrainingWindow>> perFace(faces.size());
  ParallelFor(threads, faces.size(), [&](std::size_t f) {
    const GrayImage crop = LoadGrayImage(faces[f].path);
    SeededRandom random(seed, stream, f);
    for (int v = 0; v < variants; ++v) {
      Patch patch;
      for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const Framing framing = DrawFraming(kind, augmentation, random);
        if (CutFaceWindow(crop, faces[f], v % 2 == 1, framing, patch)) {
          perFace[f].push_back(MakeTrainingWindow(patch));
          break;
        }
      }
    }
  });
  std::vector<TrainingWindow> windows;
  for (auto& list : perFace) windows.insert(windows.end(), list.begin(), list.end());
  return windows;
}

}  // namespace cascadetrain
