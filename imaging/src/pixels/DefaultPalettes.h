// The palettes an indexed image gets when none is given: a gray ramp for gray
// sources, a colour table otherwise. Entries are R, G, B bytes.
#pragma once

#include "NDefs.h"

namespace nraster {

struct DefaultPalette {
  const NByte* entries;  // NULL for an index width without a default palette
  NUInt length;
};

DefaultPalette DefaultPaletteFor(NUInt indexBits, bool grayRamp);

}  // namespace nraster
