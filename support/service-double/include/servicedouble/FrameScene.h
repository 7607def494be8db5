// What the face mode's camera sees: 640 x 480 gray frames of a softly
// textured background, empty for the first frames of a capture, then with
// the photo of the person in front of the camera, enlarged to most of the
// frame's height and drifting a few pixels from frame to frame as a person
// holding still does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "libraryfaces/LibraryFaces.h"

namespace servicedouble {

// A gray image of the library the size of a frame, made once and drawn into
// again and again.
struct SceneImage {
  faceroad::OwnedObject image;
  std::uint8_t* pixels = nullptr;
  std::size_t stride = 0;
};

class FrameScene {
 public:
  static constexpr std::int32_t kWidth = 640;
  static constexpr std::int32_t kHeight = 480;

  explicit FrameScene(std::uint32_t emptyFrames);

  // Throws std::runtime_error when the image library cannot make it.
  static SceneImage MakeImage();

  // The person from now on: the photo resampled to 70% of the frame's
  // height (at most 85% of its width).
  void Present(const faceroad::GrayPixels& photo);

  // Frame number `frame` of a capture into `pixels` (kHeight rows of
  // `stride` bytes); allocates nothing.
  void Draw(std::uint64_t frame, std::uint8_t* pixels, std::size_t stride) const;
  // The person at rest, as enrolment photographs them.
  void DrawAtRest(std::uint8_t* pixels, std::size_t stride) const;

 private:
  void DrawBackground(std::uint8_t* pixels, std::size_t stride) const;
  // Nothing without a person.
  void DrawPerson(std::int32_t dx, std::int32_t dy, std::uint8_t* pixels,
                  std::size_t stride) const;

  std::uint32_t emptyFrames_;
  std::vector<std::uint8_t> background_;
  faceroad::GrayPixels person_;
};

}  // namespace servicedouble
