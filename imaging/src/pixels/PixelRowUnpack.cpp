// One row of samples to normalised double rows.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "nbase/NCheck.h"
#include "pixels/NormalisedGray.h"
#include "pixels/PackedBits.h"
#include "pixels/PixelRowKernels.h"
#include "pixels/SampleLayouts.h"

namespace {

using nraster::PackedSamples;
using nraster::WholeSamples;

// Sample i of one channel, as the layout's sample type.
template <typename T>
struct WholeSampleReader {
  const NByte* first;
  std::size_t byteStep;
  T operator()(NSizeType i) const { return nraster::LoadSample<T>(first + i * byteStep); }
};

// Packed samples have no byte address of their own, so this reader keeps the row start and hands
// the sample index on, where WholeSampleReader turns the index into a byte offset.
struct PackedSampleReader {
  const NByte* row;
  NUInt bits;
  std::uint8_t operator()(NSizeType i) const {
    return static_cast<std::uint8_t>(nraster::ReadPackedBits(row, i, bits));
  }
};

template <typename T>
WholeSampleReader<T> ReaderOf(WholeSamples<T>, const void* channel, NSizeType step) {
  // The step counts samples, so it is scaled to bytes here: a step of 3 with 2-byte samples puts 6
  // bytes between neighbours.
  return {static_cast<const NByte*>(channel), std::size_t{step} * sizeof(T)};
}

// The step is ignored: samples are located by index and bit width alone.
PackedSampleReader ReaderOf(PackedSamples layout, const void* channel, NSizeType) {
  return {static_cast<const NByte*>(channel), layout.bits};
}

// From this many pixels on, byte-sized samples are normalised through a table
// of their 256 values: the same divisions, done once per row.
constexpr NSizeType kTableThreshold = 256;

// Writes one channel to row in one of three ways: zeros for a flat range, a table for long rows of
// byte-sized samples, or one ToUnit call per sample. The channel pointer already selects the
// samples; channelIndex only selects the matching bounds.
template <typename Layout>
void UnpackChannel(Layout layout, const void* channel, NSizeType step, const void* minValue,
                   const void* maxValue, NUInt channelIndex, NSizeType count, double* row) {
  const auto range = nraster::ChannelRange(layout, minValue, maxValue, channelIndex);
  // No sample is read in this case. An extra channel with a flat range therefore turns the
  // prefilled alpha of 1 into 0.
  if (range.IsFlat()) {
    std::fill_n(row, count, 0.0);
    return;
  }
  const auto read = ReaderOf(layout, channel, step);
  using Sample = decltype(read(0));
  // Packed samples take this path too, because their reader returns std::uint8_t.
  if constexpr (std::is_integral_v<Sample> && sizeof(Sample) == 1) {
    if (count >= kTableThreshold) {
      double table[256];
      // The table is indexed by bit pattern: for signed bytes, entry 200 holds the unit value of
      // -56, and the cast in the lookup turns -56 back into 200 instead of a negative index.
      for (NUInt v = 0; v < 256; ++v) table[v] = range.ToUnit(static_cast<Sample>(v));
      for (NSizeType i = 0; i < count; ++i) row[i] = table[static_cast<std::uint8_t>(read(i))];
      return;
    }
  }
  for (NSizeType i = 0; i < count; ++i) row[i] = range.ToUnit(read(i));
}

void WeighGray(const double* red, const double* green, const double* blue, NSizeType count,
               double* gray) {
  for (NSizeType i = 0; i < count; ++i) {
    gray[i] = nraster::WeightedGray(red[i], green[i], blue[i]);
  }
}

// Straight alpha headed for a format without it (or with premultiplied alpha)
// is multiplied in, which composites over black; premultiplied colour headed
// for straight alpha is divided by it, except where alpha is 0. Alpha itself
// stays. (Multiplying or dividing by an alpha of exactly 1 changes nothing.)
void ConvertAlpha(NUInt extraChannel, NInt targetExtraChannel, double* const colorRows[4],
                  const double* alpha, NSizeType count) {
  const bool multiply = extraChannel == nraster::kExtraAlpha &&
                        (targetExtraChannel == nraster::kExtraNone ||
                         targetExtraChannel == nraster::kExtraPremultipliedAlpha);
  const bool divide = extraChannel == nraster::kExtraPremultipliedAlpha &&
                      targetExtraChannel == nraster::kExtraAlpha;
  // Gray is converted along with red, green and blue. The two flags need different extraChannel
  // values, so at most one is set; with neither, the rows stay as they are.
  for (int c = 0; c < 4; ++c) {
    double* color = colorRows[c];
    if (multiply) {
      for (NSizeType i = 0; i < count; ++i) color[i] *= alpha[i];
    } else if (divide) {
      for (NSizeType i = 0; i < count; ++i) {
        // The quotient is not clamped: a colour of 0.6 with an alpha of 0.5 is stored as 1.2.
        color[i] = alpha[i] != 0.0 ? color[i] / alpha[i] : color[i];
      }
    }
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
  // Pixels start opaque and stay so unless the format has an extra channel. The fill comes before
  // the colour space check, so a row refused there still has its alpha set to 1.
  std::fill_n(alphaRow, count, 1.0);

  if (colorSpace == nraster::kColorSpaceUnspecified) return nbase::Fail(N_E_NOT_SUPPORTED);
  return nraster::VisitRow(
      colorSpace, extraChannel, sampleType, bitsPerSample, count, channels, minValue, maxValue,
      [&](auto layout, nraster::RowChannels row) {
        N_CHECK_NOT_NULL(grayRow);
        N_CHECK_NOT_NULL(redRow);
        N_CHECK_NOT_NULL(greenRow);
        N_CHECK_NOT_NULL(blueRow);

        double* const colorRows[4] = {grayRow, redRow, greenRow, blueRow};
        // A single colour channel is unpacked into grayRow. Otherwise the offset of 1 sends
        // channels 0, 1 and 2 to red, green and blue, and leaves grayRow for WeighGray.
        double* const* sampledRows = row.colorChannels == 1 ? colorRows : colorRows + 1;
        for (NUInt c = 0; c < row.colorChannels; ++c) {
          UnpackChannel(layout, channels[c], step, minValue, maxValue, c, count, sampledRows[c]);
        }
        if (row.hasExtra) {
          // The extra channel follows the colour channels both in the pointer array and in the
          // bounds, so its index is 1 after gray and 3 after RGB.
          UnpackChannel(layout, channels[row.colorChannels], step, minValue, maxValue,
                        row.colorChannels, count, alphaRow);
        }

        if (row.colorChannels == 1) {
          for (double* copy : {redRow, greenRow, blueRow}) std::copy_n(grayRow, count, copy);
        } else {
          WeighGray(redRow, greenRow, blueRow, count, grayRow);
        }
        // This has to come last: it needs the unpacked alpha, and gray must already be derived so
        // that all four rows are scaled exactly once.
        ConvertAlpha(extraChannel, targetExtraChannel, colorRows, alphaRow, count);
        return N_OK;
      });
}
