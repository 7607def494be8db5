// The colour of a directory's image: its pixel format from the photometric
// interpretation and the samples, its palette from the ColorMap, and its
// minimum and maximum from SMinSampleValue and SMaxSampleValue.
#include <algorithm>
#include <bit>

#include "nbase/NCheck.h"
#include "rasterlib/PixelFormatFields.h"
#include "formats/tiff/TiffImagePlan.h"
#include "formats/tiff/TiffRefusal.h"

namespace nraster::tiff {
namespace {

enum TiffPhotometric : NUInt { kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2, kPalette = 3 };

// Palettes of wider indices would need 3 x 2^bits entries.
constexpr NUInt kMaxPaletteIndexBits = 16;

// The samples that values of a ColorMap or of SMinSampleValue and
// SMaxSampleValue hold, by the field's type.
struct TypeSamples {
  NUShort type;
  NUInt format;
  NUInt bits;
};

constexpr TypeSamples kTypeSamples[] = {
    {kTiffByte, kTiffUnsigned, 8},      {kTiffShort, kTiffUnsigned, 16},
    {kTiffLong, kTiffUnsigned, 32},     {kTiffSByte, kTiffSigned, 8},
    {kTiffSShort, kTiffSigned, 16},     {kTiffSLong, kTiffSigned, 32},
    {kTiffFloat, kTiffFloatingPoint, 32}, {kTiffDouble, kTiffFloatingPoint, 64},
};

const TypeSamples* SamplesOfType(NUShort type) {
  const auto* found = std::find_if(std::begin(kTypeSamples), std::end(kTypeSamples),
                                   [type](const TypeSamples& t) { return t.type == type; });
  return found != std::end(kTypeSamples) ? found : nullptr;
}

NUInt Log2(NUInt powerOfTwo) { return static_cast<NUInt>(std::countr_zero(powerOfTwo)); }

NUInt SampleTypeOf(NUInt format) {
  switch (format) {
    case kTiffSigned: return kSampleSigned;
    case kTiffFloatingPoint: return kSampleFloat;
    default: return kSampleUnsigned;
  }
}

// Colour space and extra channel. A sample beside gray or RGB without
// ExtraSamples is associated alpha, as ExtraSamples 1 says; ExtraSamples 2
// (unassociated alpha) is the image's plain alpha.
NResult ChooseColour(const TiffDirectory& d, PixelFormatFields& fields, bool& isPalette) {
  const std::vector<TiffSample>& samples = d.samples;
  const auto extra = std::find_if(samples.begin(), samples.end(),
                                  [](const TiffSample& s) { return s.extraType != -1; });
  const bool hasExtra = extra != samples.end();
  const std::size_t colourSamples = samples.size() - (hasExtra ? 1 : 0);
  const NUInt extraChannel =
      !hasExtra ? kExtraNone : extra->extraType == 1 ? kExtraPremultipliedAlpha : kExtraAlpha;
  const auto colourWith = [&](NUInt colorSpace, std::size_t channels) {
    fields.colorSpace = colorSpace;
    if (colourSamples == channels) {
      fields.extraChannel = extraChannel;
    } else if (samples.size() == channels + 1 && !d.hasExtraSamples) {
      fields.extraChannel = kExtraPremultipliedAlpha;
    } else {
      return RefuseMalformed();
    }
    return N_OK;
  };
  isPalette = false;
  switch (*d.photometric) {
    case kWhiteIsZero:
    case kBlackIsZero: return colourWith(kColorSpaceGray, 1);
    case kRgb: return colourWith(kColorSpaceRgb, 3);
    case kPalette:
      if (samples.size() != 1 || samples.front().format != kTiffUnsigned) return RefuseMalformed();
      fields.colorSpace = kColorSpaceRgb;
      isPalette = true;
      return N_OK;
    default: return nbase::Fail(N_E_NOT_SUPPORTED);
  }
}

// Entry i is (red i, green i, blue i) from the three thirds of the ColorMap,
// in its type; the pixel format carries the index width and, in its lower
// part, that entry format.
NResult PlanPalette(const TiffDirectory& d, TiffImagePlan& plan) {
  const NUInt indexBits = d.samples.front().bits;
  if (indexBits > kMaxPaletteIndexBits) return nbase::Fail(N_E_NOT_SUPPORTED);
  if (!d.colorMap) return RefuseMalformed();
  const TiffValues& map = *d.colorMap;
  const TypeSamples* entrySamples = SamplesOfType(map.type);
  if (entrySamples == nullptr) return nbase::Fail(N_E_NOT_SUPPORTED);
  const NUInt entries = 1u << indexBits;
  if (map.count != 3 * entries) return RefuseMalformed();

  const std::size_t sampleSize = entrySamples->bits / 8;
  plan.palette.resize(map.bytes.size());
  for (std::size_t i = 0; i < entries; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const NByte* from = map.bytes.data() + (c * entries + i) * sampleSize;
      std::copy(from, from + sampleSize, plan.palette.data() + (i * 3 + c) * sampleSize);
    }
  }
  plan.paletteLength = entries;
  const NPixelFormat entryFormat =
      PixelFormatFields::Make({.colorSpace = kColorSpaceRgb,
                               .channelCount = 3,
                               .sampleType = SampleTypeOf(entrySamples->format),
                               .bitsPerSampleLog2 = Log2(entrySamples->bits)});
  plan.pixelFormat = entryFormat | (Log2(indexBits) + 1) << 24;
  return N_OK;
}

bool TypeFitsSample(NUShort type, const TiffSample& sample) {
  const TypeSamples* typeSamples = SamplesOfType(type);
  if (typeSamples == nullptr || typeSamples->format != sample.format) return false;
  return type == kTiffByte ? sample.bits <= 8 : typeSamples->bits == sample.bits;
}

NResult CheckSampleValues(const std::optional<TiffValues>& values, const TiffDirectory& d) {
  if (!values) return N_OK;
  if (values->count != d.samples.size() || !TypeFitsSample(values->type, d.samples.front())) {
    return RefuseMalformed();
  }
  return N_OK;
}

NResult PlanRange(const TiffDirectory& d, bool isPalette, TiffImagePlan& plan) {
  const std::optional<TiffValues>& min = d.minSampleValue;
  const std::optional<TiffValues>& max = d.maxSampleValue;
  N_CHECK(CheckSampleValues(min, d));
  N_CHECK(CheckSampleValues(max, d));
  if (min && max && (min->type != max->type || min->count != max->count)) return RefuseMalformed();
  // A palette image's minimum and maximum are palette entries, which the
  // index values of these fields do not describe.
  if (isPalette) return N_OK;
  if (min) plan.minValue = min->bytes;
  if (max) plan.maxValue = max->bytes;
  plan.whiteIsZero = *d.photometric == kWhiteIsZero;
  return N_OK;
}

}  // namespace

NResult TiffPlanPixels(const TiffDirectory& directory, TiffImagePlan& plan) {
  PixelFormatFields fields;
  bool isPalette = false;
  N_CHECK(ChooseColour(directory, fields, isPalette));
  const TiffSample& sample = directory.samples.front();
  if (isPalette) {
    N_CHECK(PlanPalette(directory, plan));
  } else {
    fields.channelCount = static_cast<NUInt>(directory.samples.size());
    fields.sampleType = SampleTypeOf(sample.format);
    fields.bitsPerSampleLog2 = Log2(sample.bits);
    fields.isPlanar = plan.grid.planes > 1;
    plan.pixelFormat = PixelFormatFields::Make(fields);
  }
  N_CHECK(PlanRange(directory, isPalette, plan));
  return N_OK;
}

}  // namespace nraster::tiff
