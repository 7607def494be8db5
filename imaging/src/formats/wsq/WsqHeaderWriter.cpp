/*
 * Serialises the tables and headers of a WSQ file into a caller's ByteWriter. Each segment writer
 * compares the room left with the size of its whole segment before its first put, so the puts that
 * follow need no checks of their own. Real numbers pass through WsqScale, which gives a scale byte
 * and an integer, or no value, which the writers report as kInvalidArgument.
 */
#include "formats/wsq/WsqHeaderWriter.h"

#include "formats/wsq/WsqFormat.h"
#include "formats/wsq/WsqScaledNumber.h"

namespace nraster {

namespace {

// Sign byte, scale byte and 32-bit magnitude: 1 + 1 + 4.
constexpr NULong kTapSize = 6;
// Marker, length field and one length byte for each filter.
constexpr NULong kTransformTableFixedSize = 2 + 2 + 1 + 1;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 255;

// The cast to 16 bits relies on the caller having scaled with kWsqScaledBound16.
void PutScaled16(const WsqScaledNumber& number, nbase::ByteWriter& writer) {
  writer.PutU8(number.scale);
  writer.PutU16(static_cast<std::uint16_t>(number.value));
}

// Q and Z of one subband; all four fields 0 for a subband that is not coded.
bool PutBin(float binWidth, float zeroBinWidth, nbase::ByteWriter& writer) {
  // Both widths are scaled before either is put, so a failure leaves no half-written bin.
  const std::optional<WsqScaledNumber> width = WsqScale(binWidth, kWsqScaledBound16);
  const std::optional<WsqScaledNumber> zeroWidth = WsqScale(zeroBinWidth, kWsqScaledBound16);
  if (!width || !zeroWidth) return false;
  PutScaled16(*width, writer);
  PutScaled16(*zeroWidth, writer);
  return true;
}

bool PutTaps(const WsqHalfFilter& filter, nbase::ByteWriter& writer) {
  for (int k = 0; k < filter.count; ++k) {
    const float tap = filter.taps[k];
    // The sign has its own byte, so the magnitude is scaled: -0.25 is stored as sign 1 and 0.25.
    const std::optional<WsqScaledNumber> magnitude =
        WsqScale(tap < 0 ? -tap : tap, kWsqScaledBound32);
    if (!magnitude) return false;
    writer.PutU8(tap < 0 ? 1 : 0);
    writer.PutU8(magnitude->scale);
    writer.PutU32(magnitude->value);
  }
  return true;
}

}  // namespace

// Half filters of 5 and 4 taps give 6 + 6 * 9 = 60 bytes.
NULong WsqTransformTableSize(const WsqFilters& filters) {
  return kTransformTableFixedSize +
         kTapSize * static_cast<NULong>(filters.lowPass.count + filters.highPass.count);
}

CoderStatus WsqWriteTransformTable(const WsqFilters& filters, nbase::ByteWriter& writer) {
  const NULong size = WsqTransformTableSize(filters);
  if (writer.Remaining() < size) return CoderStatus::kOutputFull;
  writer.PutU16(kWsqTransformTable);
  // The length field leaves out the marker: 58 for a 60-byte segment.
  writer.PutU16(static_cast<std::uint16_t>(size - kWsqMarkerSize));
  // The full lengths are stored, 9 and 7 for half counts of 5 and 4, though just the half taps
  // follow.
  writer.PutU8(static_cast<std::uint8_t>(filters.lowPass.Length()));
  writer.PutU8(static_cast<std::uint8_t>(filters.highPass.Length()));
  const bool written = PutTaps(filters.lowPass, writer) && PutTaps(filters.highPass, writer);
  return written ? CoderStatus::kOk : CoderStatus::kInvalidArgument;
}

CoderStatus WsqWriteQuantizationTable(const WsqQuantization& widths, nbase::ByteWriter& writer) {
  if (writer.Remaining() < kWsqQuantizationTableSize) return CoderStatus::kOutputFull;
  writer.PutU16(kWsqQuantizationTable);
  writer.PutU16(kWsqQuantizationTableLength);
  writer.PutU8(kWsqBinCentreScale);
  writer.PutU16(kWsqBinCentreValue);
  // Every subband takes 6 bytes, coded or not: 64 * 6 = 384, plus 2 for the length and 3 for the
  // bin centre, makes 389.
  for (int k = 0; k < kWsqSubbandCount; ++k) {
    if (!PutBin(widths.binWidth[k], widths.zeroBinWidth[k], writer)) {
      return CoderStatus::kInvalidArgument;
    }
  }
  return CoderStatus::kOk;
}

CoderStatus WsqWriteFrameHeader(const WsqFrameHeader& frame, nbase::ByteWriter& writer) {
  // Scaled ahead of the first put, so a shift or scale that does not fit leaves the writer
  // untouched.
  const std::optional<WsqScaledNumber> shift = WsqScale(frame.shift, kWsqScaledBound16);
  const std::optional<WsqScaledNumber> scale = WsqScale(frame.scale, kWsqScaledBound16);
  if (!shift || !scale) return CoderStatus::kInvalidArgument;
  if (writer.Remaining() < kWsqFrameHeaderSize) return CoderStatus::kOutputFull;
  writer.PutU16(kWsqStartOfFrame);
  writer.PutU16(kWsqFrameHeaderLength);
  writer.PutU8(kBlack);
  writer.PutU8(kWhite);
  // Height goes before width. The casts keep 16 bits, so the caller must hold both sides to
  // kWsqMaxDimension.
  writer.PutU16(static_cast<std::uint16_t>(frame.height));
  writer.PutU16(static_cast<std::uint16_t>(frame.width));
  PutScaled16(*shift, writer);
  PutScaled16(*scale, writer);
  writer.PutU8(0);
  writer.PutU16(0);
  return CoderStatus::kOk;
}

CoderStatus WsqWriteBlockHeader(std::uint8_t huffmanTable, nbase::ByteWriter& writer) {
  if (writer.Remaining() < kWsqBlockHeaderSize) return CoderStatus::kOutputFull;
  writer.PutU16(kWsqStartOfBlock);
  // The length of 3 covers itself and the table byte.
  writer.PutU16(kWsqBlockHeaderLength);
  writer.PutU8(huffmanTable);
  return CoderStatus::kOk;
}

}  // namespace nraster
