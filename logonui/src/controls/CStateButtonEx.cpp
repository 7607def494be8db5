/*
 * Paints a check box or radio button as a state image plus a caption, over background pixels its
 * parent supplies. WM_PAINT and owner-draw requests both lead to DrawStateButton, which has the
 * parent paint into the context first, then takes image, colour and layout from the button's state
 * and style_. While no style is set, painting and erasing fall back to Default and DrawItem draws
 * nothing, so DrawStateButton may dereference style_ unchecked.
 */
#include "controls/CStateButtonEx.h"

#include "controls/StyledDrawing.h"
#include "controls/TransparencyMessages.h"

namespace zandrel {
namespace {

// textFormat's bits that also place the image.
constexpr int kImageCentreX = 0x1;
constexpr int kImageRight = 0x2;
constexpr int kImageCentreY = 0x4;
constexpr int kImageBottom = 0x8;
// textLayout's bits that place the caption relative to the image.
constexpr int kCaptionAboveOrBelow = 0x1;
constexpr int kCaptionLeft = 0x2;
constexpr int kCaptionAbove = 0x8;

}  // namespace

BEGIN_MESSAGE_MAP(CStateButtonEx, CButton)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_ENABLE, OnEnable)
END_MESSAGE_MAP()

void CStateButtonEx::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  transparency_.Attach(m_hWnd);
}

void CStateButtonEx::OnPaint() {
  if (!style_) {
    Default();
    return;
  }
  CPaintDC dc(this);
  DrawStateButton(dc);
}

void CStateButtonEx::DrawItem(LPDRAWITEMSTRUCT item) {
  if (style_) DrawStateButton(item->hDC);
}

// TRUE tells Windows the background is dealt with; DrawStateButton gets it from the parent at
// paint time.
BOOL CStateButtonEx::OnEraseBkgnd(CDC*) { return style_ ? TRUE : static_cast<BOOL>(Default()); }

// Hidden across the change so that the dialog repaints the skin behind the
// button before the button draws its new state over it.
LRESULT CStateButtonEx::OnEnable(WPARAM, LPARAM) {
  // A hidden button must skip the hide and show pair, since SW_SHOW would make it appear.
  if (!IsWindowVisible()) return Default();
  ShowWindow(SW_HIDE);
  const LRESULT result = Default();
  ShowWindow(SW_SHOW);
  return result;
}

void CStateButtonEx::DrawStateButton(HDC dc) {
  ::SendMessageW(::GetParent(m_hWnd), kPaintBackgroundMessage, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(m_hWnd));
  if (!IsWindowVisible()) return;
  const StateButtonStyleStruct& style = *style_;
  const UINT state = GetState();
  // The indeterminate state has no image of its own and shares the checked ones.
  const bool checked = (state & (BST_CHECKED | BST_INDETERMINATE)) != 0;
  const bool enabled = IsWindowEnabled() != FALSE;
  const HBITMAP image = enabled ? (checked ? style.checkedImage : style.uncheckedImage).Get()
                                : (checked ? style.checkedDisabledImage
                                           : style.uncheckedDisabledImage).Get();
  // Disabled is tested first, so a disabled button that still has the focus is not highlighted.
  const COLORREF color = !enabled                                      ? style.disabledTextColor
                         : (state & (BST_FOCUS | BST_PUSHED)) != 0 ? style.highlightTextColor
                                                                    : style.textColor;
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  const SIZE size = BitmapSize(image);
  // The placing bits have the values of DT_CENTER, DT_RIGHT, DT_VCENTER and DT_BOTTOM, so one
  // format aligns both the image and the caption.
  const int format = style.textFormat;
  // Right wins over centre when both bits are set. In a client 100 wide, a 16-pixel image lands at
  // 84 when right-aligned and at 50 - 8 = 42 when centred.
  const int x = (format & kImageRight)     ? width - size.cx
                : (format & kImageCentreX) ? width / 2 - size.cx / 2
                                           : 0;
  const int y = (format & kImageBottom)    ? height - size.cy
                : (format & kImageCentreY) ? height / 2 - size.cy / 2
                                           : 0;
  DrawKeyedImage(dc, image, x, y, size.cx, size.cy, style.imageKeyColor);

  const std::wstring text = GetWindowText();
  if (text.empty()) return;
  RECT caption = client;
  // With the image at x = 84 and both margins 4, a left caption spans 4 to 80.
  if (style.textLayout & kCaptionLeft) {
    caption.left = client.left + style.marginLeft;
    caption.right = x - style.marginRight;
  } else {
    caption.left = x + size.cx + style.marginLeft;
    caption.right = client.right - style.marginRight;
  }
  // Without this bit kCaptionAbove is ignored and the caption gets the full height less its
  // margins.
  if (!(style.textLayout & kCaptionAboveOrBelow)) {
    caption.top = client.top + style.marginTop;
    caption.bottom = client.bottom - style.marginBottom;
  } else if (style.textLayout & kCaptionAbove) {
    caption.top = client.top + style.marginTop;
    caption.bottom = y - style.marginBottom;
  } else {
    caption.top = y + size.cy + style.marginTop;
    caption.bottom = client.bottom - style.marginBottom;
  }
  DrawStyledText(dc, text, caption, static_cast<UINT>(format), style.font.Get(), color);
}

}  // namespace zandrel
