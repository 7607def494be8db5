// Decoding and encoding a 1920 x 1080 photo-like RGB image as JPEG 2000
// through the codec exports, against OpenJPEG called directly on the same
// bytes in the same run. The direct calls do what the exports do: a new
// output buffer per decode, OpenJPEG's default coding at ratio 10 on one
// thread, its samples taken from and given back as 8-bit planes.
#include <openjpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Jpeg2K.h"
#include "formats/CodecBenchSupport.h"
#include "support/PeerComparison.h"

namespace {

// Kept a whole number, because our side passes it through an NInt option: 10 survives the round
// trip, but 7.5 would reach our encoder as 7 and OpenJPEG as 7.5.
constexpr float kJpeg2KRatio = 10;

using bench::Check;
using codecbench::Bytes;
using codecbench::kPixels;
using codecbench::OursLoad;
using codecbench::OursSave;
using codecbench::Photo;
using codecbench::Saved;

// Fits the export to the signature of Saved and OursSave by turning the integer option back into a
// float ratio.
NResult SaveJpeg2K(HNImage image, NInt ratio, void** buffer, NSizeType* size) {
  return Jpeg2KSaveImageToMemory(image, static_cast<float>(ratio), buffer, size);
}

const Bytes& Jpeg2KFile() {
  static const Bytes file = Saved(SaveJpeg2K, static_cast<NInt>(kJpeg2KRatio));
  return file;
}

// OpenJPEG's streams over memory.
struct OpenJpegBytes {
  Bytes bytes;
  // Stays at or below the size of bytes: skip and seek grow the vector when they pass its end, so
  // the subtraction in ReadOpenJpegBytes cannot wrap.
  std::size_t position = 0;
};

OPJ_SIZE_T ReadOpenJpegBytes(void* data, OPJ_SIZE_T count, void* user) {
  auto& source = *static_cast<OpenJpegBytes*>(user);
  // A read near the end is cut short: with 100 bytes, position 90 and count 20 it takes 10. The
  // next read takes none and returns -1, which is OpenJPEG's end of stream.
  const std::size_t taken = std::min(count, source.bytes.size() - source.position);
  if (taken == 0) return static_cast<OPJ_SIZE_T>(-1);
  std::memcpy(data, source.bytes.data() + source.position, taken);
  source.position += taken;
  return taken;
}

OPJ_SIZE_T WriteOpenJpegBytes(void* data, OPJ_SIZE_T count, void* user) {
  auto& out = *static_cast<OpenJpegBytes*>(user);
  // Grows only by what passes the end, since the encoder may seek back and overwrite bytes already
  // written. At position 90 of 100, a write of 20 makes the size 110.
  if (out.position + count > out.bytes.size()) out.bytes.resize(out.position + count);
  std::memcpy(out.bytes.data() + out.position, data, count);
  out.position += count;
  return count;
}

OPJ_OFF_T SkipOpenJpegBytes(OPJ_OFF_T count, void* user) {
  auto& bytes = *static_cast<OpenJpegBytes*>(user);
  // A negative count steps back, because the unsigned sum wraps: 10 and -4 give 6. It must not
  // lead below 0.
  bytes.position += static_cast<std::size_t>(count);
  if (bytes.position > bytes.bytes.size()) bytes.bytes.resize(bytes.position);
  return count;
}

OPJ_BOOL SeekOpenJpegBytes(OPJ_OFF_T position, void* user) {
  auto& bytes = *static_cast<OpenJpegBytes*>(user);
  bytes.position = static_cast<std::size_t>(position);
  // The gap up to a position past the end is filled with zeros.
  if (bytes.position > bytes.bytes.size()) bytes.bytes.resize(bytes.position);
  return OPJ_TRUE;
}

opj_stream_t* OpenJpegStream(OpenJpegBytes& bytes, bool input) {
  opj_stream_t* stream = opj_stream_default_create(input ? OPJ_STREAM_READ : OPJ_STREAM_WRITE);
  // The null is the free function: the stream does not own the bytes, so they must outlive it.
  opj_stream_set_user_data(stream, &bytes, nullptr);
  // The length tells the decoder how much input there is; for the encoder it is 0, as its vector
  // starts empty.
  opj_stream_set_user_data_length(stream, bytes.bytes.size());
  opj_stream_set_read_function(stream, ReadOpenJpegBytes);
  opj_stream_set_write_function(stream, WriteOpenJpegBytes);
  opj_stream_set_skip_function(stream, SkipOpenJpegBytes);
  opj_stream_set_seek_function(stream, SeekOpenJpegBytes);
  return stream;
}

void PeerJpeg2KDecode(benchmark::State& state) {
  // A copy of the shared file, made once before the loop, as the callbacks need a vector they may
  // change.
  OpenJpegBytes file{Jpeg2KFile()};
  for (auto _ : state) {
    // The last pass left the position advanced; without this reset the next header would be read
    // from there.
    file.position = 0;
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    opj_stream_t* stream = OpenJpegStream(file, true);
    opj_image_t* image = nullptr;
    Check(opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image), "decode");
    // The stride of one 8-bit plane, padded to 4 bytes: 1920 stays 1920, 1921 would become 1924.
    // The planes lie one after another, and the buffer size relies on all components being as
    // large as the first.
    const std::size_t stride = (std::size_t{image->comps[0].w} + 3) / 4 * 4;
    auto* pixels =
        static_cast<unsigned char*>(std::malloc(stride * image->comps[0].h * image->numcomps));
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
      const opj_image_comp_t& component = image->comps[c];
      unsigned char* plane = pixels + c * stride * component.h;
      for (OPJ_UINT32 y = 0; y < component.h; ++y) {
        const OPJ_INT32* row = component.data + std::size_t{y} * component.w;
        for (OPJ_UINT32 x = 0; x < component.w; ++x) {
          // OpenJPEG gives 32-bit samples. The cast keeps the low 8 bits, which is exact for 0 to
          // 255.
          plane[y * stride + x] = static_cast<unsigned char>(row[x]);
        }
      }
    }
    opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
  bench::CountPixels(state, kPixels);
}

void PeerJpeg2KEncode(benchmark::State& state) {
  const NImage& photo = Photo().image();
  for (auto _ : state) {
    // The zeros matter: they make the samples unsigned and put each component at the origin.
    opj_image_cmptparm_t components[3] = {};
    for (opj_image_cmptparm_t& component : components) {
      component.dx = component.dy = 1;
      component.w = photo.width;
      component.h = photo.height;
      component.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, components, OPJ_CLRSPC_SRGB);
    // opj_image_create does not set the image area. Its origin stays 0, so x1 and y1 equal the
    // width and height.
    image->x1 = photo.width;
    image->y1 = photo.height;
    for (NUInt y = 0; y < photo.height; ++y) {
      const NByte* row = nraster::RowOf(photo, 0, y);
      for (NUInt x = 0; x < photo.width; ++x) {
        // Splits the interleaved pixels into planes without row padding; this is part of the timed
        // work.
        for (int c = 0; c < 3; ++c) image->comps[c].data[y * photo.width + x] = row[3 * x + c];
      }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // One quality layer, with its size set by the rate: 1920 x 1080 x 3 is 6220800 bytes, so ratio
    // 10 aims at about 622080.
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = kJpeg2KRatio;
    parameters.cp_disto_alloc = 1;
    // Turns on the colour transform across the three components, which need equal sizes for it.
    parameters.tcp_mct = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    OpenJpegBytes file;
    opj_stream_t* stream = OpenJpegStream(file, false);
    // The calls depend on this order, and && stops at the first failure. The file is complete only
    // after opj_end_compress.
    Check(opj_setup_encoder(codec, &parameters, image) &&
              opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
              opj_end_compress(codec, stream),
          "encode");
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    benchmark::DoNotOptimize(file.bytes.data());
  }
  bench::CountPixels(state, kPixels);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("Jpeg2KDecode/ours", OursLoad, Jpeg2KLoadImageFromMemory,
                               Jpeg2KFile);
  benchmark::RegisterBenchmark("Jpeg2KDecode/openjpeg", PeerJpeg2KDecode);
  benchmark::RegisterBenchmark("Jpeg2KEncode/ours", OursSave, SaveJpeg2K,
                               static_cast<NInt>(kJpeg2KRatio));
  benchmark::RegisterBenchmark("Jpeg2KEncode/openjpeg", PeerJpeg2KEncode);
  // These names have to match the registered ones, or the pairs cannot be found.
  for (const char* codec : {"Jpeg2KDecode", "Jpeg2KEncode"}) {
    reporter.Compare({std::string(codec) + " (1920x1080 RGB, ratio 10)",
                      std::string(codec) + "/ours", std::string(codec) + "/openjpeg"});
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
