/*
 * Draws a level bar by copying a frame bitmap and then filling each band's area, white first and
 * colour over it up to the value. SetBands prepares the bitmap and brushes that OnPaint uses;
 * SetValue only stores a number and requests a repaint.
 */
#include "controls/capture/CProgressBarEx.h"

#include "controller/GdiHolders.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CProgressBarEx, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CProgressBarEx::SetBands(UINT bitmapId, std::vector<ProgressBand> bands) {
  frame_.DeleteObject();
  frame_.LoadBitmap(bitmapId);
  bands_ = std::move(bands);
  background_ = ShareGdiObject(::CreateSolidBrush(RGB(255, 255, 255)));
  bandBrushes_.clear();
  // bandBrushes_ runs parallel to bands_, and OnPaint uses one index for both.
  for (const ProgressBand& band : bands_) {
    bandBrushes_.push_back(ShareGdiObject(::CreateSolidBrush(band.colour)));
  }
  value_ = 0;
  InvalidateRect(nullptr, FALSE);
}

void CProgressBarEx::SetValue(int value) {
  value_ = value;
  InvalidateRect(nullptr, FALSE);
}

void CProgressBarEx::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  const HDC frameDc = ::CreateCompatibleDC(dc);
  const HGDIOBJ previous = ::SelectObject(frameDc, frame_.m_hObject);
  ::BitBlt(dc, 0, 0, client.right, client.bottom, frameDc, 0, 0, SRCCOPY);
  ::SelectObject(frameDc, previous);
  ::DeleteDC(frameDc);
  // From the top band down: the highest band the value reaches gives the
  // colour of the whole column below it.
  HBRUSH chosen = nullptr;
  // Relies on bands_ being ordered from lowest to highest values.
  for (std::size_t i = bands_.size(); i-- > 0;) {
    const ProgressBand& band = bands_[i];
    ::FillRect(dc, &band.area, background_.get());
    // A band above the value keeps just its white background.
    if (value_ < band.minValue) continue;
    if (chosen == nullptr) chosen = bandBrushes_[i].get();
    RECT filled = band.area;
    if (value_ < band.maxValue) {
      // 64 bits: a value far below the band's top must not overflow.
      const long long steps = static_cast<long long>(value_) - band.minValue + 1;
      // For a band 0 to 9 that is 100 pixels high, value 4 gives 5 steps and fills 5 * 100 / 10 =
      // 50 pixels from the bottom. The + 1 makes the band's lowest value show a step.
      filled.top = static_cast<LONG>(
          filled.bottom - steps * (filled.bottom - filled.top) / (band.maxValue - band.minValue + 1));
    }
    ::FillRect(dc, &filled, chosen);
  }
}

}  // namespace zandrel
