// Opening and closing TIFF files: the header and the reader state.
#include <memory>
#include <new>

#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "formats/ReaderFailures.h"
#include "formats/tiff/TiffCodec.h"
#include "formats/tiff/TiffReaderState.h"

namespace nraster {
namespace {

constexpr NUShort kTiffMagic = 42;

NResult ReadByteOrder(HNStream hStream, nbase::ByteOrder& byteOrder) {
  NInt first = 0;
  NInt second = 0;
  N_CHECK(NStreamReadByte(hStream, &first));
  // A negative value marks the end of the stream, so the second byte is read only after a first
  // one.
  if (first >= 0) N_CHECK(NStreamReadByte(hStream, &second));
  if (first < 0 || second < 0) return nbase::Fail(N_E_END_OF_STREAM);
  if (first != second || (first != 'I' && first != 'M')) {
    return nbase::Fail(N_E_FORMAT, texts::kTiff.notThisFormat);
  }
  byteOrder = first == 'M' ? nbase::ByteOrder::kBigEndian : nbase::ByteOrder::kLittleEndian;
  return N_OK;
}

NResult ReadHeader(tiff::TiffReaderState& state) {
  // Taken before any read moves the stream: length counts from here, so a TIFF starting at byte
  // 200 of a 1000-byte stream has length 800.
  N_CHECK(NStreamGetPosition(state.stream, &state.base));
  N_CHECK(ReadByteOrder(state.stream, state.byteOrder));
  NLong length = 0;
  N_CHECK(NStreamGetLength(state.stream, &length));
  state.length = static_cast<NULong>(length - state.base);
  NByte rest[6];
  N_CHECK(tiff::ReadBytesAt(state, 2, rest));
  // The magic number is stored in the file's own byte order, 2A 00 after II and 00 2A after MM.
  // Both reads fit, as 2 + 4 bytes fill rest.
  nbase::ByteReader reader(rest, sizeof rest, state.byteOrder);
  NUShort magic = 0;
  NUInt firstDirectory = 0;
  reader.ReadU16(magic);
  reader.ReadU32(firstDirectory);
  if (magic != kTiffMagic) return nbase::Fail(N_E_FORMAT, texts::kTiff.notThisFormat);
  state.nextDirectory = firstDirectory;
  return N_OK;
}

}  // namespace

// The unique_ptr frees the state when the header fails; *ppState is set only on success, and the
// caller then holds the state until TiffFormatCloseFile deletes it.
NResult TiffFormatOpenFile(HNStream hStream, void** ppState) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(ppState);
  std::unique_ptr<tiff::TiffReaderState> state(new (std::nothrow) tiff::TiffReaderState);
  if (state == nullptr) return nbase::Fail(N_E_OUT_OF_MEMORY);
  state->stream = hStream;
  N_CHECK(SayEarlyEnd(ReadHeader(*state), texts::kTiff));
  *ppState = state.release();
  return N_OK;
}

void TiffFormatCloseFile(void* pState) { delete static_cast<tiff::TiffReaderState*>(pState); }

}  // namespace nraster
