// Lines of a DIB in the caller's memory to and from a bitmap's pixels. The
// DIB and the bitmap share their top-left corner; the caller's memory holds
// the lines start to start + lines - 1, counted from the DIB's first stored
// row. Both return the number of lines that met a row of the bitmap.
#pragma once

#include "bitmaps/DibInfo.h"

namespace platform::gdi {

LONG ReadDibLines(const DibDescription& dib, const void* bits, UINT start, UINT lines,
                  Surface& bitmap);
LONG WriteDibLines(const DibDescription& dib, void* bits, UINT start, UINT lines,
                   const Surface& bitmap);

}  // namespace platform::gdi
