/*
 * Runs an encoder's Check and then its Encode, against either a temporary memory stream or the
 * caller's own stream. File and memory saves share the temporary stream and differ in what they do
 * with its bytes; the A and W forms share one template.
 */
#include "formats/ImageEncoding.h"

#include "nbase/NCheck.h"
#include "NMemoryStream.h"
#include "formats/FileStreams.h"
#include "formats/ScopedObject.h"

namespace nraster {
namespace {

// The encoded image in a memory stream of its own.
NResult EncodeIntoMemoryStream(const ImageEncoder& encoder, ScopedObject& memory) {
  N_CHECK(encoder.Check());
  N_CHECK(NMemoryStreamCreate(memory.Out()));
  N_CHECK(encoder.Encode(memory.get()));
  return N_OK;
}

template <typename Char>
NResult EncodeToFile(const ImageEncoder& encoder, const Char* fileName) {
  N_CHECK_NOT_NULL(fileName);
  ScopedObject memory;
  N_CHECK(EncodeIntoMemoryStream(encoder, memory));
  void* bytes = nullptr;
  NLong length = 0;
  // The bytes still belong to the memory stream here, so it has to live until the file is written.
  N_CHECK(NMemoryStreamGetBuffer(memory.get(), &bytes));
  N_CHECK(NStreamGetLength(memory.get(), &length));
  ScopedObject file;
  N_CHECK(CreateFileStreamForWrite(fileName, file.Out()));
  N_CHECK(NStreamWrite(file.get(), bytes, static_cast<size_t>(length)));
  return N_OK;
}

}  // namespace

NResult EncodeToFileA(const ImageEncoder& encoder, const NAChar* fileName) {
  return EncodeToFile(encoder, fileName);
}

NResult EncodeToFileW(const ImageEncoder& encoder, const NWChar* fileName) {
  return EncodeToFile(encoder, fileName);
}

NResult EncodeToMemory(const ImageEncoder& encoder, void** ppBuffer, NSizeType* pBufferSize) {
  if (ppBuffer == nullptr || pBufferSize == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  ScopedObject memory;
  N_CHECK(EncodeIntoMemoryStream(encoder, memory));
  // Detaching takes the buffer out of the stream, which is freed on return while the caller keeps
  // the bytes.
  N_CHECK(NMemoryStreamDetachBuffer(memory.get(), ppBuffer, pBufferSize));
  return N_OK;
}

NResult EncodeToStream(const ImageEncoder& encoder, HNStream hStream) {
  N_CHECK_NOT_NULL(hStream);
  N_CHECK(encoder.Check());
  // Nothing is buffered here, so an Encode that fails midway can leave part of an image in the
  // caller's stream.
  N_CHECK(encoder.Encode(hStream));
  return N_OK;
}

}  // namespace nraster
