/*
 * Builds a test scene by stretching a background to size and drawing a scaled, rolled face crop
 * over it. The labelled eyes go through the forward transform and the pixels through its inverse,
 * so the two must stay in step for the eyes to match the picture.
 */
#include "Scenes.h"

#include <algorithm>
#include <cmath>

namespace cascadeeval {

using cascadetrain::GrayImage;

GrayImage Resample(const GrayImage& source, int width, int height) {
  // Enlarging even one side takes the bilinear path below.
  if (width <= source.width && height <= source.height) {
    return cascadetrain::ShrinkByArea(source, width, height);
  }
  GrayImage result{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double value = 0;
      // Maps pixel centres to pixel centres and stops at the last source pixel: from 2 to 4
      // columns, x = 3 falls at 1.25 and is held to 1.
      cascadetrain::SampleBilinear(
          source, std::min((x + 0.5) * source.width / width - 0.5, source.width - 1.0),
          std::min((y + 0.5) * source.height / height - 0.5, source.height - 1.0), value);
      result.pixels[std::size_t(y) * width + x] = static_cast<std::uint8_t>(std::lround(value));
    }
  }
  return result;
}

Scene MakeScene(const GrayImage& crop, const cascadetrain::LabelledFace& face,
                const GrayImage& background, const SceneSettings& settings, Point centre) {
  double mean = 0;
  for (const std::uint8_t p : crop.pixels) mean += p;
  mean /= crop.pixels.size();
  const double angle = settings.rollDegrees * 3.14159265358979323846 / 180;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const Point cropCentre{(crop.width - 1) / 2.0, (crop.height - 1) / 2.0};
  // Scene = centre + scale R (crop - cropCentre), R clockwise on screen.
  auto toScene = [&](double x, double y) {
    const double dx = (x - cropCentre.x) * settings.scale;
    const double dy = (y - cropCentre.y) * settings.scale;
    return Point{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
  };
  Scene scene{Resample(background, settings.width, settings.height),
              {toScene(face.leftX, face.leftY), toScene(face.rightX, face.rightY)}};
  // Walking the scene's pixels and looking each up in the crop leaves no holes when the crop is
  // enlarged or turned.
  for (int y = 0; y < settings.height; ++y) {
    for (int x = 0; x < settings.width; ++x) {
      const double dx = (x - centre.x) / settings.scale;
      const double dy = (y - centre.y) / settings.scale;
      double value = 0;
      if (!cascadetrain::SampleBilinear(crop, cropCentre.x + dx * c + dy * s,
                                        cropCentre.y - dx * s + dy * c, value)) {
        // Outside the crop the background stays.
        continue;
      }
      // With a mean of 100 and a contrast of 2, a value of 200 becomes 300 and is clamped to 255.
      const double level = mean + settings.contrast * (value - mean);
      scene.image.pixels[std::size_t(y) * settings.width + x] =
          static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L));
    }
  }
  return scene;
}

}  // namespace cascadeeval
