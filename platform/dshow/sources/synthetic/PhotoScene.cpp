// The photos scene: the ground alone for the scene's empty frames, then each
// photo of the folder in name order, scaled to fit its share of the frame,
// held for `hold` frames and moved by up to `motion` pixels sideways and
// `lift` pixels up and down, to and fro, a pixel a frame.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "sources/synthetic/PhotoFiles.h"
#include "sources/synthetic/Scene.h"

namespace platform::dshow::sources::synthetic {

namespace {

constexpr BYTE kPhotoGround = 32;

// The wall's mean level and its warm tint per channel (blue, green, red).
constexpr double kWallLevel = 120;
constexpr double kWallTint[3] = {-8, 2, 10};

// A triangle wave of the frame number: 0 .. amplitude .. 0 .. -amplitude ..
// 0, a pixel a frame.
std::int64_t Swing(std::uint64_t index, std::uint32_t amplitude) {
  if (amplitude == 0) return 0;
  const std::int64_t reach = amplitude;
  const auto phase = static_cast<std::int64_t>(index % static_cast<std::uint64_t>(4 * reach));
  return phase < reach ? phase : phase < 3 * reach ? 2 * reach - phase : phase - 4 * reach;
}

// Soft stripes with a faint grain: texture that a face detector has to
// reject, with nothing face-like in it. Both terms are sums of products of
// a column's and a row's factor, the stripes sin(x/23) cos(y/31) and the
// grain sin(1.7x + 2.3y) = sin(1.7x) cos(2.3y) + cos(1.7x) sin(2.3y), so
// that a camera starts without a pause for the sines of every pixel.
Canvas Wall(std::int64_t width, std::int64_t height) {
  std::vector<double> stripeX, grainSinX, grainCosX;
  for (std::int64_t column = 0; column < width; ++column) {
    const auto x = static_cast<double>(column);
    stripeX.push_back(30 * std::sin(x / 23.0));
    grainSinX.push_back(6 * std::sin(x * 1.7));
    grainCosX.push_back(6 * std::cos(x * 1.7));
  }
  Canvas wall(width, height);
  for (std::int64_t row = 0; row < height; ++row) {
    const auto y = static_cast<double>(row);
    const double stripeY = std::cos(y / 31.0);
    const double grainCosY = std::cos(y * 2.3);
    const double grainSinY = std::sin(y * 2.3);
    BYTE* pixel = wall.Row(row);
    for (std::size_t column = 0; column < stripeX.size(); ++column) {
      const double level = kWallLevel + stripeX[column] * stripeY +
                           grainSinX[column] * grainCosY + grainCosX[column] * grainSinY;
      for (const double tint : kWallTint) {
        *pixel++ = static_cast<BYTE>(std::clamp(std::lround(level + tint), 0L, 255L));
      }
    }
  }
  return wall;
}

Canvas Ground(Scene::Ground kind, std::int64_t width, std::int64_t height) {
  if (kind == Scene::Ground::kWall) return Wall(width, height);
  Canvas dark(width, height);
  std::fill(dark.pixels.begin(), dark.pixels.end(), kPhotoGround);
  return dark;
}

class PhotoScene final : public SceneRenderer {
 public:
  PhotoScene(const Scene& scene, Canvas ground, std::vector<Canvas> photos)
      : scene_(scene), ground_(std::move(ground)), photos_(std::move(photos)) {}

  void Draw(std::uint64_t index, Canvas& canvas) override {
    std::copy(ground_.pixels.begin(), ground_.pixels.end(), canvas.pixels.begin());
    if (index < scene_.emptyFrames) return;
    const std::uint64_t shown = index - scene_.emptyFrames;
    const Canvas& photo = photos_[(shown / scene_.hold) % photos_.size()];
    const std::int64_t left = (canvas.width - photo.width) / 2 + Swing(shown, scene_.motion);
    const std::int64_t top = (canvas.height - photo.height) / 2 + Swing(shown, scene_.lift);
    const std::int64_t from = std::max<std::int64_t>(0, -left);
    const std::int64_t to = std::min(photo.width, canvas.width - left);
    if (to <= from) return;
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t endRow = std::min(photo.height, canvas.height - top);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
      std::copy(photo.Row(row) + from * 3, photo.Row(row) + to * 3,
                canvas.Row(top + row) + (left + from) * 3);
    }
  }

 private:
  Scene scene_;
  Canvas ground_;
  std::vector<Canvas> photos_;
};

}  // namespace

std::unique_ptr<SceneRenderer> MakePhotoScene(const Scene& scene, std::int64_t width,
                                              std::int64_t height, std::string& error) {
  std::vector<std::filesystem::path> files;
  std::error_code listing;
  for (std::filesystem::directory_iterator entry(scene.folder, listing), end; !listing && entry != end;
       entry.increment(listing)) {
    const std::string extension = entry->path().extension().string();
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".PNG" ||
        extension == ".JPG" || extension == ".JPEG") {
      files.push_back(entry->path());
    }
  }
  std::sort(files.begin(), files.end());
  // The share of the frame a photo fits into, at least a pixel each way.
  const std::int64_t fitWidth = std::max<std::int64_t>(1, width * scene.photoSize / 100);
  const std::int64_t fitHeight = std::max<std::int64_t>(1, height * scene.photoSize / 100);
  std::vector<Canvas> photos;
  for (const std::filesystem::path& file : files) {
    std::optional<Canvas> photo = ReadPhoto(file.string());
    if (!photo) {
      error = file.string() + ": cannot be read as PNG or JPEG";
      return nullptr;
    }
    photos.push_back(ScaleToFit(*photo, fitWidth, fitHeight));
  }
  if (photos.empty()) {
    error = scene.folder + ": no PNG or JPEG photo";
    return nullptr;
  }
  return std::make_unique<PhotoScene>(scene, Ground(scene.ground, width, height),
                                      std::move(photos));
}

}  // namespace platform::dshow::sources::synthetic
