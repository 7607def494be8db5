// The resolution is looked up apart from the decoding: a walk over the
// segments by their lengths, up to the first block.
#include <algorithm>
#include <climits>
#include <string_view>

#include "bytes/ByteCursor.h"
#include "formats/jpeg/JpegMarkers.h"
#include "formats/nistcom/NistComKeys.h"
#include "formats/nistcom/NistComList.h"
#include "formats/wsq/WsqDecoder.h"

namespace nraster {

namespace {

// A decimal integer from the text's leading sign and digits, 0 without any
// digits; values beyond an int are held at its limits.
int LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min<long long>(magnitude * 10 + (text[i] - '0'), 1LL + INT_MAX);
  }
  const long long value = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

CoderStatus PpiOfComment(std::string_view text, int& ppi) {
  FetList list;
  const CoderStatus parsed = FetListFromText(text, list);
  if (parsed != CoderStatus::kOk) return parsed;
  std::optional<std::string_view> value;
  const bool found = FetListGetPpi(list, value) == CoderStatus::kOk && value;
  ppi = found ? LeadingInteger(*value) : kWsqNoResolution;
  return CoderStatus::kOk;
}

}  // namespace

CoderStatus WsqGetPpi(const NByte* data, NULong length, int& ppi) noexcept {
  nbase::ByteReader reader(data, length, nbase::ByteOrder::kBigEndian);
  std::uint16_t marker = 0;
  if (!reader.ReadU16(marker) || marker != kWsqStartOfImage) return CoderStatus::kCorruptData;
  for (;;) {
    if (!reader.ReadU16(marker) || marker <= kWsqStartOfImage || marker > kWsqComment) {
      return CoderStatus::kCorruptData;
    }
    if (marker == kWsqStartOfBlock || marker == kWsqEndOfImage) {
      ppi = kWsqNoResolution;
      return CoderStatus::kOk;
    }
    if (marker == kWsqComment) {
      std::string_view text;
      if (CommentRead(reader, text) != CoderStatus::kOk) return CoderStatus::kCorruptData;
      if (text.starts_with(nistcom::kNistCom)) return PpiOfComment(text, ppi);
      continue;
    }
    std::uint16_t segmentLength = 0;
    if (!reader.ReadU16(segmentLength) || segmentLength < 2 || !reader.Skip(segmentLength - 2u)) {
      return CoderStatus::kCorruptData;
    }
  }
}

}  // namespace nraster
