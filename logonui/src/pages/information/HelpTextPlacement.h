// Where the help pages show their RTF text: a rich edit put in the place of
// the template's place holder.
#pragma once

#include "pages/information/COleRichEditCtrl.h"

namespace zandrel {

// The rich edit's control id.
inline constexpr UINT kHelpTextId = 4677;

// Destroys the place holder 1051 of `page` and creates `text` in its
// rectangle, read-only and scrolling down; FALSE when the template has no
// place holder or the control cannot be made.
BOOL PlaceHelpText(CWnd& page, COleRichEditCtrl& text);

}  // namespace zandrel
