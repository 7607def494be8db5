// The rich edit control (class RICHEDIT_CLASSW): shows the text of an RTF
// stream (EM_STREAMIN with SF_RTF) as wrapped paragraphs in the stream's
// fonts, sizes and weights (plain text set as the window text in the
// window's font), keeps the OLE callback its owner hands it (EM_SETOLECALLBACK) for
// as long as it lives, and takes EM_SETREADONLY. Its text is also the
// window text. It draws no border. Text taller than the control scrolls:
// by the wheel, by WM_VSCROLL, and, with WS_VSCROLL, by a bar it draws at
// its right edge (arrows, page areas and a thumb to drag); EM_GETSCROLLPOS
// tells the position.
#pragma once

#include "platform/WinUser.h"

namespace platform::user32::richedit {

// The class's window extra bytes: one slot for the control's state.
inline constexpr int kRichEditExtraBytes = sizeof(LONG_PTR);

LRESULT RichEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user32::richedit
