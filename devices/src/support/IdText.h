// Device ids between the interface's BSTRs (platform wide text) and the
// library's UTF-16 text.
#pragma once

#include <string>

#include "NDefs.h"
#include "platform/OleAuto.h"

namespace sensorhub {

// The id as UTF-16; empty for NULL.
std::u16string IdFromBstr(BSTR id);
// A new BSTR, NULL when none can be had.
BSTR BstrFromId(std::u16string_view id);
// Equal when they differ at most in letter case.
bool SameIdIgnoringCase(BSTR first, BSTR second);

}  // namespace sensorhub
