/*
 * Picks the palette of a new indexed image and finds the entry nearest to a given colour. For a
 * new image, the lengths are checked first, then one of three sources is used: the caller's
 * palette is copied, the source image's palette is converted, or a default palette is converted
 * from RGB24. Conversions run through NPixelConvert as if the entries were one row of ordinary
 * pixels. The match flag set along the way is meant for the later pixel conversion, which reads it
 * to choose between colour search and plain indices. The nearest-entry search works on raw samples
 * and shares no state with the rest.
 */
#include "pixels/Palettes.h"

#include <cfloat>
#include <cstdint>
#include <type_traits>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/DefaultPalettes.h"
#include "pixels/PixelConversion.h"
#include "pixels/SampleLayouts.h"

namespace {

using nraster::PixelFormatFields;

// Distances are summed in extended precision, which squares of 64-bit
// differences need. For samples of up to 16 bits the sum of four squares
// stays below 2^35 and is exact either way, so 64-bit integers give the
// same distances, ties included, at a fraction of the cost.
template <typename T>
using Distance =
    std::conditional_t<std::is_integral_v<T> && sizeof(T) <= 2, std::int64_t, long double>;

// Linear scan over tightly packed entries, with sample type and count fixed at compile time. With
// 8-bit entries (0,0,0) and (10,0,0) and the colour (5,0,0), both distances are 25, so index 0 is
// kept.
template <typename T, NUInt kSamples>
NInt NearestEntry(const NByte* palette, const NByte* color, NUInt paletteLength) {
  constexpr std::size_t kEntrySize = kSamples * sizeof(T);
  Distance<T> target[kSamples];
  for (NUInt s = 0; s < kSamples; ++s) target[s] = nraster::LoadSample<T>(color + s * sizeof(T));
  Distance<T> best = 0;
  // An integer distance stays far below INT64_MAX, so entry 0 is always taken first. In floating
  // point a distance that is NaN or not below DBL_MAX is passed over, and if every entry is like
  // that the answer stays 0.
  if constexpr (std::is_integral_v<Distance<T>>) {
    best = INT64_MAX;
  } else {
    best = DBL_MAX;
  }
  NInt bestIndex = 0;
  for (NUInt i = 0; i < paletteLength; ++i) {
    const NByte* entry = palette + i * kEntrySize;
    Distance<T> distance = 0;
#pragma GCC unroll 4
    for (NUInt s = 0; s < kSamples; ++s) {
      // The entry sample is widened before the subtraction, so unsigned samples give a negative
      // difference instead of wrapping round.
      const Distance<T> difference =
          static_cast<Distance<T>>(nraster::LoadSample<T>(entry + s * sizeof(T))) - target[s];
      distance += difference * difference;
    }
    // The strict comparison is what gives a tie to the lowest index.
    if (distance < best) {
      best = distance;
      bestIndex = static_cast<NInt>(i);
    }
  }
  return bestIndex;
}

// A new palette of `length` entries of the image's entry format, converted
// from entries of another format.
NResult ConvertPalette(NPixelFormat pixelFormat, const void* minValue, const void* maxValue,
                       NPixelFormat srcPixelFormat, const void* srcMinValue,
                       const void* srcMaxValue, const void* srcPalette, NUInt length,
                       void** ppPalette) {
  // Entry size times entry count, so 256 entries of 3 bytes take 768 bytes. CheckLengths or the
  // default palette's length has bounded the count before this point.
  const NULong bytes = NULong{PixelFormatFields::Of(pixelFormat).PixelValueSize()} * length;
  void* converted = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(bytes), &converted));
  void* const dstPlanes[1] = {converted};
  const void* const srcPlanes[1] = {srcPalette};
  // The mask reduces both format words to their entry formats, because NPixelConvert passes no
  // palettes on and the entries themselves are the pixels here.
  const NResult result = NPixelConvert(pixelFormat & nraster::kPaletteEntryMask, minValue, maxValue,
                                       dstPlanes, srcPixelFormat & nraster::kPaletteEntryMask,
                                       srcMinValue, srcMaxValue, srcPlanes, length);
  // N_CHECK would return at once and leak the new block, so the failure is handled by hand. The
  // caller's pointer is written only on success.
  if (NFailed(result)) {
    NFree(converted);
    return nbase::PassUp(result);
  }
  *ppPalette = converted;
  return N_OK;
}

// A NULL palette with a positive length is accepted and yields a block of zeros for the caller to
// fill.
NResult CopyPalette(NPixelFormat pixelFormat, const void* palette, NUInt length, void** ppPalette) {
  const NULong bytes = NULong{PixelFormatFields::Of(pixelFormat).PixelValueSize()} * length;
  void* copy = nullptr;
  // Zero-filled, so that a palette the caller fills later never holds stale
  // bytes.
  N_CHECK(NCAlloc(static_cast<NSizeType>(bytes), &copy));
  if (palette != nullptr) NCopy(copy, palette, static_cast<NSizeType>(bytes));
  *ppPalette = copy;
  return N_OK;
}

// A given palette needs a length from 1 to the capacity of its format. A source palette may be
// missing only when the source has no indices and its length is 0; otherwise the call fails with
// N_E_ARGUMENT.
NResult CheckLengths(const PixelFormatFields& image, const void* palette, NUInt paletteLength,
                     NPixelFormat srcPixelFormat, const void* srcPalette, NUInt srcPaletteLength) {
  if ((palette != nullptr && paletteLength == 0) || paletteLength > image.PaletteCapacity()) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  const PixelFormatFields source = PixelFormatFields::Of(srcPixelFormat);
  if (srcPalette != nullptr) {
    if (srcPaletteLength < 1 || srcPaletteLength > source.PaletteCapacity()) {
      return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
    }
  } else if (source.IsIndexed() || srcPaletteLength != 0) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  return N_OK;
}

}  // namespace

NResult NPaletteFindNearestEntry(const void* pPalette, NPixelFormat paletteEntryFormat,
                                 const void* pValue, NUInt paletteLength, NInt* pIndex) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue);
  N_CHECK_NOT_NULL(pIndex);
  // An empty palette may be NULL, since the scan then reads no entry and answers 0.
  if (paletteLength != 0) N_CHECK_NOT_NULL(pPalette);
  const PixelFormatFields f = PixelFormatFields::Of(paletteEntryFormat);
  if (f.colorSpace != nraster::kColorSpaceRgb) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  const NUInt sampleCount = f.extraChannel != nraster::kExtraNone ? 4 : 3;
  // Turns the run-time sample type and width into a compile-time type, so that the scan has no
  // type switch inside its loop.
  return nraster::VisitSampleLayout(
      f.sampleType, f.BitsPerSample(), sampleCount, [&](auto layout) -> NResult {
        if constexpr (std::is_same_v<decltype(layout), nraster::PackedSamples>) {
          return nbase::Fail(N_E_NOT_IMPLEMENTED);  // never visited: several samples
        } else {
          using T = typename decltype(layout)::Sample;
          const auto* palette = static_cast<const NByte*>(pPalette);
          const auto* color = static_cast<const NByte*>(pValue);
          *pIndex = sampleCount == 4 ? NearestEntry<T, 4>(palette, color, paletteLength)
                                     : NearestEntry<T, 3>(palette, color, paletteLength);
          return N_OK;
        }
      });
}

NResult NImagePreparePalette(NPixelFormat pixelFormat, const void* minValue, const void* maxValue,
                             const void* palette, NUInt paletteLength, NPixelFormat srcPixelFormat,
                             const void* srcMinValue, const void* srcMaxValue,
                             const void* srcPalette, NUInt srcPaletteLength, void** ppPalette,
                             NUInt* pPaletteLength, NBool* pMatchPalette) {
  NErrorReset();
  N_CHECK_NOT_NULL(ppPalette);
  N_CHECK_NOT_NULL(pPaletteLength);
  N_CHECK_NOT_NULL(pMatchPalette);
  const PixelFormatFields image = PixelFormatFields::Of(pixelFormat);
  N_CHECK(
      CheckLengths(image, palette, paletteLength, srcPixelFormat, srcPalette, srcPaletteLength));
  if (!image.IsIndexed()) {
    *ppPalette = nullptr;
    *pPaletteLength = 0;
    return N_OK;
  }

  // The caller's palette comes first. Its entries need not agree with the source's indices, so the
  // flag asks for matching by colour.
  if (paletteLength > 0) {
    N_CHECK(CopyPalette(pixelFormat, palette, paletteLength, ppPalette));
    *pPaletteLength = paletteLength;
    *pMatchPalette = NTrue;
    return N_OK;
  }
  // Conversion keeps the order of the entries, so source indices stay valid and no matching is
  // needed. A source palette of 256 entries does not fit an image with 16 and is skipped here.
  if (srcPalette != nullptr && srcPaletteLength <= image.PaletteCapacity()) {
    N_CHECK(ConvertPalette(pixelFormat, minValue, maxValue, srcPixelFormat, srcMinValue,
                           srcMaxValue, srcPalette, srcPaletteLength, ppPalette));
    *pPaletteLength = srcPaletteLength;
    *pMatchPalette = NFalse;
    return N_OK;
  }
  // With the match flag off, SetUpPaths does not search the palette for gray sources, so the
  // choice of default palette depends on whether the source is gray.
  const bool grayRamp =
      PixelFormatFields::Of(srcPixelFormat).colorSpace == nraster::kColorSpaceGray;
  const nraster::DefaultPalette defaults = nraster::DefaultPaletteFor(image.IndexBits(), grayRamp);
  if (defaults.entries == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  // The default entries are RGB24 with the default range, hence the two NULL bounds on the source
  // side.
  N_CHECK(ConvertPalette(pixelFormat, minValue, maxValue, NPF_RGB24, nullptr, nullptr,
                         defaults.entries, defaults.length, ppPalette));
  *pPaletteLength = defaults.length;
  *pMatchPalette = NFalse;
  return N_OK;
}
