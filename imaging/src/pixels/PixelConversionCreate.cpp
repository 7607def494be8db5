// Set-up and release of a conversion record.
#include <cstdint>
#include <memory>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/ConversionPaths.h"
#include "pixels/DirectConverters.h"
#include "pixels/PaletteSearch.h"
#include "pixels/PixelConversion.h"
#include "pixels/PixelRowKernels.h"
#include "pixels/PixelValues.h"

namespace {

using nraster::PixelFormatFields;

// Lets every early return in NPixelConversionCreate release a half-built record, including the
// buffers allocated so far.
struct ConversionDeleter {
  void operator()(NPixelConversion* conversion) const { NPixelConversionFree(conversion); }
};
using OwnedConversion = std::unique_ptr<NPixelConversion, ConversionDeleter>;

// count elements of type T in one block; a block the allocator cannot size is
// an allocation failure.
template <typename T>
NResult AllocateArray(NULong count, T** ppArray) {
  const NULong bytes = count * sizeof(T);
  // For doubles, 536870911 elements take 4294967288 bytes and pass, while one more gives
  // 4294967296 and is refused before the cast to NSizeType.
  if (bytes > UINT32_MAX) return nbase::Fail(N_E_OUT_OF_MEMORY);
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(bytes), &block));
  *ppArray = static_cast<T*>(block);
  return N_OK;
}

// A failure part-way leaves the later rows NULL, as they were in the zeroed record, and the
// earlier ones are released with the record by NPixelConversionFree.
NResult AllocateRows(NULong count, double* (&rows)[kRowCount]) {
  for (double*& row : rows) N_CHECK(AllocateArray(count, &row));
  return N_OK;
}

void FreeRows(double* (&rows)[kRowCount]) {
  for (double* row : rows) NFree(row);
}

// Decodes the format word once, so that later steps read plain fields. The row size is the minimum
// for the width, without padding.
void FillFields(NPixelConversionSide& side, NPixelFormat pixelFormat, NUInt width) {
  const PixelFormatFields f = PixelFormatFields::Of(pixelFormat);
  side.pixelFormat = pixelFormat;
  side.colorSpace = f.colorSpace;
  side.extraChannel = f.extraChannel;
  side.channelCount = f.channelCount;
  side.sampleType = f.sampleType;
  side.bitsPerSample = f.BitsPerSample();
  side.indexBits = f.IndexBits();
  side.isPlanar = f.isPlanar ? NTrue : NFalse;
  side.isIndexed = f.IsIndexed() ? NTrue : NFalse;
  side.planeCount = f.PlaneCount();
  side.rowSize = f.MinRowSize(width);
  side.sampleSize = f.SampleSize();
}

// Needs a valid format and a zeroed side. The minimum and maximum become blocks owned by the side,
// while palette and planes stay the caller's and must live as long as the conversion uses them.
NResult SetUpSide(NPixelConversionSide& side, NPixelFormat pixelFormat, const void* minValue,
                  const void* maxValue, const void* palette, NUInt paletteLength,
                  const void* const* planes, NLong stride, NUInt width) {
  // Must come first: the plane loop and the stride check below read the plane count and row size
  // set here.
  FillFields(side, pixelFormat, width);
  N_CHECK(NPixelFormatCreateMinValue(&side.minValue, minValue, pixelFormat));
  N_CHECK(NPixelFormatCreateMaxValue(&side.maxValue, maxValue, pixelFormat));
  for (NUInt p = 0; p < side.planeCount; ++p) {
    if (planes[p] == nullptr) return nbase::Fail(N_E_ARGUMENT);
    // The engine writes only destination planes; source planes stay read-only.
    side.planes[p] = static_cast<NByte*>(const_cast<void*>(planes[p]));
  }
  const auto rowSize = static_cast<NLong>(side.rowSize);
  // Rejects strides that would make successive rows overlap. With a row of 100 bytes, 0, 100 and
  // -100 are accepted, while 99 and -40 are not.
  if (stride != 0 && stride < rowSize && stride > -rowSize) return nbase::Fail(N_E_ARGUMENT);
  side.stride = stride;

  // The resulting flag decides in SetUpPaths whether the fast and direct converters may be used,
  // and in DecideCopyRows whether gray levels can stand for indices.
  NBool defaultMin = NFalse;
  NBool defaultMax = NFalse;
  N_CHECK(NPixelFormatIsDefaultMinValue(pixelFormat, side.minValue, &defaultMin));
  N_CHECK(NPixelFormatIsDefaultMaxValue(pixelFormat, side.maxValue, &defaultMax));
  side.hasDefaultRange = defaultMin && defaultMax ? NTrue : NFalse;
  side.palette = palette;
  side.paletteLength = paletteLength;
  return N_OK;
}

// The planar flag is left out of the comparison, so planar and interleaved RGB with equal samples
// count as the same and can still be copied.
bool HaveSameSamples(const NPixelConversionSide& a, const NPixelConversionSide& b) {
  return a.colorSpace == b.colorSpace && a.extraChannel == b.extraChannel &&
         a.channelCount == b.channelCount && a.sampleType == b.sampleType &&
         a.bitsPerSample == b.bitsPerSample;
}

// Both sides are compared under the first one's format, so this may be called only after
// HaveSameSamples has returned true.
NResult HaveSameRange(const NPixelConversionSide& a, const NPixelConversionSide& b, bool* pSame) {
  NBool sameMin = NFalse;
  NBool sameMax = NFalse;
  N_CHECK(NPixelValuesEqual(a.pixelFormat, a.minValue, b.minValue, &sameMin));
  N_CHECK(NPixelValuesEqual(a.pixelFormat, a.maxValue, b.maxValue, &sameMax));
  *pSame = sameMin && sameMax;
  return N_OK;
}

// Rows are copied when both sides hold the same samples: the same format up
// to its layout and the same range, the same index width, or gray levels of
// the destination's index width taken as indices.
NResult DecideCopyRows(const NPixelConversionSide& dst, const NPixelConversionSide& src,
                       NBool matchPalette, bool* pCopy) {
  *pCopy = false;
  // An indexed source with a destination without indices matches none of the branches and is not
  // copied, since its colours must come from the palette. In the last branch, an 8-bit gray level
  // of 200 becomes index 200 of an 8-bit indexed image.
  if (!dst.isIndexed && !src.isIndexed) {
    if (HaveSameSamples(dst, src)) N_CHECK(HaveSameRange(dst, src, pCopy));
  } else if (dst.isIndexed && src.isIndexed) {
    *pCopy = !matchPalette && dst.indexBits == src.indexBits;
  } else if (dst.isIndexed) {
    *pCopy = src.colorSpace == nraster::kColorSpaceGray &&
             src.extraChannel == nraster::kExtraNone &&
             src.sampleType == nraster::kSampleUnsigned && src.hasDefaultRange && !matchPalette &&
             dst.indexBits == src.bitsPerSample;
  }
  return N_OK;
}

// Unpacks a palette into the side's palette rows, as one row of entries.
NResult UnpackPalette(NPixelConversionSide& side, const NWChar* nullMessage,
                      const NWChar* paletteName, NInt targetExtraChannel) {
  if (side.palette == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullMessage, paletteName);
  // An index width of 8 bits allows 1 to 256 entries. The upper bound keeps each entry reachable
  // by an index.
  if (side.paletteLength < 1 || side.paletteLength > (1u << side.indexBits)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK(AllocateRows(side.paletteLength, side.paletteRows));
  // One plane is enough, because a valid indexed format is never planar. The const is cast away
  // only to suit ChannelPointers; the palette is just read.
  NByte* const palettePlane[1] = {static_cast<NByte*>(const_cast<void*>(side.palette))};
  NByte* channels[kMaxPlaneCount];
  const NSizeType step = nraster::ChannelPointers(side, palettePlane, channels);
  double* const* rows = side.paletteRows;
  // The palette is unpacked with the side's own range, so its entries land on the same normalised
  // scale as the pixel rows they are compared with or copied to.
  N_CHECK(NPixelRowUnpack(channels, step, side.colorSpace, side.extraChannel, side.sampleType,
                          side.bitsPerSample, side.minValue, side.maxValue, side.paletteLength,
                          rows[kGrayRow], rows[kRedRow], rows[kGreenRow], rows[kBlueRow],
                          rows[kAlphaRow], targetExtraChannel));
  return N_OK;
}

// Tries the cheapest path first: row copy, fast converter, direct converter, and last the way
// through doubles. Each early return leaves the buffers of the later paths NULL. The order of the
// tests must agree with ConvertRow, which picks the path by looking at the same fields.
NResult SetUpPaths(NPixelConversion& conversion, NBool matchPalette) {
  NPixelConversionSide& dst = conversion.dst;
  NPixelConversionSide& src = conversion.src;
  bool copyRows = false;
  N_CHECK(DecideCopyRows(dst, src, matchPalette, &copyRows));
  conversion.copyRows = copyRows ? NTrue : NFalse;
  if (copyRows) return N_OK;

  // The fast converters read an indexed source's palette, so a missing one
  // must be caught before a converter is chosen.
  if (src.isIndexed && src.palette == nullptr && src.paletteLength != 0) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"srcPalette is NULL", u"srcPalette");
  }
  // These converters are called without minimum and maximum values, so they can serve only sides
  // that both have the default range.
  if (dst.hasDefaultRange && src.hasDefaultRange) {
    conversion.fastConverter = NPixelFindFastConverter(dst.pixelFormat, src.pixelFormat);
    if (conversion.fastConverter != nullptr) return N_OK;
    conversion.directConverter = nraster::FindDirectConverter(dst, src);
    if (conversion.directConverter != nullptr) return N_OK;
  }

  // Source colours are needed unless indices are carried over to an indexed destination unchanged.
  conversion.unpackSrcPalette = src.isIndexed && (!dst.isIndexed || matchPalette);
  if (conversion.unpackSrcPalette) {
    N_CHECK(UnpackPalette(src, u"srcPalette is NULL", u"srcPalette",
                          static_cast<NInt>(dst.extraChannel)));
  }
  // Without matchPalette, a gray source is left out of the search, as is an indexed one. An RGB
  // source is always searched, having no index to offer.
  conversion.searchDstPalette =
      dst.isIndexed &&
      (matchPalette || (!src.isIndexed && src.colorSpace != nraster::kColorSpaceGray));
  if (conversion.searchDstPalette) {
    // The rows must be unpacked before the search is created, because it borrows them. The -1 says
    // that the entries are headed for no particular extra channel.
    N_CHECK(UnpackPalette(dst, u"dstPalette is NULL", u"dstPalette", -1));
    N_CHECK(nraster::PaletteSearchCreate(dst.paletteRows, dst.paletteLength,
                                         &conversion.paletteSearch));
  }

  if (dst.isIndexed || src.isIndexed) {
    N_CHECK(AllocateArray(conversion.width, &conversion.indexRow));
    // Taking indices over needs only the index row, so the five rows of doubles are not allocated.
    if (dst.isIndexed && src.isIndexed && !matchPalette) return N_OK;
  }
  return AllocateRows(conversion.width, conversion.rows);
}

}  // namespace

// Writes the output pointer only on success, and the caller then releases the record with
// NPixelConversionFree.
NResult NPixelConversionCreate(NPixelFormat dstPixelFormat, const void* dstMinValue,
                               const void* dstMaxValue, const void* dstPalette,
                               NUInt dstPaletteLength, void* const* dstPlanes, NLong dstStride,
                               NPixelFormat srcPixelFormat, const void* srcMinValue,
                               const void* srcMaxValue, const void* srcPalette,
                               NUInt srcPaletteLength, const void* const* srcPlanes,
                               NLong srcStride, NUInt width, NBool matchPalette,
                               NPixelConversion** pConversion) {
  NErrorReset();
  N_CHECK_NOT_NULL(pConversion);
  if (!NPixelFormatIsValid(dstPixelFormat) || !NPixelFormatIsValid(srcPixelFormat)) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  N_CHECK_NOT_NULL(dstPlanes);
  N_CHECK_NOT_NULL(srcPlanes);

  void* block = nullptr;
  // The zero fill is essential: the release code runs over every owned pointer, even when set-up
  // stopped early, and must find NULL in those not yet allocated.
  N_CHECK(NCAlloc(sizeof(NPixelConversion), &block));
  OwnedConversion conversion(static_cast<NPixelConversion*>(block));
  N_CHECK(SetUpSide(conversion->dst, dstPixelFormat, dstMinValue, dstMaxValue, dstPalette,
                    dstPaletteLength, dstPlanes, dstStride, width));
  N_CHECK(SetUpSide(conversion->src, srcPixelFormat, srcMinValue, srcMaxValue, srcPalette,
                    srcPaletteLength, srcPlanes, srcStride, width));
  // The width has to be stored before SetUpPaths, which sizes the index row and the rows of
  // doubles from it.
  conversion->width = width;
  N_CHECK(SetUpPaths(*conversion, matchPalette));
  *pConversion = conversion.release();
  return N_OK;
}

// Accepts NULL and partly built records. The planes and palettes belong to the caller and are not
// freed.
void NPixelConversionFree(NPixelConversion* conversion) {
  if (conversion == nullptr) return;
  for (NPixelConversionSide* side : {&conversion->dst, &conversion->src}) {
    NFree(side->minValue);
    NFree(side->maxValue);
    FreeRows(side->paletteRows);
  }
  NFree(conversion->indexRow);
  FreeRows(conversion->rows);
  nraster::PaletteSearchFree(conversion->paletteSearch);
  NFree(conversion);
}

NResult NPixelConvert(NPixelFormat dstPixelFormat, const void* dstMinValue, const void* dstMaxValue,
                      void* const* dstPlanes, NPixelFormat srcPixelFormat, const void* srcMinValue,
                      const void* srcMaxValue, const void* const* srcPlanes, NUInt width) {
  NErrorReset();
  NPixelConversion* conversion = nullptr;
  // Both strides are 0 because a single row is converted, and no palettes are given, so indexed
  // colours cannot be looked up here.
  N_CHECK(NPixelConversionCreate(dstPixelFormat, dstMinValue, dstMaxValue, nullptr, 0, dstPlanes, 0,
                                 srcPixelFormat, srcMinValue, srcMaxValue, nullptr, 0, srcPlanes, 0,
                                 width, NFalse, &conversion));
  // The result is held back so that the record is freed on failure too.
  const NResult result = NPixelConversionRun(conversion);
  NPixelConversionFree(conversion);
  return NFailed(result) ? nbase::PassUp(result) : N_OK;
}
