// Frames of a SensorHub camera as owned images, and what a person needs to
// see of them: the camera list with its formats, and a frame as a PNG file.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Camera.h"
#include "NImage.h"

namespace cameraroad {

struct ObjectFree {
  void operator()(HNObject object) const { NObjectFree(object); }
};
// An image (or any core object) freed with the owner.
using Owned = std::unique_ptr<std::remove_pointer_t<HNObject>, ObjectFree>;

// Every camera of the manager: its identifier, its formats and the current
// one. The manager must be initialised.
NResult ListCameras(std::ostream& out);

// `count` frames of a capturing camera, in the order they came.
NResult GrabFrames(HCamera camera, int count, std::vector<Owned>& frames);

NResult SavePng(HNImage image, const std::string& path);

}  // namespace cameraroad
