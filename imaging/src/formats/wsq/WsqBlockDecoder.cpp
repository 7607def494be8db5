#include "formats/wsq/WsqBlockDecoder.h"

#include <algorithm>

#include "formats/wsq/WsqSymbols.h"

namespace nraster {

namespace {

enum class BitStatus { kBit, kMarker, kEndOfData };

// Bits of entropy-coded data, most significant first. A 0xFF followed by 0
// is the byte 0xFF; followed by anything else it is a marker, which the
// reader does not pass.
class BitReader {
 public:
  explicit BitReader(nbase::ByteReader& reader) : reader_(reader) {}

  BitStatus Next(int& bit) {
    if (bitsLeft_ == 0) {
      const BitStatus status = FetchByte();
      if (status != BitStatus::kBit) return status;
    }
    --bitsLeft_;
    bit = (current_ >> bitsLeft_) & 1;
    return BitStatus::kBit;
  }

  // The next `count` bits as an unsigned number; here a marker is as
  // wrong as the end of the data.
  bool ReadBits(int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      int bit = 0;
      if (Next(bit) != BitStatus::kBit) return false;
      value = (value << 1) | bit;
    }
    return true;
  }

 private:
  BitStatus FetchByte() {
    std::uint8_t byte = 0;
    if (!reader_.ReadU8(byte)) return BitStatus::kEndOfData;
    if (byte == 0xFF) {
      if (reader_.Remaining() == 0) return BitStatus::kEndOfData;
      if (*reader_.Current() != 0) {
        reader_.Seek(reader_.Position() - 1);
        return BitStatus::kMarker;
      }
      reader_.Skip(1);
    }
    current_ = byte;
    bitsLeft_ = 8;
    return BitStatus::kBit;
  }

  nbase::ByteReader& reader_;
  std::uint8_t current_ = 0;
  int bitsLeft_ = 0;
};

// The next symbol (T.81 F.2.2.3), or the marker that ends the block.
BitStatus DecodeSymbol(BitReader& bits, const HuffmanTable& table,
                       const HuffmanDecodingTables& decoding, int& symbol) {
  for (;;) {
    std::int32_t code = 0;
    for (int length = 1; length <= kHuffmanMaxCodeLength; ++length) {
      int bit = 0;
      const BitStatus status = bits.Next(bit);
      if (status != BitStatus::kBit) return status;
      code = (code << 1) | bit;
      if (code <= decoding.maxCode[length]) {
        symbol = table.values[decoding.firstValue[length] + code - decoding.minCode[length]];
        return BitStatus::kBit;
      }
    }
  }
}

std::int16_t Clamped(int index) {
  return static_cast<std::int16_t>(std::clamp(index, -INT16_MAX, INT16_MAX));
}

// What one symbol stands for: a run of zeros or one index.
struct Decoded {
  int zeros = 0;
  bool isIndex = false;
  int index = 0;
};

bool Interpret(int symbol, BitReader& bits, Decoded& decoded) {
  using namespace wsqsymbol;
  int extra = 0;
  if (symbol >= 1 && symbol <= kMaxShortRun) {
    decoded = {symbol, false, 0};
    return true;
  }
  if (symbol >= kFirstDirectSymbol && symbol <= kLastDirectSymbol) {
    decoded = {0, true, symbol - kDirectOffset};
    return true;
  }
  switch (symbol) {
    case kRun8:
    case kRun16:
      if (!bits.ReadBits(symbol == kRun8 ? 8 : 16, extra)) return false;
      decoded = {extra, false, 0};
      return true;
    case kPositive8:
    case kPositive16:
      if (!bits.ReadBits(symbol == kPositive8 ? 8 : 16, extra)) return false;
      decoded = {0, true, extra};
      return true;
    case kNegative8:
    case kNegative16:
      if (!bits.ReadBits(symbol == kNegative8 ? 8 : 16, extra)) return false;
      decoded = {0, true, -extra};
      return true;
    default: return false;
  }
}

}  // namespace

CoderStatus WsqDecodeBlock(nbase::ByteReader& reader, const HuffmanTable& table,
                           const HuffmanDecodingTables& decoding, WsqCoefficientCursor& cursor) {
  BitReader bits(reader);
  while (!cursor.Full()) {
    int symbol = 0;
    const BitStatus status = DecodeSymbol(bits, table, decoding, symbol);
    if (status == BitStatus::kMarker) return CoderStatus::kOk;
    Decoded decoded;
    if (status == BitStatus::kEndOfData || !Interpret(symbol, bits, decoded)) {
      return CoderStatus::kCorruptData;
    }
    if (decoded.isIndex) {
      cursor.Put(Clamped(decoded.index));
    } else {
      cursor.Skip(static_cast<std::size_t>(decoded.zeros));
    }
  }
  return CoderStatus::kOk;
}

}  // namespace nraster
