// The pixel conversion engine: rows of any valid pixel format to rows of any
// other. NPixelConversionCreate describes both sides once and allocates every
// buffer; NPixelConversionRun converts one row per call without allocating;
// NPixelConversionFree releases the record.
#pragma once

#include "NPixelFormat.h"
#include "pixels/FastConverters.h"

namespace nraster {
struct PaletteSearch;
}

// The normalised double rows of the general and index paths.
enum NPixelConversionRow { kGrayRow, kRedRow, kGreenRow, kBlueRow, kAlphaRow, kRowCount };

constexpr int kMaxPlaneCount = 16;

// One side of a conversion, from its pixel-format word and the row width.
struct NPixelConversionSide {
  NUInt colorSpace;
  NUInt extraChannel;
  NUInt channelCount;
  NUInt sampleType;
  NUInt bitsPerSample;
  NUInt indexBits;  // 0 without indices
  NBool isPlanar;
  NBool isIndexed;
  NUInt planeCount;
  NULong rowSize;  // bytes of one row of one plane
  NUInt sampleSize;
  void* minValue;  // the side's own copies
  void* maxValue;
  const void* palette;             // the caller's, not copied
  double* paletteRows[kRowCount];  // only when the palette is unpacked
  NUInt paletteLength;
  NByte* planes[kMaxPlaneCount];  // the row the next run converts
  NLong stride;
  NPixelFormat pixelFormat;
  NBool hasDefaultRange;  // minimum and maximum are the format's defaults
};

struct NPixelConversion {
  NPixelConversionSide dst;
  NPixelConversionSide src;
  NInt* indexRow;  // -1 marks an index outside the source palette
  double* rows[kRowCount];
  NUInt width;
  NBool copyRows;
  NPixelFastConverter fastConverter;
  // The direct integer converter of a common pair of layouts, chosen when no
  // fast converter applies; NULL for any other pair.
  NPixelFastConverter directConverter;
  NBool unpackSrcPalette;
  NBool searchDstPalette;
  // The cells that speed up the search of a long destination palette, or
  // NULL to search every entry.
  nraster::PaletteSearch* paletteSearch;
};

// Minimum and maximum values may be NULL for the defaults. Planes arrays hold
// one row pointer per plane. A stride of 0 converts the same rows on every
// run; a negative one walks bottom-up. With matchPalette set, indexed pixels
// are matched by colour instead of being taken over as indices.
NResult NPixelConversionCreate(NPixelFormat dstPixelFormat, const void* dstMinValue,
                               const void* dstMaxValue, const void* dstPalette,
                               NUInt dstPaletteLength, void* const* dstPlanes, NLong dstStride,
                               NPixelFormat srcPixelFormat, const void* srcMinValue,
                               const void* srcMaxValue, const void* srcPalette,
                               NUInt srcPaletteLength, const void* const* srcPlanes,
                               NLong srcStride, NUInt width, NBool matchPalette,
                               NPixelConversion** pConversion);

// Converts the row under the plane pointers, then moves every plane pointer
// one stride on. A failed run leaves the pointers where they were.
NResult NPixelConversionRun(NPixelConversion* conversion);

// Converts the next source row into a row of the caller's, for destinations
// of one plane; the conversion's own destination rows are not used.
NResult NPixelConversionRunInto(NPixelConversion* conversion, void* dstRow);

void NPixelConversionFree(NPixelConversion* conversion);

// Converts one row (or any block of values, such as a palette) in one call.
NResult NPixelConvert(NPixelFormat dstPixelFormat, const void* dstMinValue, const void* dstMaxValue,
                      void* const* dstPlanes, NPixelFormat srcPixelFormat, const void* srcMinValue,
                      const void* srcMaxValue, const void* const* srcPlanes, NUInt width);
