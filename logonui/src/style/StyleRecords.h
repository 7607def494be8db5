// The seven style records: what a skinned dialog or owner-drawn control
// draws itself with. A record is filled once by the provider and never
// changed; it owns its fonts and bitmaps and frees them with its last holder.
#pragma once

#include <cstdint>

#include "platform/WinDef.h"
#include "style/OwnedGdi.h"
#include "style/ShadowParameters.h"

namespace zandrel {

struct DialogStyleStruct {
  RECT titleRect{};  // where the title is drawn; also the band that drags the window
  StyleFont titleFont;
  std::int32_t titleFormat = 0;
  COLORREF titleColor = 0;
  std::int32_t titleShadowOffset = 0;  // 0: no shadow copy of the title
  COLORREF titleShadowColor = 0;
  StyleBitmap background;
  std::int32_t sizeToBackground = 0;
  ShadowParameters shadow;
  std::int32_t movable = 0;
};

struct EditBoxStyleStruct {
  StyleFont font;
  COLORREF backColor = 0;
  COLORREF textColor = 0;
  COLORREF highlightTextColor = 0;  // focused or hot
  COLORREF disabledTextColor = 0;
};

// The drop-down lists share the edit boxes' layout.
using DropDownListBoxStyleStruct = EditBoxStyleStruct;

struct ListBoxStyleStruct {
  StyleFont font;
  std::int32_t textFormat = 0;
  COLORREF backColor = 0;
  COLORREF textColor = 0;
  COLORREF highlightTextColor = 0;
  COLORREF disabledTextColor = 0;
};

struct StaticBoxStyleStruct {
  std::int32_t textFormat = 0;
  StyleFont font;
  StyleBitmap bitmap;
  COLORREF textColor = 0;
  std::int32_t shadowOffset = 0;  // 0: no shadow copy of the text
  COLORREF shadowColor = 0;
};

struct StateButtonStyleStruct {
  // DrawText flags of the caption; bits 1, 2, 4 and 8 also place the image.
  std::int32_t textFormat = 0;
  StyleFont font;
  COLORREF imageKeyColor = 0;  // drawn as transparent
  COLORREF textColor = 0;
  COLORREF highlightTextColor = 0;  // focused or pushed
  COLORREF disabledTextColor = 0;
  std::int32_t textLayout = 0;  // where the caption lies relative to the image
  std::int32_t marginLeft = 0;
  std::int32_t marginRight = 0;
  std::int32_t marginTop = 0;
  std::int32_t marginBottom = 0;
  StyleBitmap checkedImage;
  StyleBitmap uncheckedImage;
  StyleBitmap checkedDisabledImage;
  StyleBitmap uncheckedDisabledImage;
};

struct CmdButtonStyleStruct {
  std::int32_t textFormat = 0;
  StyleFont font;
  COLORREF backColor = 0;
  COLORREF textColor = 0;
  COLORREF highlightTextColor = 0;  // hot or pressed
  COLORREF disabledTextColor = 0;
  StyleBitmap normalImage;
  StyleBitmap hotImage;
  StyleBitmap pressedImage;
  StyleBitmap disabledImage;
  std::int32_t hotTextOffset = 0;
  std::int32_t pressedTextOffset = 0;
};

}  // namespace zandrel
