#include "controls/common/Shapes.h"

#include <cmath>

#include "controls/common/SystemBrush.h"

namespace platform::user32::controls {

void FillDisc(HDC context, POINT corner, int diameter, int colour) {
  const HBRUSH brush = SystemBrush(colour);
  const double radius = diameter / 2.0;
  for (int row = 0; row < diameter; ++row) {
    // The half width at the middle of the row, so the disc is symmetric.
    const double fromCentre = row + 0.5 - radius;
    const int half =
        static_cast<int>(std::lround(std::sqrt(radius * radius - fromCentre * fromCentre)));
    const int middle = corner.x + diameter / 2;
    const RECT span{middle - half, corner.y + row, middle + half + diameter % 2,
                    corner.y + row + 1};
    FillRect(context, &span, brush);
  }
}

}  // namespace platform::user32::controls
