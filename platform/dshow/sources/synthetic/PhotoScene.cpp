// The photos scene: each photo of the folder in name order, scaled to fit
// the frame over a dark ground, held for `hold` frames and moved sideways
// by up to `motion` pixels, to and fro.
#include <algorithm>
#include <filesystem>

#include "sources/synthetic/PhotoFiles.h"
#include "sources/synthetic/Scene.h"

namespace platform::dshow::sources::synthetic {

namespace {

constexpr BYTE kPhotoGround = 32;

class PhotoScene final : public SceneRenderer {
 public:
  PhotoScene(const Scene& scene, std::vector<Canvas> photos)
      : scene_(scene), photos_(std::move(photos)) {}

  void Draw(std::uint64_t index, Canvas& canvas) override {
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), kPhotoGround);
    const Canvas& photo = photos_[(index / scene_.hold) % photos_.size()];
    // A triangle wave: 0 .. motion .. 0 .. -motion .. 0, a pixel a frame.
    const std::int64_t motion = scene_.motion;
    std::int64_t shift = 0;
    if (motion > 0) {
      const std::int64_t phase = static_cast<std::int64_t>(index % static_cast<std::uint64_t>(4 * motion));
      shift = phase < motion ? phase : phase < 3 * motion ? 2 * motion - phase : phase - 4 * motion;
    }
    const std::int64_t left = (canvas.width - photo.width) / 2 + shift;
    const std::int64_t top = (canvas.height - photo.height) / 2;
    for (std::int64_t row = 0; row < photo.height; ++row) {
      const std::int64_t from = std::max<std::int64_t>(0, -left);
      const std::int64_t to = std::min(photo.width, canvas.width - left);
      if (to <= from) continue;
      std::copy(photo.Row(row) + from * 3, photo.Row(row) + to * 3, canvas.Row(top + row) + (left + from) * 3);
    }
  }

 private:
  Scene scene_;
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
  std::vector<Canvas> photos;
  for (const std::filesystem::path& file : files) {
    std::optional<Canvas> photo = ReadPhoto(file.string());
    if (!photo) {
      error = file.string() + ": cannot be read as PNG or JPEG";
      return nullptr;
    }
    photos.push_back(ScaleToFit(*photo, width, height));
  }
  if (photos.empty()) {
    error = scene.folder + ": no PNG or JPEG photo";
    return nullptr;
  }
  return std::make_unique<PhotoScene>(scene, std::move(photos));
}

}  // namespace platform::dshow::sources::synthetic
