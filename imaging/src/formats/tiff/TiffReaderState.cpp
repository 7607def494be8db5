/*
 * Each range is held against the file's length before its offset, counted from the base, becomes a
 * stream position or an address in a memory stream's block.
 */
#include "formats/tiff/TiffReaderState.h"

#include "nbase/NCheck.h"
#include "nbase/NMemoryStreamFields.h"

namespace nraster::tiff {

NResult CheckWithinFile(const TiffReaderState& state, NULong offset, NULong count) {
  // Comparing count with what remains after offset avoids a sum that could wrap, and the first
  // test keeps the subtraction from wrapping. With length 100, offset 90 and count 11 fail (11 >
  // 10); offset 100 and count 0 pass.
  if (offset > state.length || count > state.length - offset) {
    return nbase::Fail(N_E_END_OF_STREAM);
  }
  return N_OK;
}

NResult ReadBytesAt(const TiffReaderState& state, NULong offset, std::span<NByte> bytes) {
  N_CHECK(CheckWithinFile(state, offset, bytes.size()));
  N_CHECK(NStreamSetPosition(state.stream, state.base + static_cast<NLong>(offset)));
  std::size_t read = 0;
  N_CHECK(NStreamRead(state.stream, bytes.data(), bytes.size(), &read));
  if (read != bytes.size()) return nbase::Fail(N_E_END_OF_STREAM);
  return N_OK;
}

NResult BytesAt(const TiffReaderState& state, NULong offset, NULong count,
                std::vector<NByte>& storage, std::span<const NByte>& bytes) {
  N_CHECK(CheckWithinFile(state, offset, count));
  // A memory stream's block is read where it lies; its length bounds the
  // file's, so the bytes are within the block.
  if (NTypeIsInstanceOfTypeInternal(NMemoryStreamTypeOf(), state.stream)) {
    const auto& memory = *reinterpret_cast<const NMemoryStreamFields*>(state.stream);
    // This view lasts only as long as the stream's block; storage stays untouched.
    bytes = {memory.buffer.Data + state.base + offset, static_cast<std::size_t>(count)};
    return N_OK;
  }
  storage.resize(static_cast<std::size_t>(count));
  N_CHECK(ReadBytesAt(state, offset, storage));
  bytes = storage;
  return N_OK;
}

}  // namespace nraster::tiff
