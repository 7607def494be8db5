// The three quality bars of the capture pages: their controls, frame
// bitmaps and bands. The band limits are the controller's enrolment gate
// (first value at least 50, second from 50 to 75), so a bar is green
// exactly when its value lets enrolment start.
#pragma once

#include <span>
#include <vector>

#include "controls/capture/CProgressBarEx.h"

namespace zandrel {

struct QualityBar {
  int controlId;
  UINT frameBitmap;
  std::vector<ProgressBand> bands;
};

// Bars 1044, 1045 and 1046, in the order of the record's quality values.
std::span<const QualityBar> CaptureQualityBars();

}  // namespace zandrel
