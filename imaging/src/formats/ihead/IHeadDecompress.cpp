// Compressed IHead data: a Huffman table of code lengths 1 to 10, one
// predictor byte, then for each pixel the code of a difference's size and
// the difference's bits, most significant bit first, without byte stuffing.
#include <algorithm>

#include "bytes/ByteCursor.h"
#include "nbase/NCheck.h"
#include "formats/ihead/IHeadCodec.h"
#include "formats/jpeg/HuffmanCode.h"

namespace nraster {
namespace {

constexpr int kMaxCodeLength = 10;
constexpr int kMaxDifferenceSize = 9;

NResult Corrupt() { return nbase::Fail(N_E_FORMAT); }

// The table block: its length L, the counts of codes of each length, then
// L - 10 symbols, of which the counts use the first.
NResult ReadTable(nbase::ByteReader& reader, HuffmanTable& table,
                  HuffmanDecodingTables& decoding) {
  std::uint8_t length = 0;
  const std::uint8_t* counts = nullptr;
  if (!reader.ReadU8(length) || length < kMaxCodeLength ||
      !reader.ReadBytes(kMaxCodeLength, counts)) {
    return Corrupt();
  }
  std::copy(counts, counts + kMaxCodeLength, table.counts.begin());
  const std::size_t symbolCount = length - kMaxCodeLength;
  const std::uint8_t* symbols = nullptr;
  if (static_cast<std::size_t>(table.ValueCount()) > symbolCount ||
      !reader.ReadBytes(symbolCount, symbols)) {
    return Corrupt();
  }
  std::copy(symbols, symbols + symbolCount, table.values.begin());
  if (HuffmanDecodingTablesOf(table, decoding) != CoderStatus::kOk) return Corrupt();
  return N_OK;
}

class BitReader {
 public:
  explicit BitReader(nbase::ByteReader& reader) : reader_(reader) {}

  bool Next(int& bit) {
    if (bitsLeft_ == 0) {
      if (!reader_.ReadU8(current_)) return false;
      bitsLeft_ = 8;
    }
    --bitsLeft_;
    bit = (current_ >> bitsLeft_) & 1;
    return true;
  }

  bool Bits(int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      int bit = 0;
      if (!Next(bit)) return false;
      value = value << 1 | bit;
    }
    return true;
  }

 private:
  nbase::ByteReader& reader_;
  std::uint8_t current_ = 0;
  int bitsLeft_ = 0;
};

// The next difference: its size from the table, then that many bits; a
// value below half the size's range stands for a negative difference.
NResult ReadDifference(BitReader& bits, const HuffmanTable& table,
                       const HuffmanDecodingTables& decoding, int& difference) {
  int code = 0;
  int length = 0;
  do {
    int bit = 0;
    if (++length > kMaxCodeLength || !bits.Next(bit)) return Corrupt();
    code = code << 1 | bit;
  } while (code > decoding.maxCode[length]);
  const int size = table.values[decoding.firstValue[length] + code - decoding.minCode[length]];
  int value = 0;
  if (size > kMaxDifferenceSize || !bits.Bits(size, value)) return Corrupt();
  difference = size == 0 || value >= 1 << (size - 1) ? value : value - (1 << size) + 1;
  return N_OK;
}

// Ra left, Rb above, Rc above-left; each value is halved on its own.
NResult Predict(int predictor, int ra, int rb, int rc, int& prediction) {
  switch (predictor) {
    case 1: prediction = ra; break;
    case 2: prediction = rb; break;
    case 3: prediction = rc; break;
    case 4: prediction = ra + rb - rc; break;
    case 5: prediction = ra + rb / 2 - rc / 2; break;
    case 6: prediction = ra / 2 + rb - rc / 2; break;
    case 7: prediction = (ra + rb) / 2; break;
    default: return nbase::Fail(N_E_ARGUMENT);
  }
  return N_OK;
}

}  // namespace

NResult IHeadDecodeCompressed(std::span<const NByte> data, NUInt width, NUInt height, NUInt depth,
                              NByte* pixels) {
  nbase::ByteReader reader(data.data(), data.size());
  HuffmanTable table;
  HuffmanDecodingTables decoding;
  N_CHECK(ReadTable(reader, table, decoding));
  std::uint8_t predictor = 0;
  if (!reader.ReadU8(predictor)) return Corrupt();

  BitReader bits(reader);
  const int first = depth <= 1 ? 1 : 1 << (depth - 1);
  for (std::size_t y = 0; y < height; ++y) {
    NByte* row = pixels + y * width;
    const NByte* above = y == 0 ? nullptr : row - width;
    for (std::size_t x = 0; x < width; ++x) {
      int prediction = 0;
      if (y == 0) {
        prediction = x == 0 ? first : row[x - 1];
      } else if (x == 0) {
        prediction = above[0];
      } else {
        N_CHECK(Predict(predictor, row[x - 1], above[x], above[x - 1], prediction));
      }
      int difference = 0;
      N_CHECK(ReadDifference(bits, table, decoding, difference));
      row[x] = static_cast<NByte>(difference + prediction);
    }
  }
  return N_OK;
}

}  // namespace nraster
