// An open TIFF file between its reads: its byte order, where it starts,
// where its next directory lies, and access to its bytes by offset.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "bytes/ByteCursor.h"
#include "NStream.h"

namespace nraster::tiff {

struct TiffReaderState {
  HNStream stream = nullptr;
  nbase::ByteOrder byteOrder = nbase::ByteOrder::kLittleEndian;
  // The stream position of the byte-order mark: every offset in the file
  // counts from here.
  NLong base = 0;
  // Bytes from the base to the end of the stream.
  NULong length = 0;
  // Offset of the next directory; none after the last.
  std::optional<NULong> nextDirectory;
  // Offsets of the directories read so far, in ascending order: a chain
  // that comes back to one of them ends there instead of returning pages
  // without end.
  std::vector<NULong> visitedDirectories;
  // Bytes of the file that the images read so far need at their coding's
  // best density. Each image must be codable in the bytes not yet claimed,
  // so that a chain of directories that all name the same few bytes cannot
  // each make the reader allocate what the whole file could code.
  NULong claimedBytes = 0;
};

// -15 when the count bytes at offset do not all lie within the file.
NResult CheckWithinFile(const TiffReaderState& state, NULong offset, NULong count);

// Reads exactly bytes.size() bytes at offset; -15 when the file ends first.
NResult ReadBytesAt(const TiffReaderState& state, NULong offset, std::span<NByte> bytes);

// The count bytes at offset: in place for a memory stream, else read into
// storage. -15 when they do not all lie within the file.
NResult BytesAt(const TiffReaderState& state, NULong offset, NULong count,
                std::vector<NByte>& storage, std::span<const NByte>& bytes);

}  // namespace nraster::tiff
