#include "cascade-trainer/NegativeMining.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "cascade-trainer/DetectorHandles.h"
#include "cascade-trainer/GrayImage.h"
#include "NImage.h"
#include "NObject.h"
#include "cascade-trainer/Parallel.h"
#include "cascade-trainer/SeededRandom.h"
#include "cascade-trainer/ValidationSplit.h"

namespace cascadetrain {

namespace {

// Finer than the scan's step, so that deep stages find enough distinct hard
// windows in the photographs.
constexpr double kPyramidStep = 1.15;
constexpr int kLargestSide = 800;
constexpr std::size_t kBatch = 16;
constexpr std::uint64_t kOrderStream = 2;
constexpr std::uint64_t kPickStream = 3;

struct PhotoHits {
  std::vector<TrainingWindow> windows;
  double scanned = 0;
  double accepted = 0;
};

// The 24 x 24 patch at integral coordinates (x, y) of the image padded by
// zero borders bx and by.
Patch PaddedPatch(const GrayImage& image, int bx, int by, int x, int y) {
  Patch patch{};
  for (int v = 0; v < kWindowSize; ++v) {
    for (int u = 0; u < kWindowSize; ++u) {
      const int column = x + u - bx;
      const int row = y + v - by;
      const bool inside = column >= 0 && row >= 0 && column < image.width && row < image.height;
      patch[v * kWindowSize + u] = inside ? image.At(column, row) : 0;
    }
  }
  return patch;
}

// One way of looking at a photograph: each view scans other windows, so that
// a later mining round finds windows an earlier one could not.
struct View {
  bool mirrored;
  // Where between two pyramid levels of the first view this view's levels
  // lie, as a share of the step.
  double phase;
  // The photograph's contrast around its mean grey level. The positives
  // span a wide range of contrasts, so the deep stages, which exhaust the
  // photographs as they are, also learn to reject non-faces at half and one
  // and a half times their contrast.
  double contrast;
};

constexpr View kViews[] = {{false, 0, 1},      {true, 0.5, 1},     {false, 0.25, 1},
                           {true, 0.75, 1},    {false, 0.125, 0.5}, {true, 0.625, 0.5},
                           {false, 0.375, 1.5}, {true, 0.875, 1.5}};

// The image's levels moved away from (or towards) its mean by a factor.
void ChangeContrast(GrayImage& image, double contrast) {
  double mean = 0;
  for (const std::uint8_t level : image.pixels) mean += level;
  mean /= static_cast<double>(image.pixels.size());
  for (std::uint8_t& level : image.pixels) {
    level = static_cast<std::uint8_t>(
        std::clamp(std::lround(mean + contrast * (level - mean)), 0L, 255L));
  }
}

GrayImage Mirrored(const GrayImage& image) {
  GrayImage mirrored = image;
  for (int y = 0; y < image.height; ++y) {
    const auto row = mirrored.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    std::reverse(row, row + image.width);
  }
  return mirrored;
}

PhotoHits ScanPhotograph(const ModelArrays& model, const std::string& path, const View& view,
                         std::size_t cap, SeededRandom& random) {
  GrayImage photo = LoadGrayImage(path);
  const double shrink = std::max(1.0, std::max(photo.width, photo.height) / double{kLargestSide});
  if (shrink > 1) {
    photo = ShrinkByArea(photo, static_cast<int>(photo.width / shrink),
                         static_cast<int>(photo.height / shrink));
  }
  if (view.mirrored) photo = Mirrored(photo);
  if (view.contrast != 1) ChangeContrast(photo, view.contrast);
  LibraryCascade cascade(model);
  PhotoHits hits;
  // Reservoir sampling over all accepted windows of all levels.
  struct Hit {
    int level, x, y;
  };
  std::vector<Hit> picked;
  std::vector<GrayImage> levels;
  std::vector<int> borders;
  for (double factor = std::pow(kPyramidStep, view.phase);
       photo.width / factor >= kWindowSize && photo.height / factor >= kWindowSize;
       factor *= kPyramidStep) {
    const GrayImage level = factor == 1
                                ? photo
                                : ShrinkByArea(photo, static_cast<int>(photo.width / factor),
                                               static_cast<int>(photo.height / factor));
    const int bx = static_cast<int>(std::floor(0.33 * level.width + 0.5));
    const int by = static_cast<int>(std::floor(0.33 * level.height + 0.5));
    HNImage image = nullptr;
    if (NImageCreateWrapper(NPF_GRAY8, level.width, level.height, level.width, 0, 0,
                            const_cast<std::uint8_t*>(level.pixels.data()), NFalse, &image) < 0) {
      throw std::runtime_error("cannot wrap " + path);
    }
    IntegralHandle integral;
    const NResult computed = NleComputeIntegralImage(image, bx, by, &integral.entries);
    NObjectFree(image);
    if (computed < 0) throw std::runtime_error("cannot integrate " + path);
    const NUInt stride = level.width + 2 * bx + 1;
    const NUInt rows = level.height + 2 * by + 1;
    DetectionList detected;
    if (cascade.ScanScaleOne(integral.entries, stride, rows, bx, by, detected.list, hits.scanned) <
        0) {
      throw std::runtime_error("the detector failed on " + path);
    }
    for (NInt i = 0; i < detected.list.Count; ++i) {
      hits.accepted += 1;
      const Hit hit{static_cast<int>(levels.size()), detected.list.Items[i].X,
                    detected.list.Items[i].Y};
      if (picked.size() < cap) {
        picked.push_back(hit);
      } else {
        const std::uint64_t slot = random.Below(static_cast<std::uint64_t>(hits.accepted));
        if (slot < cap) picked[slot] = hit;
      }
    }
    levels.push_back(level);
    borders.push_back(bx * 65536 + by);
  }
  for (const Hit& hit : picked) {
    hits.windows.push_back(MakeTrainingWindow(PaddedPatch(
        levels[hit.level], borders[hit.level] / 65536, borders[hit.level] % 65536, hit.x, hit.y)));
  }
  return hits;
}

}  // namespace

std::vector<std::string> ListPhotographs(const std::string& folder, bool validation) {
  std::vector<std::string> photographs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() &&
        IsValidationFile(entry.path().filename().string()) == validation) {
      photographs.push_back(entry.path().string());
    }
  }
  std::sort(photographs.begin(), photographs.end());
  if (photographs.empty()) throw std::runtime_error("no photographs in " + folder);
  return photographs;
}

MiningResult MineNegatives(const ModelArrays& model, const std::vector<std::string>& photographs,
                           std::size_t count, std::uint64_t seed, std::uint64_t stage,
                           unsigned threads) {
  std::vector<std::size_t> order(photographs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  SeededRandom shuffle(seed, kOrderStream, stage);
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[shuffle.Below(i)]);
  // A few windows per photograph first; when the photographs run out, the
  // next round looks at them in another view and takes more of each.
  MiningResult result;
  std::size_t cap = std::max<std::size_t>(4, 2 * count / photographs.size() + 1);
  for (std::size_t round = 0; round < std::size(kViews) && result.windows.size() < count;
       ++round, cap *= 2) {
    for (std::size_t start = 0; start < order.size() && result.windows.size() < count;
         start += kBatch) {
      const std::size_t end = std::min(order.size(), start + kBatch);
      std::vector<PhotoHits> batch(end - start);
      ParallelFor(threads, batch.size(), [&](std::size_t b) {
        const std::size_t photo = order[start + b];
        SeededRandom random(seed, kPickStream, (stage * std::size(kViews) + round) * 1000003 + photo);
        batch[b] = ScanPhotograph(model, photographs[photo], kViews[round], cap, random);
      });
      for (PhotoHits& hits : batch) {
        result.photographsScanned += 1;
        result.windowsScanned += hits.scanned;
        result.windowsAccepted += hits.accepted;
        for (TrainingWindow& window : hits.windows) {
          if (result.windows.size() < count) result.windows.push_back(window);
        }
      }
    }
  }
  return result;
}

}  // namespace cascadetrain
