// Normalised double rows to one row of samples.
#include <algorithm>

#include "nbase/NCheck.h"
#include "pixels/PackedBits.h"
#include "pixels/PixelRowKernels.h"
#include "pixels/SampleLayouts.h"

namespace {

using nraster::PackedSamples;
using nraster::WholeSamples;

// Writes one channel, leaving the samples of the other channels between its own untouched. Values
// are mapped from the unit scale to the channel's own range.
template <typename T>
void PackChannel(WholeSamples<T> layout, const double* row, NSizeType count, void* channel,
                 NSizeType step, const void* minValue, const void* maxValue, NUInt channelIndex) {
  const auto range = nraster::ChannelRange(layout, minValue, maxValue, channelIndex);
  auto* sample = static_cast<NByte*>(channel);
  // The step counts samples, not bytes: a step of 3 with 2-byte samples moves 6 bytes.
  const std::size_t byteStep = std::size_t{step} * sizeof(T);
  for (NSizeType i = 0; i < count; ++i, sample += byteStep) {
    nraster::StoreSample<T>(sample, range.FromUnit(row[i]));
  }
}

// The step is ignored, since samples narrower than a byte occur only in formats with one channel
// and follow one another directly.
void PackChannel(PackedSamples layout, const double* row, NSizeType count, void* channel, NSizeType,
                 const void* minValue, const void* maxValue, NUInt channelIndex) {
  const auto range = nraster::ChannelRange(layout, minValue, maxValue, channelIndex);
  nraster::PackedBitsWriter writer(static_cast<NByte*>(channel), layout.bits);
  for (NSizeType i = 0; i < count; ++i) writer.Put(range.FromUnit(row[i]));
  // Has to come after the last Put, as the samples need not end on a byte boundary: five 1-bit
  // samples fill only part of a byte.
  writer.Finish();
}

}  // namespace

// VisitRow settles the sample layout and the channel counts, and the callback then packs one
// channel at a time.
NResult NPixelRowPack(const double* grayRow, const double* redRow, const double* greenRow,
                      const double* blueRow, const double* alphaRow, NSizeType count,
                      NByte* const* channels, NSizeType step, NUInt colorSpace, NUInt extraChannel,
                      NUInt sampleType, NUInt bitsPerSample, const void* minValue,
                      const void* maxValue) {
  NErrorReset();
  return nraster::VisitRow(
      colorSpace, extraChannel, sampleType, bitsPerSample, count, channels, minValue, maxValue,
      [&](auto layout, nraster::RowChannels row) {
        // Only the rows about to be read are required, so a gray destination may get NULL for red,
        // green and blue.
        if (row.colorChannels == 1) {
          N_CHECK_NOT_NULL(grayRow);
        } else {
          N_CHECK_NOT_NULL(redRow);
          N_CHECK_NOT_NULL(greenRow);
          N_CHECK_NOT_NULL(blueRow);
        }
        const double* const rgbRows[3] = {redRow, greenRow, blueRow};
        const double* const* colorRows = row.colorChannels == 1 ? &grayRow : rgbRows;
        for (NUInt c = 0; c < row.colorChannels; ++c) {
          PackChannel(layout, colorRows[c], count, channels[c], step, minValue, maxValue, c);
        }
        // The extra channel's pointer and range follow those of the colours, at index 1 for gray
        // and 3 for RGB.
        if (row.hasExtra) {
          N_CHECK_NOT_NULL(alphaRow);
          PackChannel(layout, alphaRow, count, channels[row.colorChannels], step, minValue,
                      maxValue, row.colorChannels);
        }
        return N_OK;
      });
}
