// Row unpack and pack kernels of the conversion engine: one row of samples of
// any non-indexed layout to and from five rows of normalised doubles (gray,
// red, green, blue, alpha), 0 at a channel's minimum and 1 at its maximum.
#pragma once

#include "NDefs.h"

// Reads count pixels through one pointer per channel (gray, or red, green,
// blue; then the extra channel), consecutive samples of a channel `step`
// samples apart. Gray sources fill red, green and blue with gray; RGB sources
// give gray = (299 R + 587 G + 114 B) / 1000. Alpha is 1 without an extra
// channel. targetExtraChannel, the extra channel kind the values are headed
// for (-1 for none), decides whether colour is multiplied or divided by alpha.
NResult NPixelRowUnpack(const NByte* const* channels, NSizeType step, NUInt colorSpace,
                        NUInt extraChannel, NUInt sampleType, NUInt bitsPerSample,
                        const void* minValue, const void* maxValue, NSizeType count,
                        double* grayRow, double* redRow, double* greenRow, double* blueRow,
                        double* alphaRow, NInt targetExtraChannel);

// Writes count pixels: gray destinations take grayRow, RGB ones red, green and
// blue, and an extra channel takes alphaRow; integer samples round half up.
NResult NPixelRowPack(const double* grayRow, const double* redRow, const double* greenRow,
                      const double* blueRow, const double* alphaRow, NSizeType count,
                      NByte* const* channels, NSizeType step, NUInt colorSpace, NUInt extraChannel,
                      NUInt sampleType, NUInt bitsPerSample, const void* minValue,
                      const void* maxValue);
