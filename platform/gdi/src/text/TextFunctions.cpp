// Fonts, their metrics and TextOutW.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "exports/Guarded.h"
#include "objects/PixelsHeld.h"
#include "platform/FaultSeams.h"
#include "platform/GdiDrawing.h"
#include "text/FontFiles.h"
#include "text/TextPainter.h"

namespace gdi = platform::gdi;
using platform::gdi::Font;

namespace {

constexpr LONG kDotsPerInch = 96;

// The context's font; NULL with ERROR_INVALID_HANDLE for a handle that is no
// context.
std::shared_ptr<Font> SelectedFont(HDC dc) {
  // The context is found first and its state read under the selection mutex. The returned shared
  // pointer is a copy, so the font outlives the lock and stays alive for the caller even if
  // another font is selected meanwhile.
  const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return nullptr;
  std::lock_guard lock(gdi::SelectionMutex());
  return context->State().font;
}

// A count of 0 gives an empty view without using the pointer, which the callers let be null in
// that case. They refuse negative counts beforehand.
std::wstring_view TextOf(LPCWSTR text, int count) {
  return count > 0 ? std::wstring_view(text, static_cast<std::size_t>(count)) : std::wstring_view();
}

}  // namespace

namespace platform::gdi {

std::shared_ptr<Font> StockFont() {
  // The static initialiser runs once, even when several threads ask first at the same time. The
  // shared pointer is allocated and never deleted, so the font is not torn down with the other
  // statics at exit.
  static const std::shared_ptr<Font>* const font = [] {
    LOGFONTW description = {};
    description.lfHeight = 12;
    description.lfWeight = FW_NORMAL;
    auto* stock = new std::shared_ptr<Font>(std::make_shared<Font>(description, NewBuiltinFace()));
    RegisterStockObject(*stock);
    return stock;
  }();
  return *font;
}

}  // namespace platform::gdi

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  return gdi::Guarded<HFONT>(nullptr, [&]() -> HFONT {
    // The face name must hold its terminator within the array; otherwise code reading it as a
    // string would run past the end.
    if (description == nullptr ||
        std::find(std::begin(description->lfFaceName), std::end(description->lfFaceName), 0) ==
            std::end(description->lfFaceName)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // Tested after the argument check, so a bad description reports ERROR_INVALID_PARAMETER even
    // when this seam is set to fail.
    if (platform::FaultSeamHit(platform::FaultSeam::kGdiFontCreation)) {
      SetLastError(platform::LastFaultSeamError());
      return nullptr;
    }
    // The face is opened here, at creation, so selecting or measuring the font later does not have
    // to look for its file.
    return gdi::Register<HFONT>(std::make_shared<Font>(*description, gdi::OpenFace(*description)));
  });
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  // The values follow the member order of LOGFONTW. The three flags are compared with 0 before
  // they are narrowed: an italic of 256 becomes 1, where a plain cast to BYTE would give 0. The
  // other narrowed values keep their low eight bits.
  LOGFONTW description = {height,
                          width,
                          escapement,
                          orientation,
                          weight,
                          static_cast<BYTE>(italic != 0),
                          static_cast<BYTE>(underline != 0),
                          static_cast<BYTE>(strikeOut != 0),
                          static_cast<BYTE>(charSet),
                          static_cast<BYTE>(outPrecision),
                          static_cast<BYTE>(clipPrecision),
                          static_cast<BYTE>(quality),
                          static_cast<BYTE>(pitchAndFamily),
                          {}};
  // A null name leaves lfFaceName all zeros, the same as an empty name.
  if (faceName != nullptr) {
    std::size_t length = 0;
    while (length < LF_FACESIZE && faceName[length] != 0) ++length;
    // LF_FACESIZE characters without a terminator leave no room for one, so the longest accepted
    // name is LF_FACESIZE - 1 characters. The loop checks the length first and reads no further
    // than that many elements.
    if (length == LF_FACESIZE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // The terminator is not copied; the zeros from the initialiser above end the name.
    std::copy(faceName, faceName + length, description.lfFaceName);
  }
  return CreateFontIndirectW(&description);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    // Null text is accepted with a count of 0, which measures as width 0 and the full cell height.
    if (size == nullptr || count < 0 || (text == nullptr && count > 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const std::shared_ptr<Font> font = SelectedFont(dc);
    if (font == nullptr) return FALSE;
    Font::Glyphs glyphs(*font);
    // Tabs are not expanded, here or in TextOutW, so a tab adds nothing to the width and the
    // measured extent matches what is drawn.
    gdi::TextPainter painter(*glyphs, false);
    *size = {painter.Width(TextOf(text, count)), painter.CellHeight()};
    return TRUE;
  });
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  if (metrics == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::shared_ptr<Font> font = SelectedFont(dc);
  if (font == nullptr) return FALSE;
  // The sizes below come from the face that was really opened, which may be a fallback; weight,
  // style flags, pitch and character set repeat what the caller asked for.
  const LOGFONTW& asked = font->Describe();
  Font::Glyphs glyphs(*font);
  const gdi::FaceMetrics& face = glyphs->Metrics();
  *metrics = {};
  // The same sum as TextPainter::CellHeight, so this height agrees with the one
  // GetTextExtentPoint32W returns.
  metrics->tmHeight = face.ascent + face.descent;
  metrics->tmAscent = face.ascent;
  metrics->tmDescent = face.descent;
  metrics->tmInternalLeading = face.internalLeading;
  metrics->tmAveCharWidth = face.averageWidth;
  metrics->tmMaxCharWidth = face.maxWidth;
  // FW_DONTCARE is no real weight, so it is reported as FW_NORMAL.
  metrics->tmWeight = asked.lfWeight != FW_DONTCARE ? asked.lfWeight : FW_NORMAL;
  metrics->tmDigitizedAspectX = kDotsPerInch;
  metrics->tmDigitizedAspectY = kDotsPerInch;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFFFC;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = asked.lfItalic;
  metrics->tmUnderlined = asked.lfUnderline;
  metrics->tmStruckOut = asked.lfStrikeOut;
  metrics->tmPitchAndFamily = asked.lfPitchAndFamily;
  metrics->tmCharSet = asked.lfCharSet;
  return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  return gdi::Guarded<BOOL>(FALSE, [&]() -> BOOL {
    if (count < 0 || (text == nullptr && count > 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const std::optional<gdi::DrawTarget> target = gdi::TargetOf(dc);
    if (!target) return FALSE;
    const gdi::PixelsHeld held(*target->bitmap);
    Font::Glyphs glyphs(*target->state.font);
    gdi::TextPainter painter(*glyphs, false);
    // The point is the top left of the first cell, not the baseline. With kUnlimited as the limit,
    // only the target's clip cuts the text.
    painter.Draw(*target, TextOf(text, count), target->X(x), target->Y(y), gdi::kUnlimited, {},
                 target->state.backgroundMode == OPAQUE);
    return TRUE;
  });
}
