// Validation scenes: a labelled face crop enlarged, changed in contrast,
// rolled, and laid over a photograph without faces, with its eyes carried
// along into scene coordinates.
#pragma once

#include "FaceBox.h"
#include "cascade-trainer/FaceCrops.h"
#include "cascade-trainer/GrayImage.h"

namespace cascadeeval {

struct SceneSettings {
  int width = 320;
  int height = 280;
  // Enlargement of the crop in the scene.
  double scale = 2.0;
  // The face's contrast around its mean.
  double contrast = 1.0;
  // Degrees, clockwise as displayed.
  double rollDegrees = 0;
};

struct Scene {
  cascadetrain::GrayImage image;
  EyePair eyes;
};

// The face crop centred at (centreX, centreY) of the scene; background is
// any photograph, stretched to the scene.
Scene MakeScene(const cascadetrain::GrayImage& crop, const cascadetrain::LabelledFace& face,
                const cascadetrain::GrayImage& background, const SceneSettings& settings,
                Point centre);

// A photograph stretched to width x height.
cascadetrain::GrayImage Resample(const cascadetrain::GrayImage& source, int width, int height);

}  // namespace cascadeeval
