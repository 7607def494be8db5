// Frames for stream extraction made from real photos of the shared data: a
// live face, one person under light from changing directions who moves by a
// few pixels before a still background, and the same face held still.
// Shared by the stream tests and benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "NImageFile.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"

namespace facetest {

inline constexpr int kLiveFrameCount = 12;

// An 8-bit gray photo, its samples read with the edge repeated outside.
struct Photo {
  NUInt width = 0;
  NUInt height = 0;
  std::vector<uint8_t> pixels;

  uint8_t At(long x, long y) const {
    x = std::clamp<long>(x, 0, static_cast<long>(width) - 1);
    y = std::clamp<long>(y, 0, static_cast<long>(height) - 1);
    return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
  }
};

// The photo in a file as 8-bit gray; without pixels when it cannot be read.
inline Photo LoadPhoto(const std::filesystem::path& path) {
  Photo photo;
  HNImage hFile = nullptr;
  if (NImageCreateFromFileA(path.string().c_str(), nullptr, &hFile) != N_OK) return photo;
  const nfeatures::ObjectOwner file(hFile);
  HNImage hGray = nullptr;
  if (NImageCreateFromImage(NPF_GRAY8, 0, hFile, &hGray) != N_OK) return photo;
  const nfeatures::ObjectOwner gray(hGray);
  NUInt stride = 0;
  void* first = nullptr;
  NImageGetWidth(hGray, &photo.width);
  NImageGetHeight(hGray, &photo.height);
  NImageGetStride(hGray, &stride);
  NImageGetPixels(hGray, &first);
  photo.pixels.resize(std::size_t{photo.width} * photo.height);
  for (NUInt y = 0; y < photo.height; ++y) {
    std::copy_n(static_cast<const uint8_t*>(first) + std::size_t{y} * stride, photo.width,
                photo.pixels.begin() + std::size_t{y} * photo.width);
  }
  return photo;
}

// A width x height gray image whose pixel (x, y) is level(x, y).
template <typename Level>
nfeatures::ObjectOwner DrawFrame(NUInt width, NUInt height, Level level) {
  HNImage hImage = nullptr;
  if (NImageCreate(NPF_GRAY8, width, height, 0, 0, 0, &hImage) != N_OK) return nullptr;
  NUInt stride = 0;
  void* first = nullptr;
  NImageGetStride(hImage, &stride);
  NImageGetPixels(hImage, &first);
  for (NUInt y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(first) + std::size_t{y} * stride;
    for (NUInt x = 0; x < width; ++x) row[x] = level(x, y);
  }
  return nfeatures::ObjectOwner(hImage);
}

// A 400 x 320 frame: the face photo, moved by (dx, dy) from where it sits,
// over a still, softly textured background.
inline nfeatures::ObjectOwner FaceOnScene(const Photo& face, int dx, int dy) {
  const long left = 116 + dx, top = 64 + dy;
  return DrawFrame(400, 320, [&](NUInt x, NUInt y) {
    const long fx = static_cast<long>(x) - left, fy = static_cast<long>(y) - top;
    if (fx >= 0 && fy >= 0 && fx < static_cast<long>(face.width) &&
        fy < static_cast<long>(face.height)) {
      return face.At(fx, fy);
    }
    return static_cast<uint8_t>(110 + 40 * std::sin(x / 23.0) * std::cos(y / 31.0));
  });
}

// The lit-face photos of one person: the archive of the shared data and the
// members, one per frame, named by the light's azimuth and elevation.
inline constexpr char kLitFacesArchive[] = "faces/croppedyale.tar";
inline constexpr const char* kLitFaces[kLiveFrameCount] = {
    "A+000E+00", "A+020E+10", "A-020E+10", "A+010E-20", "A-010E-20", "A+025E+00",
    "A-025E+00", "A+000E+20", "A+015E+20", "A-015E+20", "A+020E-10", "A-020E-10"};

inline std::string LitFaceMember(const char* light) {
  return std::string("croppedyale/yaleB01/yaleB01_P00") + light + ".png";
}

// The lit-face photos taken out of the archive into folder, in frame order;
// empty when the archive cannot be read.
inline std::vector<Photo> UnpackLitFaces(const std::filesystem::path& archive,
                                         const std::filesystem::path& folder) {
  std::string command = "tar -xf '" + archive.string() + "' -C '" + folder.string() + "'";
  for (const char* light : kLitFaces) command += " '" + LitFaceMember(light) + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::vector<Photo> photos;
  for (const char* light : kLitFaces) {
    photos.push_back(LoadPhoto(folder / LitFaceMember(light)));
    if (photos.back().pixels.empty()) return {};
  }
  return photos;
}

// The liveness threshold that tells these frames apart. Light alone changes a
// face's templates less than a face that turns and changes expression: the
// live frames score about 43 to 51 against the extractor's default threshold
// of 50, depending on the detector's boxes, and a photo held still scores 0.
// This threshold lies between the two.
inline constexpr double kLiveFramesLivenessThreshold = 30.0;

// A live face: each photo moved by a few pixels either way.
inline std::vector<nfeatures::ObjectOwner> LiveFrames(const std::vector<Photo>& photos) {
  constexpr int kShifts[kLiveFrameCount][2] = {{0, 0},  {4, 2},   {-4, 1}, {6, -2},
                                               {-2, 3}, {3, -3},  {-5, 0}, {1, 4},
                                               {5, -1}, {-3, -4}, {2, 2},  {-6, 1}};
  std::vector<nfeatures::ObjectOwner> frames;
  for (int i = 0; i < kLiveFrameCount; ++i)
    frames.push_back(FaceOnScene(photos[i], kShifts[i][0], kShifts[i][1]));
  return frames;
}

// A photo held still before the camera: the first photo in every frame.
inline std::vector<nfeatures::ObjectOwner> StillFrames(const std::vector<Photo>& photos) {
  std::vector<nfeatures::ObjectOwner> frames;
  for (int i = 0; i < kLiveFrameCount; ++i) frames.push_back(FaceOnScene(photos[0], 0, 0));
  return frames;
}

}  // namespace facetest
