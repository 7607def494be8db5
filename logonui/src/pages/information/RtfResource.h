// Help texts: the "RTF" resources of the module whose resources the thread
// works with, streamed into a rich edit.
#pragma once

#include "platform/mfc/RichEditCtrl.h"

namespace zandrel {

// Replaces the control's text with the RTF resource `number`; a missing
// resource leaves the control empty, and RTF the control cannot read shows
// as much as it could read.
void StreamRtfResource(CRichEditCtrl& control, int number);

}  // namespace zandrel
