// Decoding and encoding a 1920 x 1080 photo-like RGB image as JPEG, PNG and
// JPEG 2000 through the codec exports, against libjpeg-turbo, libpng and
// OpenJPEG called directly on the same bytes in the same run. The direct
// calls do what the exports do: a new output buffer per decode, rows read or
// written in blocks, libjpeg's default settings at quality 75, libpng's
// default filters at compression level 6, OpenJPEG's default coding at
// ratio 10 on one thread, its samples taken from and given back as 8-bit
// planes. PNG is also decoded from a file, ours through the core's file
// stream and libpng through stdio. Lossless JPEG has no peer here and is
// reported on its own.
#include <openjpeg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" {
#include <jpeglib.h>
}

#include "ImageLayout.h"
#include "Jpeg.h"
#include "Jpeg2K.h"
#include "NMemory.h"
#include "PeerComparison.h"
#include "Png.h"

namespace {

constexpr NUInt kWidth = 1920;
constexpr NUInt kHeight = 1080;
constexpr double kPixels = double{kWidth} * kHeight;
constexpr int kQuality = 75;
constexpr int kPngLevel = 6;
constexpr float kJpeg2KRatio = 10;

using bench::Check;

using Bytes = std::vector<unsigned char>;

// Smooth shading with edges and a little sensor noise, like a photograph.
class PhotoImage {
 public:
  PhotoImage() {
    Check(NImageCreate(NPF_RGB24, kWidth, kHeight, 0, 96, 96, &handle_) == N_OK, "NImageCreate");
    const NImage& image = nraster::ImageOf(handle_);
    std::uint32_t state = 2026;
    for (NUInt y = 0; y < kHeight; ++y) {
      NByte* row = nraster::RowOf(image, 0, y);
      for (NUInt x = 0; x < kWidth; ++x) {
        state = state * 1103515245u + 12345u;
        const int noise = static_cast<int>(state >> 28) - 8;
        const double shade = 110 + 70 * std::sin(x / 157.0) * std::cos(y / 93.0);
        const int edge = ((x / 240 + y / 180) % 2) * 40;
        for (int c = 0; c < 3; ++c) {
          const int value = static_cast<int>(shade) + edge * (c == 1) + 25 * c + noise / (c + 1);
          row[3 * x + c] = static_cast<NByte>(std::clamp(value, 0, 255));
        }
      }
    }
  }
  PhotoImage(const PhotoImage&) = delete;
  PhotoImage& operator=(const PhotoImage&) = delete;
  ~PhotoImage() { NObjectFree(handle_); }

  HNImage handle() const { return handle_; }
  const NImage& image() const { return nraster::ImageOf(handle_); }

 private:
  HNImage handle_ = nullptr;
};

const PhotoImage& Photo() {
  static const PhotoImage photo;
  return photo;
}

Bytes Saved(NResult (*save)(HNImage, NInt, void**, NSizeType*), NInt option) {
  void* buffer = nullptr;
  NSizeType size = 0;
  Check(save(Photo().handle(), option, &buffer, &size) == N_OK, "save");
  Bytes bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
  NFree(buffer);
  return bytes;
}

NResult SaveLossless(HNImage image, NInt /*unused*/, void** buffer, NSizeType* size) {
  return LosslessJpegSaveImageToMemory(image, buffer, size);
}

const Bytes& JpegFile() {
  static const Bytes file = Saved(JpegSaveImageToMemory, kQuality);
  return file;
}

const Bytes& PngFile() {
  static const Bytes file = Saved(PngSaveImageToMemory, kPngLevel);
  return file;
}

NResult SaveJpeg2K(HNImage image, NInt ratio, void** buffer, NSizeType* size) {
  return Jpeg2KSaveImageToMemory(image, static_cast<float>(ratio), buffer, size);
}

const Bytes& Jpeg2KFile() {
  static const Bytes file = Saved(SaveJpeg2K, static_cast<NInt>(kJpeg2KRatio));
  return file;
}

const Bytes& LosslessJpegFile() {
  static const Bytes file = Saved(SaveLossless, 0);
  return file;
}

// Our side: a load of the file from memory, or a save to memory.
void OursLoad(benchmark::State& state, NResult (*load)(const void*, NSizeType, HNImage*),
              const Bytes& (*file)()) {
  const Bytes& bytes = file();
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(load(bytes.data(), static_cast<NSizeType>(bytes.size()), &image) == N_OK, "load");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
}

void OursSave(benchmark::State& state, NResult (*save)(HNImage, NInt, void**, NSizeType*),
              NInt option) {
  for (auto _ : state) {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(save(Photo().handle(), option, &buffer, &size) == N_OK, "save");
    benchmark::DoNotOptimize(buffer);
    NFree(buffer);
  }
  bench::CountPixels(state, kPixels);
}

// libjpeg-turbo directly. Errors abort: the input is known to be good.
void PeerJpegDecode(benchmark::State& state) {
  const Bytes& file = JpegFile();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = (std::size_t{cinfo.output_width} * 3 + 3) / 4 * 4;
    auto* pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
    std::vector<JSAMPROW> rows(cinfo.output_height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels + y * stride;
    while (cinfo.output_scanline < cinfo.output_height) {
      jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                          cinfo.output_height - cinfo.output_scanline);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
  bench::CountPixels(state, kPixels);
}

void PeerJpegEncode(benchmark::State& state) {
  const NImage& image = Photo().image();
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPROW> rows(image.height);
    for (NUInt y = 0; y < image.height; ++y) rows[y] = nraster::RowOf(image, 0, y);
    while (cinfo.next_scanline < cinfo.image_height) {
      jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline,
                           cinfo.image_height - cinfo.next_scanline);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  bench::CountPixels(state, kPixels);
}

struct PngSource {
  const Bytes* bytes;
  std::size_t position;
};

void ReadPngBytes(png_structp png, png_bytep data, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  Check(source->position + length <= source->bytes->size(), "png read");
  std::memcpy(data, source->bytes->data() + source->position, length);
  source->position += length;
}

void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng's decode of the file its read struct is set up to read, into a new
// buffer as ours makes; the struct is destroyed.
void DecodeWithLibpng(png_structp png) {
  png_infop info = png_create_info_struct(png);
  png_read_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::size_t stride = (png_get_rowbytes(png, info) + 3) / 4 * 4;
  auto* pixels = static_cast<unsigned char*>(std::malloc(stride * height));
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels + y * stride;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  benchmark::DoNotOptimize(pixels);
  std::free(pixels);
}

void PeerPngDecode(benchmark::State& state) {
  for (auto _ : state) {
    PngSource source{&PngFile(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_set_read_fn(png, &source, ReadPngBytes);
    DecodeWithLibpng(png);
  }
  bench::CountPixels(state, kPixels);
}

// The PNG file on disk, written once and removed when the benchmark ends.
class PngOnDisk {
 public:
  PngOnDisk()
      : path_(std::filesystem::temp_directory_path() /
              ("codec_bench_" + std::to_string(::getpid()) + ".png")) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    Check(file != nullptr, "fopen");
    const Bytes& bytes = PngFile();
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "fwrite");
    std::fclose(file);
  }
  PngOnDisk(const PngOnDisk&) = delete;
  PngOnDisk& operator=(const PngOnDisk&) = delete;
  ~PngOnDisk() { std::filesystem::remove(path_); }

  const char* Path() const { return path_.c_str(); }

 private:
  std::filesystem::path path_;
};

const PngOnDisk& PngPath() {
  static const PngOnDisk file;
  return file;
}

void OursPngFromFile(benchmark::State& state) {
  const char* path = PngPath().Path();
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(PngLoadImageFromFileA(path, &image) == N_OK, "load");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
}

void PeerPngFromFile(benchmark::State& state) {
  const char* path = PngPath().Path();
  for (auto _ : state) {
    std::FILE* file = std::fopen(path, "rb");
    Check(file != nullptr, "fopen");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_init_io(png, file);
    DecodeWithLibpng(png);
    std::fclose(file);
  }
  bench::CountPixels(state, kPixels);
}

void PeerPngEncode(benchmark::State& state) {
  const NImage& image = Photo().image();
  for (auto _ : state) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, AppendPngBytes, NoFlush);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kPngLevel);
    png_write_info(png, info);
    std::vector<png_bytep> rows(image.height);
    for (NUInt y = 0; y < image.height; ++y) rows[y] = nraster::RowOf(image, 0, y);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(file.data());
  }
  bench::CountPixels(state, kPixels);
}

// OpenJPEG's streams over memory.
struct OpenJpegBytes {
  Bytes bytes;
  std::size_t position = 0;
};

OPJ_SIZE_T ReadOpenJpegBytes(void* data, OPJ_SIZE_T count, void* user) {
  auto& source = *static_cast<OpenJpegBytes*>(user);
  const std::size_t taken = std::min(count, source.bytes.size() - source.position);
  if (taken == 0) return static_cast<OPJ_SIZE_T>(-1);
  std::memcpy(data, source.bytes.data() + source.position, taken);
  source.position += taken;
  return taken;
}

OPJ_SIZE_T WriteOpenJpegBytes(void* data, OPJ_SIZE_T count, void* user) {
  auto& out = *static_cast<OpenJpegBytes*>(user);
  if (out.position + count > out.bytes.size()) out.bytes.resize(out.position + count);
  std::memcpy(out.bytes.data() + out.position, data, count);
  out.position += count;
  return count;
}

OPJ_OFF_T SkipOpenJpegBytes(OPJ_OFF_T count, void* user) {
  auto& bytes = *static_cast<OpenJpegBytes*>(user);
  bytes.position += static_cast<std::size_t>(count);
  if (bytes.position > bytes.bytes.size()) bytes.bytes.resize(bytes.position);
  return count;
}

OPJ_BOOL SeekOpenJpegBytes(OPJ_OFF_T position, void* user) {
  auto& bytes = *static_cast<OpenJpegBytes*>(user);
  bytes.position = static_cast<std::size_t>(position);
  if (bytes.position > bytes.bytes.size()) bytes.bytes.resize(bytes.position);
  return OPJ_TRUE;
}

opj_stream_t* OpenJpegStream(OpenJpegBytes& bytes, bool input) {
  opj_stream_t* stream = opj_stream_default_create(input ? OPJ_STREAM_READ : OPJ_STREAM_WRITE);
  opj_stream_set_user_data(stream, &bytes, nullptr);
  opj_stream_set_user_data_length(stream, bytes.bytes.size());
  opj_stream_set_read_function(stream, ReadOpenJpegBytes);
  opj_stream_set_write_function(stream, WriteOpenJpegBytes);
  opj_stream_set_skip_function(stream, SkipOpenJpegBytes);
  opj_stream_set_seek_function(stream, SeekOpenJpegBytes);
  return stream;
}

void PeerJpeg2KDecode(benchmark::State& state) {
  OpenJpegBytes file{Jpeg2KFile()};
  for (auto _ : state) {
    file.position = 0;
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    opj_stream_t* stream = OpenJpegStream(file, true);
    opj_image_t* image = nullptr;
    Check(opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image), "decode");
    const std::size_t stride = (std::size_t{image->comps[0].w} + 3) / 4 * 4;
    auto* pixels =
        static_cast<unsigned char*>(std::malloc(stride * image->comps[0].h * image->numcomps));
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
      const opj_image_comp_t& component = image->comps[c];
      unsigned char* plane = pixels + c * stride * component.h;
      for (OPJ_UINT32 y = 0; y < component.h; ++y) {
        const OPJ_INT32* row = component.data + std::size_t{y} * component.w;
        for (OPJ_UINT32 x = 0; x < component.w; ++x) {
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
    opj_image_cmptparm_t components[3] = {};
    for (opj_image_cmptparm_t& component : components) {
      component.dx = component.dy = 1;
      component.w = photo.width;
      component.h = photo.height;
      component.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, components, OPJ_CLRSPC_SRGB);
    image->x1 = photo.width;
    image->y1 = photo.height;
    for (NUInt y = 0; y < photo.height; ++y) {
      const NByte* row = nraster::RowOf(photo, 0, y);
      for (NUInt x = 0; x < photo.width; ++x) {
        for (int c = 0; c < 3; ++c) image->comps[c].data[y * photo.width + x] = row[3 * x + c];
      }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = kJpeg2KRatio;
    parameters.cp_disto_alloc = 1;
    parameters.tcp_mct = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    OpenJpegBytes file;
    opj_stream_t* stream = OpenJpegStream(file, false);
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
  benchmark::RegisterBenchmark("JpegDecode/ours", OursLoad, JpegLoadImageFromMemory, JpegFile);
  benchmark::RegisterBenchmark("JpegDecode/libjpeg-turbo", PeerJpegDecode);
  benchmark::RegisterBenchmark("JpegEncode/ours", OursSave, JpegSaveImageToMemory, kQuality);
  benchmark::RegisterBenchmark("JpegEncode/libjpeg-turbo", PeerJpegEncode);
  benchmark::RegisterBenchmark("PngDecode/ours", OursLoad, PngLoadImageFromMemory, PngFile);
  benchmark::RegisterBenchmark("PngDecode/libpng", PeerPngDecode);
  benchmark::RegisterBenchmark("PngDecodeFile/ours", OursPngFromFile);
  benchmark::RegisterBenchmark("PngDecodeFile/libpng", PeerPngFromFile);
  benchmark::RegisterBenchmark("PngEncode/ours", OursSave, PngSaveImageToMemory, kPngLevel);
  benchmark::RegisterBenchmark("PngEncode/libpng", PeerPngEncode);
  benchmark::RegisterBenchmark("Jpeg2KDecode/ours", OursLoad, Jpeg2KLoadImageFromMemory,
                               Jpeg2KFile);
  benchmark::RegisterBenchmark("Jpeg2KDecode/openjpeg", PeerJpeg2KDecode);
  benchmark::RegisterBenchmark("Jpeg2KEncode/ours", OursSave, SaveJpeg2K,
                               static_cast<NInt>(kJpeg2KRatio));
  benchmark::RegisterBenchmark("Jpeg2KEncode/openjpeg", PeerJpeg2KEncode);
  benchmark::RegisterBenchmark("LosslessJpegDecode/ours", OursLoad, JpegLoadImageFromMemory,
                               LosslessJpegFile);
  benchmark::RegisterBenchmark("LosslessJpegEncode/ours", OursSave, SaveLossless, 0);
  for (const char* codec : {"JpegDecode", "JpegEncode"}) {
    reporter.Compare({std::string(codec) + " (1920x1080 RGB, quality 75)",
                      std::string(codec) + "/ours", std::string(codec) + "/libjpeg-turbo"});
  }
  for (const char* codec : {"PngDecode", "PngDecodeFile", "PngEncode"}) {
    reporter.Compare({std::string(codec) + " (1920x1080 RGB, level 6)",
                      std::string(codec) + "/ours", std::string(codec) + "/libpng"});
  }
  for (const char* codec : {"Jpeg2KDecode", "Jpeg2KEncode"}) {
    reporter.Compare({std::string(codec) + " (1920x1080 RGB, ratio 10)",
                      std::string(codec) + "/ours", std::string(codec) + "/openjpeg"});
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
