// The pixels of a test image as the framing stages read them.
#pragma once

#include "extractors/finger/TestImages.h"
#include "finger/framing/FrameBox.h"

namespace fingertest {

inline nfe::SourcePixels SourceOf(const TestImage& image) { return {image.Pixels().data(), image.Width()}; }

}  // namespace fingertest
