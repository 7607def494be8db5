// The record of a failed system call with a text of the caller's own, for
// failures whose default text leaves out what the caller knows (the path of
// a file that is not there). NErrorSetWin32W is this with the code's
// default text.
#pragma once

#include "NErrors.h"

namespace nbase {

// As NErrorSetWin32W, with message as the record's text (NULL: the code's
// default text).
void SetWin32Record(NResult code, NUInt win32Error, const NWChar* message,
                    const NWChar* fileName, const NAChar* functionName);

}  // namespace nbase
