#include "finger/ridgecounts/RidgeErasure.h"

namespace nfe {

namespace {

// A trace never runs longer than the crossing buffers of the count hold.
constexpr NInt kMaxSteps = 510;

// The four 4-neighbours of a bifurcation, held as background during the
// first trace's second step so that it keeps to the branch it took.
class FourNeighbourGuard {
 public:
  void Raise(const RowImage& image, NInt x, NInt y) {
    for (NInt k = 0; k < 4; ++k) {
      pixels_[k] = &PixelAt(image, x + kStepOrder[k].dx, y + kStepOrder[k].dy);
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

// Erases (x, y), the trace's pixel number steps, and moves to the next
// pixel; false where the trace ends.
bool EraseAndStep(const RowImage& image, NInt& x, NInt& y, NInt steps, NInt tracesLeft, const PixelBox& box,
                  PixelTrail& trail) {
  if (!box.StrictlyContains(x, y)) {
    if (IsRidge(PixelAt(image, x, y))) trail.Erase(image, x, y);
    return false;
  }
  // Erasing the pixel leaves its neighbours' pattern as it was.
  const NUInt pattern = PatternAt(image, x, y);
  const NInt crossing = kCrossingNumbers[pattern];
  trail.Erase(image, x, y);
  const bool goOn = crossing == 1 || (crossing >= 2 && crossing <= tracesLeft && steps < tracesLeft);
  return goOn && StepByPattern(pattern, x, y);
}

// The guard only concerns the first two steps; the rest is a loop of
// nothing but steps.
void EraseOneWay(const RowImage& image, NInt x0, NInt y0, NInt tracesLeft, bool guardFirstSteps, const PixelBox& box,
                 PixelTrail& trail) {
  NInt x = x0;
  NInt y = y0;
  if (!EraseAndStep(image, x, y, 0, tracesLeft, box, trail)) return;
  FourNeighbourGuard guard;
  if (guardFirstSteps) guard.Raise(image, x0, y0);
  const NByte* firstStep = &PixelAt(image, x, y);
  const bool more = EraseAndStep(image, x, y, 1, tracesLeft, box, trail);
  guard.Lower(firstStep);
  if (!more) return;
  for (NInt steps = 2; steps < kMaxSteps && EraseAndStep(image, x, y, steps, tracesLeft, box, trail); ++steps) {
  }
}

}  // namespace

void NfeEraseRidge(const RowImage& image, NInt x, NInt y, NInt directions, const PixelBox& box, PixelTrail& trail) {
  if (!box.Contains(x, y)) return;
  for (NInt trace = 0; trace < directions; ++trace)
    EraseOneWay(image, x, y, directions - trace, directions == 3 && trace == 0, box, trail);
}

}  // namespace nfe
