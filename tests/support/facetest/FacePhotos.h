// Real face photographs from the shared test data as 8-bit gray rasters:
// loading, enlarging, placing in a larger scene, and the labelled eyes of
// the MTFL crops. Used by the face-road tests and the detection benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NObject.h"
#include "NPixelFormat.h"

namespace facetest {

struct GrayPhoto {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  uint8_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

struct Point {
  double x;
  double y;
};

// A photo and its labelled eye centres, the one at the left of the image
// first; no eyes when it has no labels.
struct LabelledPhoto {
  std::string name;
  GrayPhoto photo;
  std::vector<Point> eyes;
};

// The photo in 8-bit gray; empty when it cannot be read.
inline GrayPhoto LoadGrayPhoto(const std::filesystem::path& path) {
  HNImage source = nullptr, gray = nullptr;
  GrayPhoto photo;
  if (NImageCreateFromFileA(path.c_str(), nullptr, &source) == N_OK &&
      NImageCreateFromImage(NPF_GRAY8, 0, source, &gray) == N_OK) {
    NUInt width = 0, height = 0, stride = 0;
    void* first = nullptr;
    NImageGetWidth(gray, &width);
    NImageGetHeight(gray, &height);
    NImageGetStride(gray, &stride);
    NImageGetPixels(gray, &first);
    photo.width = static_cast<int>(width);
    photo.height = static_cast<int>(height);
    photo.pixels.resize(std::size_t{width} * height);
    for (NUInt y = 0; y < height; ++y) {
      std::copy_n(static_cast<const uint8_t*>(first) + std::size_t{y} * stride, width,
                  photo.pixels.begin() + std::size_t{y} * width);
    }
  }
  NObjectFree(gray);
  NObjectFree(source);
  return photo;
}

// Bilinear enlargement by an integer factor; pixel centres map onto pixel
// centres.
inline GrayPhoto Enlarge(const GrayPhoto& photo, int factor) {
  GrayPhoto large{photo.width * factor, photo.height * factor, {}};
  large.pixels.resize(std::size_t(large.width) * large.height);
  for (int y = 0; y < large.height; ++y) {
    const double sy = std::clamp((y + 0.5) / factor - 0.5, 0.0, photo.height - 1.0);
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, photo.height - 1);
    for (int x = 0; x < large.width; ++x) {
      const double sx = std::clamp((x + 0.5) / factor - 0.5, 0.0, photo.width - 1.0);
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, photo.width - 1);
      const double fx = sx - x0, fy = sy - y0;
      const double top = photo.At(x0, y0) * (1 - fx) + photo.At(x1, y0) * fx;
      const double bottom = photo.At(x0, y1) * (1 - fx) + photo.At(x1, y1) * fx;
      large.pixels[std::size_t(y) * large.width + x] =
          static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
    }
  }
  return large;
}

// The eye position in the enlarged photo of a pixel-centre label.
inline Point EnlargedPoint(Point p, int factor) {
  return {(p.x + 0.5) * factor - 0.5, (p.y + 0.5) * factor - 0.5};
}

// Pastes photo with its top-left corner at (left, top) of scene, cut at the
// scene's right and bottom edges.
inline void PasteInto(GrayPhoto& scene, const GrayPhoto& photo, int left, int top) {
  for (int y = 0; y < photo.height && top + y < scene.height; ++y) {
    std::copy_n(photo.pixels.begin() + std::size_t(y) * photo.width,
                std::min(photo.width, scene.width - left),
                scene.pixels.begin() + std::size_t(top + y) * scene.width + left);
  }
}

// photo pasted at (left, top) of a scene of the given size filled with
// background.
inline GrayPhoto PlaceInScene(const GrayPhoto& photo, int width, int height, int left, int top,
                              uint8_t background = 128) {
  GrayPhoto scene{width, height, std::vector<uint8_t>(std::size_t(width) * height, background)};
  PasteInto(scene, photo, left, top);
  return scene;
}

// The first count MTFL crops of the LFW part with their labelled eyes, from
// the MTFL folder mtfl.
inline std::vector<LabelledPhoto> LoadMtflFaces(const std::filesystem::path& mtfl,
                                                std::size_t count) {
  std::vector<LabelledPhoto> faces;
  std::ifstream labels(mtfl / "landmarks.txt");
  std::string line;
  while (faces.size() < count && std::getline(labels, line)) {
    std::istringstream fields(line);
    std::string name;
    double x[5], y[5];
    fields >> name;
    for (double& v : x) fields >> v;
    for (double& v : y) fields >> v;
    if (!fields || name.rfind("lfw_5590/", 0) != 0) continue;
    LabelledPhoto face{name, LoadGrayPhoto(mtfl / name), {{x[0], y[0]}, {x[1], y[1]}}};
    if (!face.photo.pixels.empty()) faces.push_back(std::move(face));
  }
  return faces;
}

// An image of the library holding the photo's pixels.
inline HNImage MakeImage(const GrayPhoto& photo) {
  HNImage hImage = nullptr;
  NImageCreateFromData(NPF_GRAY8, photo.width, photo.height, 0, 0, 0, photo.width,
                       photo.pixels.data(), &hImage);
  return hImage;
}

}  // namespace facetest
