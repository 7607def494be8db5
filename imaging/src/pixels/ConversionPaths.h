// The row paths of the conversion engine, chosen at set-up.
#pragma once

#include "pixels/PixelConversion.h"

namespace nraster {

// Pointers to the first sample of each channel of a row whose planes are
// given: the planes themselves for a planar side (step 1), else offsets into
// plane 0 (step = channel count). Fills one entry per channel of an array of
// kMaxPlaneCount, left uninitialised by the callers because this runs for
// every row. Returns the step.
NSizeType ChannelPointers(const NPixelConversionSide& side, NByte* const* planes, NByte** channels);

// Same samples on both sides: whole rows, or samples moved between planar and
// interleaved layouts.
NResult CopyRow(const NPixelConversion& conversion);

// Source row to the normalised double rows (through the palette or the unpack
// kernel), then to the destination (indices or the pack kernel).
NResult ConvertRowThroughDoubles(NPixelConversion& conversion);

}  // namespace nraster
