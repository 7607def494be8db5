// Marker segments shared by the coders of the JPEG family (lossless JPEG and
// WSQ): comments and Huffman tables, read and written through big-endian
// byte cursors.
#pragma once

#include <cstdint>
#include <string_view>

#include "bytes/ByteCursor.h"
#include "formats/CoderStatus.h"
#include "formats/jpeg/HuffmanCode.h"

namespace nraster {

// Markers, each the byte 0xFF followed by its code.
constexpr std::uint16_t kJpegStartOfImage = 0xFFD8;
constexpr std::uint16_t kJpegEndOfImage = 0xFFD9;
constexpr std::uint16_t kJpegApplication0 = 0xFFE0;
constexpr std::uint16_t kJpegComment = 0xFFFE;
constexpr std::uint16_t kJpegLosslessHuffmanFrame = 0xFFC3;
constexpr std::uint16_t kJpegHuffmanTable = 0xFFC4;
constexpr std::uint16_t kJpegStartOfScan = 0xFFDA;

// Sizes of the segments, marker included.
constexpr NULong CommentSegmentSize(NULong textLength) { return 4 + textLength; }
constexpr NULong HuffmanTableSegmentSize(int valueCount) { return 21 + valueCount; }

// Writes the marker, the length and the text, without a terminating zero.
// kOutputFull, with nothing written, when the segment does not fit;
// kInvalidArgument for a text beyond the 16-bit length.
CoderStatus CommentWrite(std::uint16_t marker, std::string_view text, nbase::ByteWriter& writer);

// Reads a comment's length and text, the marker having been read. The text
// is a view of the reader's bytes, up to the first zero byte if it holds
// one. kCorruptData when the comment runs past the end of the bytes.
CoderStatus CommentRead(nbase::ByteReader& reader, std::string_view& text);

// Writes a table segment holding one table: marker, length, identifier,
// the 16 counts and the symbols. Failures as for CommentWrite.
CoderStatus HuffmanTableWrite(std::uint16_t marker, std::uint8_t identifier,
                              const HuffmanTable& table, nbase::ByteWriter& writer);

// Reads one table of a table segment, the marker having been read. With
// readLength, the segment's length is read first and `remaining` set to the
// bytes that follow it; each table read takes its bytes from `remaining`, so
// that a segment of several tables is read until `remaining` is 0.
// kCorruptData for more than 256 symbols or a table that runs past the
// segment or the bytes.
CoderStatus HuffmanTableRead(nbase::ByteReader& reader, bool readLength, NULong& remaining,
                             std::uint8_t& identifier, HuffmanTable& table);

}  // namespace nraster
