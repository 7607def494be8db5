// Reading JP2 files: the whole file in one buffer, its header facts and
// size read by the box layer, the codestream decoded by OpenJPEG with its
// own handling of palettes and channel definitions switched off.
#include <algorithm>

#include "nbase/NMemoryStreamFields.h"
#include "formats/ReaderFailures.h"
#include "formats/jpeg2000/Jp2Boxes.h"
#include "formats/jpeg2000/Jpeg2KCodec.h"
#include "formats/jpeg2000/Jpeg2KDecodedImage.h"
#include "formats/jpeg2000/Jpeg2KInputLimit.h"
#include "formats/jpeg2000/OpenJpegGlue.h"
#include "image/ScopedBlock.h"
#include "image/SizeArithmetic.h"

namespace nraster {

namespace {

// Every tile has at least one tile-part: a start-of-tile segment of 12
// bytes and a start-of-data marker of 2.
constexpr NULong kMinTileBytes = 14;
// What OpenJPEG keeps for a code-block weighs as much as the buffers of
// this many samples (it holds 4 to 8 bytes a sample and some 300 a
// code-block).
constexpr NULong kSamplesPerCodeBlock = 64;
// The box every JP2 file begins with: its length (12), its type "jP  " and
// the bytes that show a file damaged in transfer.
constexpr NByte kSignatureBox[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                   0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};

// Refuses, before OpenJPEG allocates for them, more components than an
// image holds and sizes the codestream cannot hold or plausibly code.
NResult CheckCodestreamSize(const J2kCodestreamSize& size) {
  if (size.componentCount > kJp2MaxChannelCount) return nbase::Fail(N_E_NOT_SUPPORTED);
  if (size.tileCount > size.length / kMinTileBytes) return nbase::Fail(N_E_FORMAT);
  const NULong samples =
      CheckedProduct(CheckedProduct(size.width, size.height), size.componentCount);
  const NULong codeBlocks = samples / size.smallestCodeBlockArea;
  const NULong work =
      samples + std::min(CheckedProduct(codeBlocks, kSamplesPerCodeBlock), UINT64_MAX - samples);
  N_CHECK(CheckJpeg2KImageFitsInput(work, size.length));
  return N_OK;
}

NResult Decode(std::span<const std::uint8_t> file, openjpeg::Image& decoded) {
  const openjpeg::Codec codec = openjpeg::CreateQuietDecompressor();
  openjpeg::InputBytes input{file};
  const openjpeg::Stream stream = openjpeg::CreateInputStream(input);
  if (codec == nullptr || stream == nullptr) return nbase::Fail(N_E_FAILED);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  // The box layer has read the palette and the channel definitions already.
  parameters.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
  if (!opj_setup_decoder(codec.get(), &parameters)) return nbase::Fail(N_E_FAILED);
  opj_image_t* image = nullptr;
  const bool headerRead = opj_read_header(stream.get(), codec.get(), &image);
  decoded.reset(image);
  if (!headerRead || !opj_decode(codec.get(), stream.get(), decoded.get())) {
    return nbase::Fail(N_E_FAILED, texts::kJpeg2KCodestreamDamaged);
  }
  return N_OK;
}

}  // namespace

NResult Jpeg2KReadImageFromBuffer(const void* buffer, NSizeType length, HNImage* pHImage) {
  if ((buffer == nullptr && length != 0) || pHImage == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL);
  }
  const std::span<const std::uint8_t> file(static_cast<const std::uint8_t*>(buffer), length);
  Jp2FileFacts facts;
  if (!ReadJp2FileFacts(file, facts)) {
    const NWChar* fault = SignatureFault(file, kSignatureBox, texts::kJpeg2K);
    return nbase::Fail(N_E_FAILED, fault != nullptr ? fault : texts::kJpeg2KBoxesDamaged);
  }
  N_CHECK(CheckCodestreamSize(facts.size));
  if (facts.header.hasPalette || !facts.header.channelDefinitionsUsable) {
    return nbase::Fail(N_E_NOT_SUPPORTED);
  }
  openjpeg::Image decoded;
  N_CHECK(Decode(file, decoded));
  N_CHECK(Jpeg2KImageFromDecoded(*decoded, facts.header, pHImage));
  return N_OK;
}

NResult Jpeg2KReadImage(HNStream hStream, HNImage* pHImage) {
  if (hStream == nullptr || pHImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  // A memory stream's block is read in place through its public fields: the
  // stream over the caller's bytes that a load from memory makes does not
  // hand its block out.
  if (NTypeIsInstanceOfTypeInternal(NMemoryStreamTypeOf(), hStream)) {
    const auto& memory = *reinterpret_cast<const NMemoryStreamFields*>(hStream);
    N_CHECK(Jpeg2KReadImageFromBuffer(memory.buffer.Data, static_cast<NSizeType>(memory.length),
                                      pHImage));
    return N_OK;
  }
  NLong length = 0;
  NLong position = 0;
  N_CHECK(NStreamGetLength(hStream, &length));
  N_CHECK(NStreamGetPosition(hStream, &position));
  const auto remaining = static_cast<NULong>(length > position ? length - position : 0);
  ScopedBlock file;
  N_CHECK(file.Allocate(remaining));
  size_t read = 0;
  N_CHECK(NStreamRead(hStream, file.get(), static_cast<size_t>(remaining), &read));
  if (read < remaining) return nbase::Fail(N_E_IO);
  N_CHECK(Jpeg2KReadImageFromBuffer(file.get(), static_cast<NSizeType>(remaining), pHImage));
  return N_OK;
}

}  // namespace nraster
