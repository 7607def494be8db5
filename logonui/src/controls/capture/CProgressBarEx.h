// A vertical level bar over a frame bitmap, divided into value bands: the
// filled column takes the colour of the band that holds the value.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/Button.h"
#include "platform/mfc/GdiObjects.h"

namespace zandrel {

struct ProgressBand {
  int minValue;
  // Inclusive.
  int maxValue;
  COLORREF colour;
  // Client pixels; the areas stop short of the frame's tick rows.
  RECT area;
};

class CProgressBarEx : public CStatic {
 public:
  // The frame bitmap from the module's resources, the bands and a brush for
  // each; the value starts at 0.
  void SetBands(UINT bitmapId, std::vector<ProgressBand> bands);
  // Not clamped: below every band leaves the bar white, above the top band
  // fills it all.
  void SetValue(int value);
  int Value() const { return value_; }

 protected:
  void OnPaint();

 private:
  using SharedBrush = std::shared_ptr<HBRUSH__>;

  CBitmap frame_;
  std::vector<ProgressBand> bands_;
  int value_ = 0;
  std::vector<SharedBrush> bandBrushes_;
  SharedBrush background_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
