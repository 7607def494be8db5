// One row of samples to normalised double rows.
#include <algorithm>

#include "NCheck.h"
#include "PackedBits.h"
#include "PixelRowKernels.h"
#include "SampleLayouts.h"

namespace {

using nraster::PackedSamples;
using nraster::WholeSamples;

// step counts samples, not bytes: for interleaved 16-bit RGB a step of 3 moves the pointer 6
// bytes. A flat range gives a row of zeros without reading the samples.
template <typename T>
void UnpackChannel(WholeSamples<T> layout, const void* channel, NSizeType step,
                   const void* minValue, const void* maxValue, NUInt channelIndex,
                   NSizeType count, double* row) {
  const auto range = nraster::ChannelRange(layout, minValue, maxValue, channelIndex);
  if (range.IsFlat()) {
    std::fill_n(row, count, 0.0);
    return;
  }
  const auto* sample = static_cast<const NByte*>(channel);
  const std::size_t byteStep = std::size_t{step} * sizeof(T);
  for (NSizeType i = 0; i < count; ++i, sample += byteStep) {
    row[i] = range.ToUnit(nraster::LoadSample<T>(sample));
  }
}

// Samples narrower than a byte are addressed by their index i, so the step is ignored and the
// samples of a channel must lie next to each other.
void UnpackChannel(PackedSamples layout, const void* channel, NSizeType, const void* minValue,
                   const void* maxValue, NUInt channelIndex, NSizeType count, double* row) {
  const auto range = nraster::ChannelRange(layout, minValue, maxValue, channelIndex);
  if (range.IsFlat()) {
    std::fill_n(row, count, 0.0);
    return;
  }
  const auto* bytes = static_cast<const NByte*>(channel);
  for (NSizeType i = 0; i < count; ++i) {
    row[i] = range.ToUnit(static_cast<std::uint8_t>(nraster::ReadPackedBits(bytes, i, layout.bits)));
  }
}

void WeighGray(const double* red, const double* green, const double* blue, NSizeType count,
               double* gray) {
  for (NSizeType i = 0; i < count; ++i) {
    // The weights add up to 1000 and the division comes last, so red, green and blue of 1.0 give a
    // gray of exactly 1.0.
    gray[i] = (299.0 * red[i] + 587.0 * green[i] + 114.0 * blue[i]) / 1000.0;
  }
}

// Straight alpha headed for a format without it (or with premultiplied alpha)
// is multiplied in, which composites over black; premultiplied colour headed
// for straight alpha is divided by it. Alpha itself stays.
void ConvertAlpha(NUInt extraChannel, NInt targetExtraChannel, double* const colorRows[4],
                  const double* alpha, NSizeType count) {
  const bool multiply = extraChannel == nraster::kExtraAlpha &&
                        (targetExtraChannel == nraster::kExtraNone ||
                         targetExtraChannel == nraster::kExtraPremultipliedAlpha);
  const bool divide = extraChannel == nraster::kExtraPremultipliedAlpha &&
                      targetExtraChannel == nraster::kExtraAlpha;
  // Equal alpha kinds, a source without alpha and any target value not named above leave the
  // colours as they are.
  if (!multiply && !divide) return;
  for (NSizeType i = 0; i < count; ++i) {
    const double a = alpha[i];
    // An alpha of 1 would change nothing. When dividing, an alpha of 0 would give infinity or NaN,
    // so the colour is kept; when multiplying, it goes on and turns the colour to 0.
    if (a == 1.0 || (divide && a == 0.0)) continue;
    // Gray is scaled along with red, green and blue, which keeps it their weighted sum. The
    // quotient is not clamped: a colour of 0.6 with alpha 0.5 becomes 1.2.
    for (int c = 0; c < 4; ++c) colorRows[c][i] = multiply ? colorRows[c][i] * a : colorRows[c][i] / a;
  }
}

}  // namespace

NResult NPixelRowUnpack(const NByte* const* channels, NSizeType step, NUInt colorSpace,
                        NUInt extraChannel, NUInt sampleType, NUInt bitsPerSample,
                        const void* minValue, const void* maxValue, NSizeType count,
                        double* grayRow, double* redRow, double* greenRow, double* blueRow,
                        double* alphaRow, NInt targetExtraChannel) {
  NErrorReset();
  if (count != 0) N_CHECK_NOT_NULL(alphaRow);
  // Pixels count as opaque unless an extra channel overwrites this row below. It is filled before
  // the format is checked, so a call refused for its colour space has already changed it.
  std::fill_n(alphaRow, count, 1.0);

  if (colorSpace == nraster::kColorSpaceUnspecified) return nbase::Fail(N_E_NOT_SUPPORTED);
  const NUInt colorChannels = nraster::KernelColorChannels(colorSpace);
  if (colorChannels == 0) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  const bool hasExtra = extraChannel != nraster::kExtraNone;
  const NUInt channelCount = colorChannels + (hasExtra ? 1 : 0);

  return nraster::VisitSampleLayout(sampleType, bitsPerSample, channelCount, [&](auto layout) {
    // An empty row succeeds here before the pointer checks, so its other pointers may be null.
    if (count == 0) return N_OK;
    N_CHECK_NOT_NULL(channels);
    N_CHECK_NOT_NULL(minValue);
    N_CHECK_NOT_NULL(maxValue);
    N_CHECK_NOT_NULL(grayRow);
    N_CHECK_NOT_NULL(redRow);
    N_CHECK_NOT_NULL(greenRow);
    N_CHECK_NOT_NULL(blueRow);

    double* const colorRows[4] = {grayRow, redRow, greenRow, blueRow};
    // Gray samples go to row 0; RGB samples start at row 1, leaving row 0 for the gray computed
    // from them.
    double* const* sampledRows = colorChannels == 1 ? colorRows : colorRows + 1;
    for (NUInt c = 0; c < colorChannels; ++c) {
      UnpackChannel(layout, channels[c], step, minValue, maxValue, c, count, sampledRows[c]);
    }
    // The extra channel follows the colours, at index 1 for gray and 3 for RGB, and its minimum
    // and maximum are taken at that same index.
    if (hasExtra) {
      UnpackChannel(layout, channels[colorChannels], step, minValue, maxValue, colorChannels,
                    count, alphaRow);
    }

    if (colorChannels == 1) {
      for (double* row : {redRow, greenRow, blueRow}) std::copy_n(grayRow, count, row);
    } else {
      WeighGray(redRow, greenRow, blueRow, count, grayRow);
    }
    // This must come after the missing rows are filled in, because it rescales all four colour
    // rows in place.
    ConvertAlpha(extraChannel, targetExtraChannel, colorRows, alphaRow, count);
    return N_OK;
  });
}
