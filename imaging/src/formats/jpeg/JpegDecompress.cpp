// Decoding one JPEG image into an 8-bit gray or 24-bit RGB image.
#include "bytes/JpegFrameCost.h"
#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NObject.h"
#include "formats/DecodeLimit.h"
#include "formats/jpeg/JpegDamage.h"
#include "formats/jpeg/JpegErrorManager.h"
#include "formats/jpeg/JpegScanGuard.h"
#include "formats/jpeg/JpegStreamSource.h"
#include "image/SizeArithmetic.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

// What the decoding builds, kept outside the routine that libjpeg may leave
// with a long jump so that it can be released afterwards.
struct DecodeState {
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
  jpeg_progress_mgr scans;
  bool created;
  HNImage image;
};

constexpr float kCentimetresPerInch = 2.54f;

float ResolutionOf(UINT16 density, UINT8 unit) {
  switch (unit) {
    case 1: return density;
    case 2: return density * kCentimetresPerInch;
    default: return 0.0f;
  }
}

// Lossless files of three components without an Adobe marker hold their
// planes as they were given, RGB; left to the library's guess (JFIF means
// YCbCr) their colours would be converted as if they were luma and chroma.
void ChooseLosslessColorSpace(j_decompress_ptr cinfo, bool losslessFrame) {
  if (losslessFrame && cinfo->num_components == 3 && !cinfo->saw_Adobe_marker) {
    cinfo->jpeg_color_space = JCS_RGB;
  }
}

// Requests the output colour space and gives the image's pixel format.
NResult ChooseOutput(j_decompress_ptr cinfo, NPixelFormat* pPixelFormat) {
  switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE: *pPixelFormat = NPF_GRAY8; return N_OK;
    case JCS_RGB:
    case JCS_YCbCr:
      cinfo->out_color_space = JCS_RGB;
      *pPixelFormat = NPF_RGB24;
      return N_OK;
    case JCS_CMYK:
    case JCS_YCCK:
    // Component counts other than 1, 3 and 4 have no colour space to load.
    case JCS_UNKNOWN: return nbase::Fail(N_E_NOT_SUPPORTED);
    default: return nbase::Fail(N_E_NOT_IMPLEMENTED);
  }
}

// An image past the block limit cannot be made: refused before
// jpeg_start_decompress, which would first reserve and clear the library's
// own buffers for the claimed size (for a progressive frame, every
// coefficient of the image) however few bytes the file holds.
NResult CheckImageFitsBlock(j_decompress_ptr cinfo, NPixelFormat pixelFormat) {
  const NULong stride = PixelFormatFields::Of(pixelFormat).DefaultStride(cinfo->image_width);
  if (!FitsInBlock(CheckedProduct(stride, cinfo->image_height))) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  return N_OK;
}

// The densest coding a frame may have (bytes/JpegFrameCost.h).
constexpr CodingDensity kUnitsPerByte = {nbase::kJpegUnitsPerByte, 1};

NResult ReadRows(j_decompress_ptr cinfo, const NImage& image) {
  auto* rows = static_cast<JSAMPARRAY>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                 std::size_t{image.height} * sizeof(JSAMPROW)));
  for (NUInt y = 0; y < image.height; ++y) rows[y] = RowOf(image, 0, y);
  while (cinfo->output_scanline < cinfo->output_height) {
    jpeg_read_scanlines(cinfo, rows + cinfo->output_scanline,
                        cinfo->output_height - cinfo->output_scanline);
  }
  return N_OK;
}

// The part of the decoding that libjpeg may leave with a long jump: it holds
// nothing that needs destroying and keeps what it builds in the state.
NResult DecodeWithinJumpScope(DecodeState* state, HNStream hStream, const JpegPrefix* prefix,
                              bool losslessFrame, const DecodeBudget* file) {
  j_decompress_ptr cinfo = &state->cinfo;
  cinfo->err = SetUpJpegErrorManager(state->error);
  if (setjmp(state->error.jump) != 0) return FailForJpegError(cinfo);
  jpeg_create_decompress(cinfo);
  state->created = true;
  GuardJpegScans(cinfo, state->scans);
  JpegStreamSourceSetup(cinfo, hStream, *prefix);
  jpeg_read_header(cinfo, TRUE);
  ChooseLosslessColorSpace(cinfo, losslessFrame);
  NPixelFormat pixelFormat = 0;
  N_CHECK(ChooseOutput(cinfo, &pixelFormat));
  const NULong units = nbase::JpegCodedUnits(*cinfo, losslessFrame);
  N_CHECK(file->CheckImage(CheckedProduct(cinfo->image_width, cinfo->image_height), units,
                           kUnitsPerByte));
  N_CHECK(CheckImageFitsBlock(cinfo, pixelFormat));
  cinfo->mem->max_memory_to_use = nbase::JpegMemoryLimit(units, losslessFrame);
  jpeg_start_decompress(cinfo);
  N_CHECK(NImageCreate(pixelFormat, cinfo->output_width, cinfo->output_height, 0,
                       ResolutionOf(cinfo->X_density, cinfo->density_unit),
                       ResolutionOf(cinfo->Y_density, cinfo->density_unit), &state->image));
  N_CHECK(ReadRows(cinfo, ImageOf(state->image)));
  jpeg_finish_decompress(cinfo);
  N_CHECK(CheckJpegScansWhole(cinfo, state->error));
  return N_OK;
}

}  // namespace

NResult DecodeJpeg(HNStream hStream, const JpegPrefix& prefix, bool losslessFrame,
                   const DecodeBudget& file, HNImage* pHImage) {
  DecodeState state{};
  const NResult result = DecodeWithinJumpScope(&state, hStream, &prefix, losslessFrame, &file);
  if (state.created) jpeg_destroy_decompress(&state.cinfo);
  if (NFailed(result)) {
    NObjectFree(state.image);
    return nbase::PassUp(result);
  }
  *pHImage = state.image;
  return N_OK;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
