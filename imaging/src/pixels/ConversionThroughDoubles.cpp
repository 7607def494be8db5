// The index and general paths: the source row becomes normalised double rows
// (through its palette or the unpack kernel) and the double rows become the
// destination row (palette indices or the pack kernel). Index widths are 1,
// 2, 4 or 8 bits, as set-up admits only valid pixel formats.
#include "nbase/NCheck.h"
#include "pixels/ConversionPaths.h"
#include "pixels/PackedBits.h"
#include "pixels/PaletteSearch.h"
#include "pixels/PixelRowKernels.h"

namespace {

// -1 marks an index outside the palette.
void ReadIndices(const NByte* row, NUInt indexBits, NUInt width, NUInt paletteLength,
                 NInt* indices) {
  for (NUInt x = 0; x < width; ++x) {
    const NUInt index = indexBits == 8 ? row[x] : nraster::ReadPackedBits(row, x, indexBits);
    indices[x] = index < paletteLength ? static_cast<NInt>(index) : -1;
  }
}

void WriteIndices(const NInt* indices, NUInt width, NUInt indexBits, NByte* row) {
  if (indexBits == 8) {
    for (NUInt x = 0; x < width; ++x) row[x] = static_cast<NByte>(indices[x]);
    return;
  }
  nraster::PackedBitsWriter writer(row, indexBits);
  for (NUInt x = 0; x < width; ++x) writer.Put(static_cast<NUInt>(indices[x]));
  writer.Finish();
}

// Pixels from a palette take the entry's colour and alpha, and the plain mean
// of red, green and blue as gray; an index outside the palette is black.
void FillFromPalette(const NInt* indices, NUInt width, double* const* paletteRows,
                     double* const* rows) {
  for (NUInt x = 0; x < width; ++x) {
    const NInt i = indices[x];
    if (i < 0) {
      rows[kGrayRow][x] = rows[kRedRow][x] = rows[kGreenRow][x] = rows[kBlueRow][x] = 0.0;
      rows[kAlphaRow][x] = 1.0;
      continue;
    }
    const double red = paletteRows[kRedRow][i];
    const double green = paletteRows[kGreenRow][i];
    const double blue = paletteRows[kBlueRow][i];
    rows[kRedRow][x] = red;
    rows[kGreenRow][x] = green;
    rows[kBlueRow][x] = blue;
    rows[kAlphaRow][x] = paletteRows[kAlphaRow][i];
    rows[kGrayRow][x] = (red + green + blue) / 3.0;
  }
}

// The entry nearest in red, green, blue and alpha; the lowest index wins a tie.
void SearchPalette(double* const* rows, NUInt width, double* const* paletteRows,
                   NUInt paletteLength, nraster::PaletteSearch* search, NInt* indices) {
  for (NUInt x = 0; x < width; ++x) {
    const double red = rows[kRedRow][x];
    const double green = rows[kGreenRow][x];
    const double blue = rows[kBlueRow][x];
    const double alpha = rows[kAlphaRow][x];
    indices[x] = search != nullptr
                     ? nraster::PaletteSearchFind(*search, red, green, blue, alpha)
                     : nraster::NearestPaletteEntry(paletteRows, paletteLength, red, green, blue,
                                                    alpha);
  }
}

// Indices of one palette taken over into another: those outside either
// palette become 0.
void TakeOverIndices(NUInt width, NUInt dstPaletteLength, NInt* indices) {
  for (NUInt x = 0; x < width; ++x) {
    if (indices[x] < 0 || static_cast<NUInt>(indices[x]) >= dstPaletteLength) indices[x] = 0;
  }
}

// Gray levels as indices into a gray ramp of 2^indexBits entries, rounded half
// up. Gray above 1 (from premultiplied colour above its alpha) takes the last
// entry instead of spilling into neighbouring pixels' bits; NaN takes 0.
void GrayLevelsAsIndices(const double* gray, NUInt width, NUInt indexBits, NInt* indices) {
  const double lastLevel = static_cast<double>((1u << indexBits) - 1);
  for (NUInt x = 0; x < width; ++x) {
    const double level = gray[x] * lastLevel + 0.5;
    indices[x] = !(level > 0.0)       ? 0
                 : level >= lastLevel ? static_cast<NInt>(lastLevel)
                                      : static_cast<NInt>(level);
  }
}

NResult UnpackSourceRow(NPixelConversion& conversion) {
  const NPixelConversionSide& src = conversion.src;
  if (src.isIndexed) {
    ReadIndices(src.planes[0], src.indexBits, conversion.width, src.paletteLength,
                conversion.indexRow);
    if (conversion.unpackSrcPalette) {
      FillFromPalette(conversion.indexRow, conversion.width, src.paletteRows, conversion.rows);
    }
    return N_OK;
  }
  NByte* channels[kMaxPlaneCount];
  const NSizeType step = nraster::ChannelPointers(src, src.planes, channels);
  double* const* rows = conversion.rows;
  N_CHECK(NPixelRowUnpack(channels, step, src.colorSpace, src.extraChannel, src.sampleType,
                          src.bitsPerSample, src.minValue, src.maxValue, conversion.width,
                          rows[kGrayRow], rows[kRedRow], rows[kGreenRow], rows[kBlueRow],
                          rows[kAlphaRow], static_cast<NInt>(conversion.dst.extraChannel)));
  return N_OK;
}

NResult PackDestinationRow(NPixelConversion& conversion) {
  const NPixelConversionSide& dst = conversion.dst;
  if (!dst.isIndexed) {
    NByte* channels[kMaxPlaneCount];
    const NSizeType step = nraster::ChannelPointers(dst, dst.planes, channels);
    double* const* rows = conversion.rows;
    N_CHECK(NPixelRowPack(rows[kGrayRow], rows[kRedRow], rows[kGreenRow], rows[kBlueRow],
                          rows[kAlphaRow], conversion.width, channels, step, dst.colorSpace,
                          dst.extraChannel, dst.sampleType, dst.bitsPerSample, dst.minValue,
                          dst.maxValue));
    return N_OK;
  }
  if (conversion.searchDstPalette) {
    SearchPalette(conversion.rows, conversion.width, dst.paletteRows, dst.paletteLength,
                  conversion.paletteSearch, conversion.indexRow);
  } else if (conversion.src.isIndexed) {
    TakeOverIndices(conversion.width, dst.paletteLength, conversion.indexRow);
  } else {
    GrayLevelsAsIndices(conversion.rows[kGrayRow], conversion.width, dst.indexBits,
                        conversion.indexRow);
  }
  WriteIndices(conversion.indexRow, conversion.width, dst.indexBits, dst.planes[0]);
  return N_OK;
}

}  // namespace

namespace nraster {

NResult ConvertRowThroughDoubles(NPixelConversion& conversion) {
  N_CHECK(UnpackSourceRow(conversion));
  N_CHECK(PackDestinationRow(conversion));
  return N_OK;
}

}  // namespace nraster
