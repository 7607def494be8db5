// IHead files for the codec tests: headers of chosen field texts, and a
// small encoder of compressed data (compression 6) that the reader must
// decode exactly.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "formats/jpeg/HuffmanCode.h"

namespace iheadtest {

using imagingtest::Bytes;

// The header fields as the file holds them; "" is an empty field.
struct IHeadFields {
  // Each text goes into the file as it stands, so a test can store a malformed number. The
  // defaults describe a 4 x 2 image of 8-bit pixels, and 288 is the header's size without the 8
  // bytes that hold this length.
  std::string headerLength = "288";
  std::string width = "4";
  std::string height = "2";
  std::string depth = "8";
  std::string density;
  std::string compress;
  std::string complen;
  std::string align;
  std::string unitsize;
  std::string sigbit = "0";
  std::string byteOrder = "0";
  std::string pixOffset;
  std::string whitepix;
  std::string issigned = "0";
  std::string rmcm = "0";
  std::string tbbt = "0";
  std::string lrrl = "0";
};

// Text longer than the field is cut and shorter text leaves the rest of the field as it was. No
// terminator is added, so eight characters fill an 8-byte field completely. The caller must keep
// offset + size inside the header.
inline void Put(Bytes& header, std::size_t offset, std::size_t size, const std::string& text) {
  for (std::size_t i = 0; i < size && i < text.size(); ++i) {
    header[offset + i] = static_cast<NByte>(text[i]);
  }
}

// The 296 bytes of header length and header.
inline Bytes HeaderOf(const IHeadFields& f) {
  // 8 bytes of length plus 288 of header. The zero fill is what makes an empty text an empty
  // field.
  Bytes header(296, 0);
  Put(header, 0, 8, f.headerLength);
  Put(header, 114, 8, f.width);
  Put(header, 122, 8, f.height);
  Put(header, 130, 8, f.depth);
  Put(header, 138, 8, f.density);
  Put(header, 146, 8, f.compress);
  Put(header, 154, 8, f.complen);
  Put(header, 162, 8, f.align);
  Put(header, 170, 8, f.unitsize);
  Put(header, 178, 1, f.sigbit);
  Put(header, 179, 1, f.byteOrder);
  Put(header, 180, 8, f.pixOffset);
  Put(header, 188, 8, f.whitepix);
  Put(header, 196, 1, f.issigned);
  Put(header, 197, 1, f.rmcm);
  Put(header, 198, 1, f.tbbt);
  Put(header, 199, 1, f.lrrl);
  return header;
}

// The data starts right at byte 296, whatever pixOffset or complen say.
inline Bytes FileOf(const IHeadFields& fields, const Bytes& data) {
  Bytes file = HeaderOf(fields);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// Bits most significant first, without byte stuffing.
class BitWriter {
 public:
  // Takes the low `count` bits of the value; a count of 0 writes nothing, which is how a zero
  // difference ends up with no extra bits.
  void Put(std::uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      current_ = static_cast<NByte>(current_ << 1 | ((value >> bit) & 1));
      if (++bits_ == 8) Flush();
    }
  }
  // Pads the last byte with zeros at its low end: the bits 101 alone become 10100000. Nothing is
  // added when the bits end on a byte boundary.
  Bytes Finish() {
    if (bits_ != 0) {
      current_ = static_cast<NByte>(current_ << (8 - bits_));
      Flush();
    }
    return bytes_;
  }

 private:
  void Flush() {
    bytes_.push_back(current_);
    current_ = 0;
    bits_ = 0;
  }

  Bytes bytes_;
  NByte current_ = 0;
  int bits_ = 0;
};

// The prediction of the pixel at (x, y) of 8-bit rows.
inline int Prediction(const Bytes& pixels, std::size_t width, std::size_t x, std::size_t y,
                      int predictor) {
  const auto at = [&](std::size_t px, std::size_t py) { return int{pixels[py * width + px]}; };
  // The first row and column have fixed rules whatever the predictor: 128 for the very first
  // pixel, then the left neighbour, then the one above.
  if (y == 0) return x == 0 ? 128 : at(x - 1, 0);
  if (x == 0) return at(0, y - 1);
  const int a = at(x - 1, y);
  const int b = at(x, y - 1);
  const int c = at(x - 1, y - 1);
  switch (predictor) {
    case 1: return a;
    case 2: return b;
    case 3: return c;
    case 4: return a + b - c;
    // Each neighbour is halved on its own, which is not the same as halving b - c: with b = 4 and
    // c = 1 this adds 2, not 1. The reader has to round alike to get the pixels back.
    case 5: return a + b / 2 - c / 2;
    case 6: return a / 2 + b - c / 2;
    default: return (a + b) / 2;
  }
}

// The number of bits in the magnitude: 0 gives 0, -5 gives 3, 255 gives 8.
inline int SizeOf(int difference) {
  int size = 0;
  for (int magnitude = difference < 0 ? -difference : difference; magnitude != 0; magnitude >>= 1) {
    ++size;
  }
  return size;
}

// Compressed data of 8-bit pixels: an optimal table of the difference
// sizes, the predictor byte, then each pixel's size code and bits.
inline Bytes EncodeCompressed(const Bytes& pixels, std::size_t width, int predictor) {
  const std::size_t height = pixels.size() / width;
  std::vector<int> differences;
  // Sizes run from 0 to 9: predictor 4 ranges from -255 to 510, so a difference can reach 510
  // either way, which takes 9 bits.
  std::vector<NULong> frequencies(10, 0);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const int difference = pixels[y * width + x] - Prediction(pixels, width, x, y, predictor);
      differences.push_back(difference);
      ++frequencies[static_cast<std::size_t>(SizeOf(difference))];
    }
  }
  nraster::HuffmanTable table;
  std::array<nraster::HuffmanCode, nraster::kHuffmanMaxSymbols> codes;
  EXPECT_EQ(nraster::HuffmanTableFromFrequencies(frequencies, table), nraster::CoderStatus::kOk);
  EXPECT_EQ(nraster::HuffmanCodesBySymbol(table, codes), nraster::CoderStatus::kOk);
  const int symbols = table.ValueCount();
  // Counts the ten length counts and the symbols, but neither itself nor the predictor byte: four
  // symbols give 14.
  Bytes data = {static_cast<NByte>(10 + symbols)};
  data.insert(data.end(), table.counts.begin(), table.counts.begin() + 10);
  data.insert(data.end(), table.values.begin(), table.values.begin() + symbols);
  data.push_back(static_cast<NByte>(predictor));
  BitWriter bits;
  // The differences need a second pass because the code words depend on the frequencies of the
  // whole image.
  for (const int difference : differences) {
    const int size = SizeOf(difference);
    bits.Put(codes[static_cast<std::size_t>(size)].word, codes[static_cast<std::size_t>(size)].length);
    // A negative difference is stored with a leading 0 bit: -5 has size 3 and becomes -5 + 8 - 1 =
    // 2, or 010, while 5 stays 101.
    const int value = difference >= 0 ? difference : difference + (1 << size) - 1;
    bits.Put(static_cast<std::uint32_t>(value), size);
  }
  const Bytes coded = bits.Finish();
  data.insert(data.end(), coded.begin(), coded.end());
  return data;
}

// A compressed file of the pixels.
inline Bytes CompressedFile(const Bytes& pixels, std::size_t width, int predictor) {
  const Bytes data = EncodeCompressed(pixels, width, predictor);
  IHeadFields fields;
  fields.width = std::to_string(width);
  fields.height = std::to_string(pixels.size() / width);
  fields.compress = "6";
  // Covers everything after the header, the table and predictor byte included.
  fields.complen = std::to_string(data.size());
  return FileOf(fields, data);
}

}  // namespace iheadtest
