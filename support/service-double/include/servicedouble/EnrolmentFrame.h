// The gray frames of the face mode, and what it enrols from: a photo as the
// face camera frames its person at rest (facecamera::Framing), fitted into
// the camera's share of the frame, in its middle, on a plain ground.
#pragma once

#include <cstddef>
#include <cstdint>

#include "libraryfaces/LibraryFaces.h"

namespace servicedouble {

// An 8-bit gray image of the library, made once and drawn or converted
// into again and again.
struct GrayFrame {
  faceroad::OwnedObject image;
  std::uint8_t* pixels = nullptr;
  std::size_t stride = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Throws std::runtime_error when the image library cannot make it.
GrayFrame MakeGrayFrame(std::int32_t width, std::int32_t height);

// A frame of the face camera's size with the photo's person at rest, as
// enrolment photographs them. Throws std::runtime_error as MakeGrayFrame.
GrayFrame PhotoAtRest(const faceroad::GrayPixels& photo);

}  // namespace servicedouble
