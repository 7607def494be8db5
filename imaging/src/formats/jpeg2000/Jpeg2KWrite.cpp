// Writing JP2 files: the image in a layout OpenJPEG takes (a converted copy
// when needed; the caller's image is never changed), coded with the
// parameters of a profile, then the capture resolution added to the header.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "nbase/NObjectHelpers.h"
#include "formats/ImageInLayout.h"
#include "formats/jpeg2000/Jp2Boxes.h"
#include "formats/jpeg2000/Jpeg2KCodec.h"
#include "formats/jpeg2000/OpenJpegGlue.h"

namespace nraster {

namespace {

// Depths are held as powers of two, so clamping the exponent to 3..4 widens a 1-bit sample (0) to
// 8 bits and narrows a 32-bit one (5) to 16.
constexpr NUInt k8BitsLog2 = 3;
constexpr NUInt k16BitsLog2 = 4;

// One plane per channel of signed or unsigned integer samples of 8 or 16
// bits, palette entries in place of indices, a filler channel in place of
// alpha.
NPixelFormat WorkingFormatOf(NPixelFormat pixelFormat) {
  const PixelFormatFields source = PixelFormatFields::Of(pixelFormat);
  // An indexed format describes its indices, so the fields are taken from the palette entry's
  // format instead; the result is never indexed.
  const PixelFormatFields f =
      source.IsIndexed() ? PixelFormatFields::Of(pixelFormat & kPaletteEntryMask) : source;
  return PixelFormatFields::Make({
      .colorSpace = f.colorSpace,
      .extraChannel = f.extraChannel == kExtraNone ? kExtraNone : kExtraAlpha,
      .channelCount = f.channelCount,
      .sampleType = f.sampleType == kSampleSigned ? kSampleSigned : kSampleUnsigned,
      .bitsPerSampleLog2 = std::clamp(f.bitsPerSampleLog2, k8BitsLog2, k16BitsLog2),
      .isPlanar = f.channelCount > 1,
  });
}

OPJ_COLOR_SPACE ColorSpaceOf(const PixelFormatFields& f) {
  switch (f.colorSpace) {
    case kColorSpaceRgb: return OPJ_CLRSPC_SRGB;
    case kColorSpaceGray: return OPJ_CLRSPC_GRAY;
    default: return OPJ_CLRSPC_UNSPECIFIED;
  }
}

// OpenJPEG refuses more resolution levels than halvings of the smaller
// side leave at least one sample for, and fewer than one.
int ResolutionCountFor(NInt count, const NImage& image) {
  // The bit width is the number of times the side can be halved, plus one: a smaller side of 100
  // allows 7, since 100 >> 6 is still 1. Both sides must be at least 1, or the clamp's upper bound
  // would fall below its lower one.
  const int allowed = std::bit_width(std::min(image.width, image.height));
  return std::clamp(count, 1, allowed);
}

opj_cparameters_t CodingParameters(const Jpeg2KSaveParams& params, const NImage& image) {
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.irreversible = params.irreversible;
  parameters.prog_order = static_cast<OPJ_PROG_ORDER>(params.progressionOrder);
  parameters.tcp_numlayers = params.layerCount;
  // Nothing here bounds layerCount; the copy relies on Jpeg2KCheckCanSave having limited it to
  // 1..kJpeg2KMaxLayerCount.
  std::copy_n(params.rates, params.layerCount, parameters.tcp_rates);
  parameters.numresolution = ResolutionCountFor(params.resolutionCount, image);
  // This makes OpenJPEG share out the bytes among layers by the ratios in tcp_rates.
  parameters.cp_disto_alloc = 1;
  // The component transform mixes three components into one another, so it is switched on for
  // exactly three channels and stays off for gray.
  parameters.tcp_mct = FieldsOf(image).channelCount == 3 ? 1 : 0;
  return parameters;
}

// Sample's signedness decides how a byte widens to 32 bits: 0xFF becomes -1 as int8_t and 255 as
// uint8_t. Rows are located through RowOf but stored back to back, as OpenJPEG expects, so samples
// needs room for width x height values.
template <typename Sample>
void CopyPlane(const NImage& image, NUInt plane, OPJ_INT32* samples) {
  for (NUInt y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const Sample*>(RowOf(image, plane, y));
    std::copy_n(row, image.width, samples + std::size_t{y} * image.width);
  }
}

// Expects an image already in the layout from WorkingFormatOf: plane c holds channel c, and a
// depth other than 8 can only be 16.
NResult CreateOpenJpegImage(const NImage& image, openjpeg::Image& created) {
  const PixelFormatFields f = FieldsOf(image);
  const bool isSigned = f.sampleType == kSampleSigned;
  std::array<opj_image_cmptparm_t, N_IMAGE_MAX_PLANE_COUNT> components{};
  for (NUInt c = 0; c < f.channelCount; ++c) {
    components[c].dx = 1;
    components[c].dy = 1;
    components[c].w = image.width;
    components[c].h = image.height;
    components[c].prec = f.BitsPerSample();
    components[c].sgnd = isSigned ? 1 : 0;
  }
  created.reset(opj_image_create(f.channelCount, components.data(), ColorSpaceOf(f)));
  if (created == nullptr) return nbase::Fail(N_E_FORMAT);
  // opj_image_create sets up the components but not the image area, which the encoder lays its
  // tiles over, so the corners are filled in here.
  created->x0 = 0;
  created->y0 = 0;
  created->x1 = image.width;
  created->y1 = image.height;
  for (NUInt c = 0; c < f.channelCount; ++c) {
    OPJ_INT32* samples = created->comps[c].data;
    if (f.BitsPerSample() == 8) {
      isSigned ? CopyPlane<std::int8_t>(image, c, samples)
               : CopyPlane<std::uint8_t>(image, c, samples);
    } else {
      isSigned ? CopyPlane<std::int16_t>(image, c, samples)
               : CopyPlane<std::uint16_t>(image, c, samples);
    }
  }
  return N_OK;
}

NResult Encode(opj_image_t& image, opj_cparameters_t& parameters, openjpeg::OutputBytes& output) {
  const openjpeg::Codec codec = openjpeg::CreateQuietCompressor();
  const openjpeg::Stream stream = openjpeg::CreateOutputStream(output);
  // The calls run in the order OpenJPEG demands, and the first failure stops the chain.
  // opj_end_compress has to succeed too, because it finishes the file and flushes what the stream
  // still buffers.
  if (codec == nullptr || stream == nullptr ||
      !opj_setup_encoder(codec.get(), &parameters, &image) ||
      !opj_start_compress(codec.get(), &image, stream.get()) ||
      !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get())) {
    return nbase::Fail(N_E_FAILED);
  }
  return N_OK;
}

// Both directions must be positive and finite, so an image with 0 or NaN in either one is written
// without a capture resolution.
bool HasCaptureResolution(const NImage& image) {
  const auto usable = [](float resolution) { return resolution > 0 && std::isfinite(resolution); };
  return usable(image.horzResolution) && usable(image.vertResolution);
}

}  // namespace

NResult Jpeg2KWriteImage(HNImage hImage, const Jpeg2KSaveParams& params, HNStream hStream) {
  if (hStream == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  // Owns the converted image if one is made, while image points at either that copy or the
  // caller's own; copy must therefore live as long as image is used.
  ScopedObject copy;
  const NImage* image = nullptr;
  N_CHECK(ImageInLayout(hImage, WorkingFormatOf(ImageOf(hImage).pixelFormat), 0, copy, &image));
  openjpeg::Image coded;
  N_CHECK(CreateOpenJpegImage(*image, coded));
  opj_cparameters_t parameters = CodingParameters(params, *image);
  openjpeg::OutputBytes output;
  N_CHECK(Encode(*coded, parameters, output));
  // The resolution goes into the finished bytes in memory, and the stream is written only after
  // that, so no earlier failure leaves part of a file in hStream.
  if (HasCaptureResolution(*image) &&
      !AddCaptureResolution(output.bytes(), image->horzResolution, image->vertResolution)) {
    return nbase::Fail(N_E_FAILED);
  }
  N_CHECK(NStreamWrite(hStream, output.bytes().data(), output.bytes().size()));
  return N_OK;
}

}  // namespace nraster
