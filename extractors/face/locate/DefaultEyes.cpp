// The default eyes: fixed proportions of the face box, turned with it. The
// arithmetic is in float, as the positions that templates were made with.
#include <cmath>
#include <numbers>

#include "face/locate/EyeLocation.h"
#include "face/locate/PositionRounding.h"

namespace {

// The box centre plus the offset (dx, dy) turned by the angle whose cosine
// and sine are c and s.
NlePoint TurnedOffset(float cx, float cy, float dx, float dy, float c, float s) {
  return {nle::RoundHalfAway(cx + dx * c - dy * s), nle::RoundHalfAway(cy + dx * s + dy * c)};
}

}  // namespace

void NleDefaultEyes(const NleFace* pFace, NShort roll, NlePoint* pFirst, NlePoint* pSecond) {
  const auto a = static_cast<float>(roll * std::numbers::pi / 180.0);
  const float c = std::cos(a), s = std::sin(a);
  const auto width = static_cast<float>(pFace->Width);
  const auto height = static_cast<float>(pFace->Height);
  const float cx = static_cast<float>(pFace->X) + width / 2;
  const float cy = static_cast<float>(pFace->Y) + height / 2;
  *pFirst = TurnedOffset(cx, cy, -width / 4, -height / 4, c, s);
  *pSecond = TurnedOffset(cx, cy, width / 4, -height / 4, c, s);
}
