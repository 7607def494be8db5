// Validity and pixel width of a pixel-format word.
#include "NPixelFormat.h"
#include "rasterlib/PixelFormatFields.h"

namespace {

using nraster::PixelFormatFields;

// An unspecified colour space may have any number of channels but no extra one. Gray needs exactly
// one colour channel and RGB three, the extra channel not counted.
bool HasValidColorChannels(const PixelFormatFields& f) {
  switch (f.colorSpace) {
    case nraster::kColorSpaceUnspecified:
      return f.extraChannel == nraster::kExtraNone;
    case nraster::kColorSpaceGray:
      return f.ColorChannelCount() == 1;
    case nraster::kColorSpaceRgb:
      return f.ColorChannelCount() == 3;
    default:
      return false;
  }
}

// Unsigned samples have no lower limit here, signed ones start at 8 bits and floating-point ones
// at 32.
bool HasValidSampleType(const PixelFormatFields& f) {
  switch (f.sampleType) {
    case nraster::kSampleUnsigned:
      return true;
    case nraster::kSampleSigned:
      return f.BitsPerSample() >= 8;
    case nraster::kSampleFloat:
      return f.BitsPerSample() >= 32;
    default:
      return false;
  }
}

}  // namespace

// Each rule is worked out on its own and all must hold.
NBool NPixelFormatIsValid(NPixelFormat pixelFormat) {
  const PixelFormatFields f = PixelFormatFields::Of(pixelFormat);
  const bool hasChannels = f.channelCount != 0;
  // Samples narrower than a byte are allowed only for a single channel: one 4-bit channel passes,
  // three do not. ChannelPointers relies on this when it computes whole-byte offsets.
  const bool subByteSamplesStandAlone = f.channelCount == 1 || f.BitsPerSample() >= 8;
  const bool paletteEntriesAreWholeByteRgb =
      !f.IsIndexed() || (f.colorSpace == nraster::kColorSpaceRgb && f.BitsPerSample() >= 8);
  const bool indicesFitInAByte = f.indexField <= 4;
  const bool planesHoldSeveralChannels = !f.isPlanar || (!f.IsIndexed() && f.channelCount > 1);
  // The field holds a base-2 logarithm, so 6 stands for 64 bits.
  const bool samplesFitIn64Bits = f.bitsPerSampleLog2 <= 6;
  const bool extraChannelBesidesColor = f.extraChannel == nraster::kExtraNone ||
                                        ((f.extraChannel == nraster::kExtraAlpha ||
                                          f.extraChannel == nraster::kExtraPremultipliedAlpha) &&
                                         f.channelCount > 1);
  const bool valid = hasChannels && subByteSamplesStandAlone && paletteEntriesAreWholeByteRgb &&
                     indicesFitInAByte && planesHoldSeveralChannels && samplesFitIn64Bits &&
                     HasValidSampleType(f) && extraChannelBesidesColor && HasValidColorChannels(f);
  return valid ? NTrue : NFalse;
}

// Does not check validity, so callers with an unknown word should ask NPixelFormatIsValid first.
NInt NPixelFormatGetBitsPerPixelFunc(NPixelFormat pixelFormat) {
  return static_cast<NInt>(PixelFormatFields::Of(pixelFormat).BitsPerPixel());
}
