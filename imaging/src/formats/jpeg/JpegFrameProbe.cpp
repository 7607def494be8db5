#include "formats/jpeg/JpegFrameProbe.h"

#include <algorithm>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "image/SizeArithmetic.h"

namespace nraster {

namespace {

constexpr std::size_t kReadAhead = 4096;

bool IsStartOfFrame(NByte marker) {
  // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning)
  // share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Lossless processes: Huffman (0xC3), differential Huffman (0xC7),
// arithmetic (0xCB) and differential arithmetic (0xCF).
bool IsLosslessFrame(NByte marker) { return (marker & 0x03) == 0x03; }

// Markers that stand alone, without a length: TEM, the restart markers and
// SOI.
bool HasNoLength(NByte marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

constexpr NByte kStartOfScan = 0xDA;
constexpr NByte kEndOfImage = 0xD9;

}  // namespace

JpegFrameProbe::~JpegFrameProbe() { NFree(bytes_); }

NResult JpegFrameProbe::Fetch(std::size_t count, bool* pAvailable) {
  const NULong needed = NULong{position_} + count;
  if (needed > length_) {
    const NULong capacity = std::max<NULong>(needed, NULong{length_} + kReadAhead);
    if (!FitsInBlock(capacity)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
    if (capacity > capacity_) {
      void* block = bytes_;
      N_CHECK(NReAlloc(&block, static_cast<NSizeType>(capacity)));
      bytes_ = static_cast<NByte*>(block);
      capacity_ = capacity;
    }
    while (length_ < needed) {
      std::size_t countRead = 0;
      // A failed read ends the load as it would inside libjpeg.
      if (NFailed(NStreamRead(stream_, bytes_ + length_, capacity_ - length_, &countRead))) {
        return nbase::Fail(N_E_FAILED);
      }
      if (countRead == 0) break;
      length_ += countRead;
    }
  }
  *pAvailable = needed <= length_;
  return N_OK;
}

NResult JpegFrameProbe::FindFrame(bool* pLossless) {
  *pLossless = false;
  bool available = false;
  N_CHECK(Fetch(2, &available));
  if (!available || bytes_[0] != 0xFF || bytes_[1] != 0xD8) return N_OK;
  position_ = 2;
  for (;;) {
    N_CHECK(Fetch(2, &available));
    if (!available || bytes_[position_] != 0xFF) return N_OK;
    const NByte marker = bytes_[position_ + 1];
    position_ += 2;
    if (marker == 0xFF) {
      --position_;  // a fill byte before the marker
      continue;
    }
    if (IsStartOfFrame(marker)) {
      *pLossless = IsLosslessFrame(marker);
      return N_OK;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) return N_OK;
    if (HasNoLength(marker)) continue;
    N_CHECK(Fetch(2, &available));
    if (!available) return N_OK;
    const std::size_t length = std::size_t{bytes_[position_]} << 8 | bytes_[position_ + 1];
    N_CHECK(Fetch(length, &available));
    if (!available) return N_OK;
    position_ += length;
  }
}

NResult JpegFrameProbe::Run(HNStream hStream, bool* pLossless) {
  stream_ = hStream;
  N_CHECK(FindFrame(pLossless));
  return N_OK;
}

}  // namespace nraster
