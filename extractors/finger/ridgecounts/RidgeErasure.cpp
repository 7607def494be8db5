#include "finger/ridgecounts/RidgeErasure.h"

#include <cstdint>

namespace nfe {

namespace {

// A trace never runs longer than the crossing buffers of the count hold.
constexpr NInt kMaxSteps = 510;

// The steps by pattern as bytes, so that the two coordinates are updated
// apart and the pixel pointer by its own offset.
struct StepBytes {
  signed char dx[256];
  signed char dy[256];
};

constexpr StepBytes MakeStepBytes() {
  StepBytes steps{};
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    steps.dx[pattern] = static_cast<signed char>(kFirstSteps[pattern].dx);
    steps.dy[pattern] = static_cast<signed char>(kFirstSteps[pattern].dy);
  }
  return steps;
}

constexpr StepBytes kStepBytes = MakeStepBytes();

// The four 4-neighbours of a bifurcation, held as background during the
// first trace's second step so that it keeps to the branch it took.
class FourNeighbourGuard {
 public:
  void Raise(const ErasureImage& image, NInt x, NInt y) {
    for (NInt k = 0; k < 4; ++k) {
      pixels_[k] = image.At(x + kStepOrder[k].dx, y + kStepOrder[k].dy);
      saved_[k] = *pixels_[k];
      *pixels_[k] = kBackgroundPixel;
    }
    raised_ = true;
  }

  // The pixel the first step went to stays erased.
  void Lower(const NByte* keepErased) {
    if (!raised_) return;
    for (NInt k = 0; k < 4; ++k) {
      if (pixels_[k] != keepErased) *pixels_[k] = saved_[k];
    }
    raised_ = false;
  }

 private:
  NByte* pixels_[4] = {};
  NByte saved_[4] = {};
  bool raised_ = false;
};

// Where a trace is: its pixel and the pixel's coordinates, for the box and
// the trail.
struct TracePoint {
  NByte* pixel;
  NInt x;
  NInt y;
};

// Erases the trace's pixels from at on, the first of them the trace's
// pixel number steps, while the rules let it go on, but not past step last;
// answers whether the trace went on from step last, at then being where it
// went.
bool EraseSteps(const ErasureImage& image, TracePoint& at, NInt steps, NInt last, NInt tracesLeft,
                const PixelBox& box, PixelTrail& trail) {
  const std::ptrdiff_t stride = image.Stride();
  TracePoint p = at;
  for (;; ++steps) {
    if (!box.StrictlyContains(p.x, p.y)) {
      if (IsRidge(*p.pixel)) trail.Erase(*p.pixel, p.x, p.y);
      return false;
    }
    // Erasing the pixel leaves its neighbours' pattern as it was.
    const NUInt pattern = PatternOfRows(p.pixel - stride - 1, p.pixel - 1, p.pixel + stride - 1, 1);
    const NInt crossing = kCrossingNumbers[pattern];
    trail.Erase(*p.pixel, p.x, p.y);
    // A crossing number of 1 or more means a ridge neighbour to step to.
    if (crossing != 1 && !(crossing >= 2 && crossing <= tracesLeft && steps < tracesLeft)) return false;
    p.pixel += image.StepOffset(pattern);
    p.x += kStepBytes.dx[pattern];
    p.y += kStepBytes.dy[pattern];
    if (steps == last) {
      at = p;
      return true;
    }
  }
}

// The guard only concerns the first two steps; the rest is a loop of
// nothing but steps.
void EraseOneWay(const ErasureImage& image, NInt x0, NInt y0, NInt tracesLeft, bool guardFirstSteps,
                 const PixelBox& box, PixelTrail& trail) {
  TracePoint at{image.At(x0, y0), x0, y0};
  if (!EraseSteps(image, at, 0, 0, tracesLeft, box, trail)) return;
  FourNeighbourGuard guard;
  if (guardFirstSteps) guard.Raise(image, x0, y0);
  const NByte* firstStep = at.pixel;
  const bool more = EraseSteps(image, at, 1, 1, tracesLeft, box, trail);
  guard.Lower(firstStep);
  if (more) EraseSteps(image, at, 2, kMaxSteps - 1, tracesLeft, box, trail);
}

}  // namespace

bool ErasureImage::Bind(const RowImage& image) {
  // Addresses as numbers: rows of separate blocks are not to be subtracted
  // as pointers.
  const auto address = [&](NUInt y) { return reinterpret_cast<std::uintptr_t>(image.Row(y)); };
  origin_ = image.Row(0);
  stride_ = image.height > 1 ? static_cast<std::ptrdiff_t>(address(1) - address(0)) : 0;
  for (NUInt y = 1; y < image.height; ++y) {
    if (address(y) != address(0) + static_cast<std::uintptr_t>(static_cast<std::ptrdiff_t>(y) * stride_))
      return false;
  }
  for (NUInt pattern = 0; pattern < 256; ++pattern)
    stepOffsets_[pattern] = kFirstSteps[pattern].dy * stride_ + kFirstSteps[pattern].dx;
  return true;
}

void NfeEraseRidge(const ErasureImage& image, NInt x, NInt y, NInt directions, const PixelBox& box,
                   PixelTrail& trail) {
  if (!box.Contains(x, y)) return;
  for (NInt trace = 0; trace < directions; ++trace)
    EraseOneWay(image, x, y, directions - trace, directions == 3 && trace == 0, box, trail);
}

}  // namespace nfe
