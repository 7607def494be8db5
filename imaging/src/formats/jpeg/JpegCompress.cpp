// Encoding one 8-bit gray or 24-bit RGB image as a baseline JFIF file.
#include <algorithm>
#include <cstdint>

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "formats/jpeg/JpegErrorManager.h"
#include "formats/jpeg/JpegGlue.h"
#include "formats/jpeg/JpegStreamDestination.h"

namespace nraster::GLIMRA_JPEG_GLUE {

namespace {

// Lives in EncodeJpeg's frame rather than in the routine that calls setjmp, so its contents are
// still valid after a long jump and the libjpeg object can be released there.
struct EncodeState {
  jpeg_compress_struct cinfo;
  JpegErrorManager error;
  bool created;
};

// Whole pixels per inch in the 16-bit density field, clamped rather than
// wrapped.
UINT16 DensityOf(float pixelsPerInch) {
  // The cast drops the fraction: 300.7 is recorded as 300, while 70000 is first clamped to 65535.
  return static_cast<UINT16>(std::min(pixelsPerInch, float{UINT16_MAX}));
}

void SetParameters(j_compress_ptr cinfo, const JpegEncodeInput& input) {
  const NImage& image = *input.image;
  cinfo->image_width = image.width;
  cinfo->image_height = image.height;
  const bool gray = image.pixelFormat == NPF_GRAY8;
  cinfo->input_components = gray ? 1 : 3;
  cinfo->in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // Must come after in_color_space, from which it derives the file's colour space, and before the
  // density and quality, which it resets.
  jpeg_set_defaults(cinfo);
  // Unless both resolutions are positive, the library's defaults stand: no unit, and a 1 to 1
  // aspect ratio.
  if (input.horzResolution > 0 && input.vertResolution > 0) {
    cinfo->density_unit = 1;
    cinfo->X_density = DensityOf(input.horzResolution);
    cinfo->Y_density = DensityOf(input.vertResolution);
  }
  // TRUE keeps quantization values within the 255 that baseline allows, even at low qualities.
  jpeg_set_quality(cinfo, input.quality, TRUE);
}

void WriteRows(j_compress_ptr cinfo, const NImage& image) {
  // The row table comes from libjpeg's image pool, so a long jump cannot leak it.
  auto* rows = static_cast<JSAMPARRAY>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                 std::size_t{image.height} * sizeof(JSAMPROW)));
  for (NUInt y = 0; y < image.height; ++y) rows[y] = RowOf(image, 0, y);
  while (cinfo->next_scanline < cinfo->image_height) {
    // One call may take fewer rows than offered; next_scanline then marks where to resume.
    jpeg_write_scanlines(cinfo, rows + cinfo->next_scanline,
                         cinfo->image_height - cinfo->next_scanline);
  }
}

// The part of the encoding that libjpeg may leave with a long jump.
NResult EncodeWithinJumpScope(EncodeState* state, const JpegEncodeInput* input, HNStream hStream) {
  j_compress_ptr cinfo = &state->cinfo;
  cinfo->err = SetUpJpegErrorManager(state->error);
  // Set before jpeg_create_compress, which can itself fail and jump here.
  if (setjmp(state->error.jump) != 0) return nbase::Fail(N_E_FAILED);
  jpeg_create_compress(cinfo);
  state->created = true;
  JpegStreamDestinationSetup(cinfo, hStream);
  SetParameters(cinfo, *input);
  jpeg_start_compress(cinfo, TRUE);
  WriteRows(cinfo, *input->image);
  jpeg_finish_compress(cinfo);
  return N_OK;
}

}  // namespace

NResult EncodeJpeg(const JpegEncodeInput& input, HNStream hStream) {
  EncodeState state{};
  const NResult result = EncodeWithinJumpScope(&state, &input, hStream);
  // Reached after success and failure alike; a jump out of the creation leaves created false and
  // skips this.
  if (state.created) jpeg_destroy_compress(&state.cinfo);
  return result;
}

}  // namespace nraster::GLIMRA_JPEG_GLUE
