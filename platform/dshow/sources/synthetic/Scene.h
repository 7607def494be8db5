// What a synthetic camera shows: drawn once per format at Run, then each
// frame made from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sources/synthetic/Canvas.h"
#include "sources/synthetic/CameraFile.h"

namespace platform::dshow::sources::synthetic {

class SceneRenderer {
 public:
  virtual ~SceneRenderer() = default;
  // Draws frame `index` into `canvas`, which has the frame's size.
  virtual void Draw(std::uint64_t index, Canvas& canvas) = 0;
};

// The pattern scene; never fails.
std::unique_ptr<SceneRenderer> MakePatternScene(std::int64_t width, std::int64_t height);
// The photos of the folder in name order; nullptr with `error` when none
// can be read.
std::unique_ptr<SceneRenderer> MakePhotoScene(const Scene& scene, std::int64_t width,
                                              std::int64_t height, std::string& error);

}  // namespace platform::dshow::sources::synthetic
