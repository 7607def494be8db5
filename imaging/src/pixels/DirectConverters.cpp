// The direct converters: one template over the sample types, the colour
// spaces and the handling of the extra channel, and the table that picks an
// instance for a pair of sides.
#include "pixels/DirectConverters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "pixels/IntegerSamples.h"
#include "pixels/PremultipliedToStraight.h"
#include "pixels/SampleLayouts.h"
#include "pixels/VectorInline.h"

namespace nraster {
namespace {

// What becomes of the extra channel, by the kinds of both sides (straight
// alpha headed for no alpha or premultiplied alpha is multiplied into the
// colour, which composites it over black).
enum class Alpha {
  kNone,               // neither side has one
  kOpaque,             // only the destination: the channel's maximum
  kDropped,            // only the source, premultiplied: colour as it is
  kComposited,         // only the source, straight
  kKept,               // both, of the same kind
  kCompositedAndKept,  // straight to premultiplied
  kCount,
};

template <Alpha kAlpha>
constexpr bool kSourceHasAlpha = kAlpha != Alpha::kNone && kAlpha != Alpha::kOpaque;
template <Alpha kAlpha>
constexpr bool kDestinationHasAlpha =
    kAlpha == Alpha::kOpaque || kAlpha == Alpha::kKept || kAlpha == Alpha::kCompositedAndKept;
template <Alpha kAlpha>
constexpr bool kComposites = kAlpha == Alpha::kComposited || kAlpha == Alpha::kCompositedAndKept;

// One row, samples `srcStep` and `dstStep` samples apart. Called with the
// steps of contiguous pixels as constants, the compiler can vectorise it.
template <typename Src, typename Dst, bool kSrcRgb, bool kDstRgb, Alpha kAlpha>
N_VECTOR_INLINE void ConvertPixels(NByte* const* dsts, std::size_t dstStep, const NByte* const* srcs,
                                   std::size_t srcStep, std::size_t width) {
  constexpr NUInt kSrcColors = kSrcRgb ? 3 : 1;
  constexpr NUInt kDstColors = kDstRgb ? 3 : 1;
  constexpr NUInt kSrcChannels = kSrcColors + (kSourceHasAlpha<kAlpha> ? 1 : 0);
  constexpr NUInt kDstChannels = kDstColors + (kDestinationHasAlpha<kAlpha> ? 1 : 0);
  constexpr bool kComposite = kComposites<kAlpha>;
  const std::size_t srcBytes = srcStep * sizeof(Src);
  const std::size_t dstBytes = dstStep * sizeof(Dst);
  // The channel loops are unrolled, so that the samples stay in registers.
  for (std::size_t x = 0; x < width; ++x) {
    Src in[4] = {};
#pragma GCC unroll 4
    for (NUInt c = 0; c < kSrcChannels; ++c) in[c] = LoadSample<Src>(srcs[c] + x * srcBytes);
    const Src alpha = in[kSrcColors];
    Dst out[4];
    if constexpr (kDstRgb) {
#pragma GCC unroll 3
      for (NUInt c = 0; c < 3; ++c) {
        const Src v = in[kSrcRgb ? c : 0];
        out[c] = kComposite ? Composited<Dst>(v, alpha) : Rescaled<Dst>(v);
      }
    } else if constexpr (kSrcRgb) {
      out[0] = WeightedGrayOf<Dst, Src, kComposite>(in[0], in[1], in[2], alpha);
    } else {
      out[0] = kComposite ? Composited<Dst>(in[0], alpha) : Rescaled<Dst>(in[0]);
    }
    if constexpr (kDestinationHasAlpha<kAlpha>) {
      out[kDstColors] = kSourceHasAlpha<kAlpha> ? Rescaled<Dst>(alpha)
                                                : static_cast<Dst>(kFullScale<Dst>);
    }
#pragma GCC unroll 4
    for (NUInt c = 0; c < kDstChannels; ++c) StoreSample<Dst>(dsts[c] + x * dstBytes, out[c]);
  }
}

bool IsContiguous(const NByte* const* channels, NSizeType step, NUInt channelCount,
                  NUInt sampleSize) {
  for (NUInt c = 1; c < channelCount; ++c) {
    if (channels[c] != channels[0] + c * sampleSize) return false;
  }
  return step == channelCount;
}

template <typename Src, typename Dst, bool kSrcRgb, bool kDstRgb, Alpha kAlpha>
void ConvertDirect(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                   const NByte* const* srcChannels, NSizeType srcStep, const void*, NUInt,
                   NUInt width) {
  constexpr NUInt kSrcChannels = (kSrcRgb ? 3 : 1) + (kSourceHasAlpha<kAlpha> ? 1 : 0);
  constexpr NUInt kDstChannels = (kDstRgb ? 3 : 1) + (kDestinationHasAlpha<kAlpha> ? 1 : 0);
  // Local copies: the stores could alias the callers' pointer arrays, which
  // would make every pixel read them again.
  const NByte* srcs[kSrcChannels];
  NByte* dsts[kDstChannels];
  std::copy_n(srcChannels, kSrcChannels, srcs);
  std::copy_n(dstChannels, kDstChannels, dsts);
  if (IsContiguous(srcs, srcStep, kSrcChannels, sizeof(Src)) &&
      IsContiguous(dsts, dstStep, kDstChannels, sizeof(Dst))) {
    ConvertPixels<Src, Dst, kSrcRgb, kDstRgb, kAlpha>(dsts, kDstChannels, srcs, kSrcChannels,
                                                      width);
  } else {
    ConvertPixels<Src, Dst, kSrcRgb, kDstRgb, kAlpha>(dsts, dstStep, srcs, srcStep, width);
  }
}

// The table, indexed by source width, destination width, source colour
// space, destination colour space (1 for 16 bits and RGB) and Alpha.
constexpr std::size_t kAlphaCount = static_cast<std::size_t>(Alpha::kCount);

constexpr std::size_t TableIndex(bool srcWide, bool dstWide, bool srcRgb, bool dstRgb,
                                 Alpha alpha) {
  return (((std::size_t{srcWide} * 2 + dstWide) * 2 + srcRgb) * 2 + dstRgb) * kAlphaCount +
         static_cast<std::size_t>(alpha);
}

template <std::size_t kIndex>
constexpr NPixelFastConverter ConverterAt() {
  constexpr auto kAlpha = static_cast<Alpha>(kIndex % kAlphaCount);
  constexpr bool kDstRgb = kIndex / kAlphaCount % 2 != 0;
  constexpr bool kSrcRgb = kIndex / kAlphaCount / 2 % 2 != 0;
  using Dst = std::conditional_t<kIndex / kAlphaCount / 4 % 2 != 0, std::uint16_t, std::uint8_t>;
  using Src = std::conditional_t<kIndex / kAlphaCount / 8 % 2 != 0, std::uint16_t, std::uint8_t>;
  return ConvertDirect<Src, Dst, kSrcRgb, kDstRgb, kAlpha>;
}

template <std::size_t... kIndices>
constexpr auto MakeTable(std::index_sequence<kIndices...>) {
  return std::array<NPixelFastConverter, sizeof...(kIndices)>{ConverterAt<kIndices>()...};
}

constexpr auto kDirectConverters = MakeTable(std::make_index_sequence<16 * kAlphaCount>());

// Sides the converters handle: unsigned 8- or 16-bit gray or RGB, not
// indexed, default range.
bool IsDirectSide(const NPixelConversionSide& side) {
  return !side.isIndexed && side.sampleType == kSampleUnsigned &&
         (side.bitsPerSample == 8 || side.bitsPerSample == 16) && side.hasDefaultRange &&
         (side.colorSpace == kColorSpaceGray || side.colorSpace == kColorSpaceRgb);
}

// False for premultiplied colour headed for straight alpha, which takes a
// division the template leaves to the table or to the general path.
bool AlphaOf(NUInt srcExtra, NUInt dstExtra, Alpha& alpha) {
  if (srcExtra == kExtraNone) {
    alpha = dstExtra == kExtraNone ? Alpha::kNone : Alpha::kOpaque;
  } else if (dstExtra == kExtraNone) {
    alpha = srcExtra == kExtraAlpha ? Alpha::kComposited : Alpha::kDropped;
  } else if (srcExtra == dstExtra) {
    alpha = Alpha::kKept;
  } else if (srcExtra == kExtraAlpha) {
    alpha = Alpha::kCompositedAndKept;
  } else {
    return false;
  }
  return true;
}

constexpr NPixelFastConverter kGray16ToGray8 =
    kDirectConverters[TableIndex(true, false, false, false, Alpha::kNone)];
constexpr NPixelFastConverter kGray8ToGray16 =
    kDirectConverters[TableIndex(false, true, false, false, Alpha::kNone)];
constexpr NPixelFastConverter kRgba32ToRgb24 =
    kDirectConverters[TableIndex(false, false, true, true, Alpha::kComposited)];
constexpr NPixelFastConverter kRgba32ToGray8 =
    kDirectConverters[TableIndex(false, false, true, false, Alpha::kComposited)];
constexpr NPixelFastConverter kPremultipliedToRgb24 =
    kDirectConverters[TableIndex(false, false, true, true, Alpha::kDropped)];
constexpr NPixelFastConverter kRgb24ToRgba32 =
    kDirectConverters[TableIndex(false, false, true, true, Alpha::kOpaque)];

using SampleKernel = void(const NByte* src, NByte* dst, std::size_t count);

// Pairs that change only the width of every sample (gray or RGB, no extra
// channel on either side) take the vector form over a row's samples as one
// run when both sides are interleaved, over each plane when both are planar,
// and the template otherwise.
template <bool kRgb, bool kNarrows, SampleKernel kVector>
void ConvertSamplewise(NByte* const* dstChannels, NSizeType dstStep, const void* dstPalette,
                       NUInt dstPaletteLength, const NByte* const* srcChannels, NSizeType srcStep,
                       const void* srcPalette, NUInt srcPaletteLength, NUInt width) {
  constexpr NUInt kChannels = kRgb ? 3 : 1;
  constexpr NUInt kSrcSize = kNarrows ? 2 : 1;
  constexpr NUInt kDstSize = kNarrows ? 1 : 2;
  if (IsContiguous(srcChannels, srcStep, kChannels, kSrcSize) &&
      IsContiguous(dstChannels, dstStep, kChannels, kDstSize)) {
    kVector(srcChannels[0], dstChannels[0], std::size_t{width} * kChannels);
  } else if (srcStep == 1 && dstStep == 1) {
    for (NUInt c = 0; c < kChannels; ++c) kVector(srcChannels[c], dstChannels[c], width);
  } else {
    kDirectConverters[TableIndex(kNarrows, !kNarrows, kRgb, kRgb, Alpha::kNone)](
        dstChannels, dstStep, dstPalette, dstPaletteLength, srcChannels, srcStep, srcPalette,
        srcPaletteLength, width);
  }
}

// The samplewise converter standing in for a template instance, or NULL.
NPixelFastConverter SamplewiseConverter(NPixelFastConverter converter) {
  constexpr struct {
    NPixelFastConverter instance;
    NPixelFastConverter samplewise;
  } kSamplewise[] = {
      {kGray16ToGray8, ConvertSamplewise<false, true, Gray16ToGray8Sse2>},
      {kDirectConverters[TableIndex(true, false, true, true, Alpha::kNone)],
       ConvertSamplewise<true, true, Gray16ToGray8Sse2>},
      {kGray8ToGray16, ConvertSamplewise<false, false, Gray8ToGray16Sse2>},
      {kDirectConverters[TableIndex(false, true, true, true, Alpha::kNone)],
       ConvertSamplewise<true, false, Gray8ToGray16Sse2>},
  };
  for (const auto& entry : kSamplewise) {
    if (entry.instance == converter) return entry.samplewise;
  }
  return nullptr;
}

// Contiguous RGB24 and RGB32 rows take the kernel for them (vector or
// general registers), others the template instance.
template <NUInt kSrcChannels, NUInt kDstChannels, SampleKernel kContiguous,
          const NPixelFastConverter& kInstance>
void ConvertContiguousRgb(NByte* const* dstChannels, NSizeType dstStep, const void* dstPalette,
                          NUInt dstPaletteLength, const NByte* const* srcChannels,
                          NSizeType srcStep, const void* srcPalette, NUInt srcPaletteLength,
                          NUInt width) {
  if (IsContiguous(dstChannels, dstStep, kDstChannels, 1) &&
      IsContiguous(srcChannels, srcStep, kSrcChannels, 1)) {
    kContiguous(srcChannels[0], dstChannels[0], width);
    return;
  }
  kInstance(dstChannels, dstStep, dstPalette, dstPaletteLength, srcChannels, srcStep, srcPalette,
            srcPaletteLength, width);
}

}  // namespace

NPixelFastConverter FindDirectConverter(const NPixelConversionSide& dst,
                                        const NPixelConversionSide& src) {
  Alpha alpha = Alpha::kNone;
  if (!IsDirectSide(dst) || !IsDirectSide(src)) return nullptr;
  if (!AlphaOf(src.extraChannel, dst.extraChannel, alpha)) {
    return FindPremultipliedToStraight(dst, src);
  }
  const NPixelFastConverter converter =
      kDirectConverters[TableIndex(src.bitsPerSample == 16, dst.bitsPerSample == 16,
                                   src.colorSpace == kColorSpaceRgb,
                                   dst.colorSpace == kColorSpaceRgb, alpha)];
  if (converter == kRgba32ToRgb24) {
    return ConvertContiguousRgb<4, 3, Rgba32ToRgb24Sse2, kRgba32ToRgb24>;
  }
  if (converter == kRgba32ToGray8) {
    return ConvertContiguousRgb<4, 1, Rgba32ToGray8Sse2, kRgba32ToGray8>;
  }
  if (converter == kRgb24ToRgba32) {
    return ConvertContiguousRgb<3, 4, Rgb24ToOpaqueRgba32Sse2, kRgb24ToRgba32>;
  }
  if (converter == kPremultipliedToRgb24) {
    return ConvertContiguousRgb<4, 3, Rgba32ToRgb24DroppingAlphaSse2, kPremultipliedToRgb24>;
  }
  const NPixelFastConverter samplewise = SamplewiseConverter(converter);
  return samplewise != nullptr ? samplewise : converter;
}

void Gray16ToGray8Scalar(const NByte* gray16, NByte* gray8, std::size_t count) {
  const NByte* const src[1] = {gray16};
  NByte* const dst[1] = {gray8};
  kGray16ToGray8(dst, 1, nullptr, 0, src, 1, nullptr, 0, static_cast<NUInt>(count));
}

void Gray8ToGray16Scalar(const NByte* gray8, NByte* gray16, std::size_t count) {
  const NByte* const src[1] = {gray8};
  NByte* const dst[1] = {gray16};
  kGray8ToGray16(dst, 1, nullptr, 0, src, 1, nullptr, 0, static_cast<NUInt>(count));
}

void Rgba32ToRgb24Scalar(const NByte* rgba, NByte* rgb, std::size_t count) {
  const NByte* const src[4] = {rgba, rgba + 1, rgba + 2, rgba + 3};
  NByte* const dst[3] = {rgb, rgb + 1, rgb + 2};
  kRgba32ToRgb24(dst, 3, nullptr, 0, src, 4, nullptr, 0, static_cast<NUInt>(count));
}

void Rgba32ToGray8Scalar(const NByte* rgba, NByte* gray, std::size_t count) {
  const NByte* const src[4] = {rgba, rgba + 1, rgba + 2, rgba + 3};
  NByte* const dst[1] = {gray};
  kRgba32ToGray8(dst, 1, nullptr, 0, src, 4, nullptr, 0, static_cast<NUInt>(count));
}

}  // namespace nraster
