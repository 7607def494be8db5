// A parent window whose "skin" is one flat colour: it answers the controls'
// request for the background under them, so that a test can tell the skin
// from what a control draws. Its resources are the English variant's.
#pragma once

#include <memory>

#include "logonui/resources/RegisteredResources.h"
#include "platform/mfc/Wnd.h"
#include "style/StyleProviderGlimra.h"

namespace logonuitest {

inline constexpr COLORREF kSkin = RGB(0, 128, 0);
// The style's palette, for tests that give a control's style its colours and
// read them back off the screen.
inline constexpr COLORREF kStyleWhite = RGB(255, 255, 255);
inline constexpr COLORREF kStyleDarkBlue = RGB(44, 44, 88);
inline constexpr COLORREF kStyleRed = RGB(255, 0, 0);
inline constexpr COLORREF kStyleLightGrey = RGB(210, 210, 210);

class SkinHost : public CWnd {
 public:
  SkinHost(int width, int height);
  ~SkinHost() override;

  zandrel::StyleProviderGlimra& Styles() { return styles_; }
  // A visible child of the window class with the style, at the rectangle.
  HWND AddChild(LPCWSTR className, LPCWSTR text, DWORD style, RECT area, int id);
  // Paints every window and lets pending messages run.
  void Repaint();

  int backgroundRequests = 0;

 protected:
  LRESULT OnPaintBackground(WPARAM dc, LPARAM control);

 private:
  RegisteredResources resources_{Language::kEnglish};
  HINSTANCE previousResources_;
  zandrel::StyleProviderGlimra styles_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace logonuitest
