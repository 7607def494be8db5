// JP2 files against OpenJPEG's command-line tools (Debian's
// libopenjp2-tools, needed by these tests only): the files the codec writes
// decode with opj_decompress, and files opj_compress makes load to the
// samples opj_decompress gives for them.
#include <fstream>

#include "imaging/formats/jpeg2000/Jpeg2KTestSupport.h"
#include "support/TempDirectory.h"

namespace {

using jpeg2ktest::Bytes;
using jpeg2ktest::Owned;
using jpeg2ktest::RunQuietly;
using jpeg2ktest::SampleAt;

void WriteBytes(const std::string& path, const Bytes& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a command-line tool opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A smooth picture with edges, in one plane per channel of 8 or 16 bits.
HNImage Picture(NPixelFormat pixelFormat, NUInt width, NUInt height) {
  HNImage image = nullptr;
  EXPECT_EQ(NImageCreate(pixelFormat, width, height, 0, 500, 500, &image), N_OK);
  const NImage& planes = nraster::ImageOf(image);
  const nraster::PixelFormatFields fields = nraster::FieldsOf(planes);
  for (NUInt plane = 0; plane < fields.PlaneCount(); ++plane) {
    for (NUInt y = 0; y < height; ++y) {
      NByte* row = nraster::RowOf(planes, plane, y);
      for (NUInt x = 0; x < width; ++x) {
        // The ramp ends at 199 and the checkerboard of 16 x 16 squares adds 0 or 50, so a value is
        // at most 249 and fits a byte; times 250 it is at most 62250 and fits 16 bits. At x = 16,
        // y = 0 in plane 0 it is 48 + 50 = 98, or 24500 in 16 bits.
        const NUInt value = (x * 3 + y * 5 + plane * 40) % 200 + ((x / 16 + y / 16) % 2) * 50;
        if (fields.BitsPerSample() == 8) {
          row[x] = static_cast<NByte>(value);
        } else {
          reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(value * 250);
        }
      }
    }
  }
  return image;
}

// The samples of a raw file opj_decompress wrote: component after
// component, little-endian, one byte each up to 8 bits of precision.
std::vector<std::uint32_t> RawSamples(const Bytes& raw, std::size_t sampleSize) {
  std::vector<std::uint32_t> samples;
  // Bytes at the end that do not fill a sample are dropped: five bytes of two-byte samples give
  // two samples.
  for (std::size_t i = 0; i + sampleSize <= raw.size(); i += sampleSize) {
    // The low byte comes first, so the bytes 0x34 0x12 give 0x1234.
    samples.push_back(sampleSize == 1 ? raw[i]
                                      : std::uint32_t{raw[i]} | std::uint32_t{raw[i + 1]} << 8);
  }
  return samples;
}

// Plane, then row, then column is the order of the raw files, so the result compares directly with
// what RawSamples returns and also serves as the raw input for opj_compress.
std::vector<std::uint32_t> SamplesOf(const NImage& image) {
  std::vector<std::uint32_t> samples;
  for (NUInt plane = 0; plane < nraster::FieldsOf(image).channelCount; ++plane) {
    for (NUInt y = 0; y < image.height; ++y) {
      for (NUInt x = 0; x < image.width; ++x) samples.push_back(SampleAt(image, plane, x, y));
    }
  }
  return samples;
}

std::vector<std::uint32_t> Decompressed(const std::string& decompress, const std::string& file,
                                        std::size_t sampleSize) {
  // opj_decompress picks its output format by the extension; .rawl gives headerless little-endian
  // samples, which is what RawSamples parses.
  const std::string raw = file + ".rawl";
  EXPECT_TRUE(RunQuietly(decompress, {"-i", file, "-o", raw})) << file;
  return RawSamples(codectest::ReadFileBytes(raw), sampleSize);
}

TEST(Jpeg2KInteropTest, FilesWeWriteDecodeWithOpjDecompress) {
  SKIP_WITHOUT_TOOL(decompress, "opj_decompress");
  const testsupport::TempDirectory folder;
  // Each format must be one its profile accepts: 1000 takes 8-bit grayscale only, the face
  // profiles 8 to 16 bits per sample. The colour formats are planar because Picture writes one
  // sample per x into each plane.
  const struct {
    NPixelFormat pixelFormat;
    NInt profile;
  } cases[] = {{NPF_GRAY8, 0},
               {NPF_GRAY8, 1000},
               {NPF_PLANAR_RGB24, 2000},
               {NPF_PLANAR_RGB24, 2001},
               {NPF_RGB48 | nraster::kPlanarBit, 2001},
               {NPF_RGB32_ALPHA | nraster::kPlanarBit, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.pixelFormat << std::dec << ", profile " << c.profile);
    const Owned source(Picture(c.pixelFormat, 160, 96));
    const Bytes file = jpeg2ktest::SaveWithProfile(source.get(), c.profile);
    // The cases share this path; opening it for writing truncates the file of the case before.
    const std::string path = folder.Path("ours.jp2");
    WriteBytes(path, file);
    const Owned ours(jpeg2ktest::Load(file));
    ASSERT_NE(ours.get(), nullptr);
    // Taken from the loaded image, this has to agree with the precision in the file, since
    // opj_decompress chooses one or two bytes per sample by that.
    const std::size_t sampleSize = nraster::FieldsOf(codectest::ImageOf(ours)).SampleSize();
    // Both decode with the same library: the samples are the same, lossy
    // or not.
    EXPECT_EQ(Decompressed(*decompress, path, sampleSize), SamplesOf(codectest::ImageOf(ours)));
  }
}

TEST(Jpeg2KInteropTest, FilesOfOpjCompressLoadAsOpjDecompressDecodesThem) {
  SKIP_WITHOUT_TOOL(compress, "opj_compress");
  SKIP_WITHOUT_TOOL(decompress, "opj_decompress");
  const testsupport::TempDirectory folder;
  // The options vary what a reader has to cope with: the default coding, three quality layers, the
  // irreversible transform with tiles, few resolutions with small code-blocks and precincts, and
  // 16-bit samples. Tiles of 64 x 64 do not divide 150 x 100, so the last column of tiles is 22
  // samples wide and the last row 36 high.
  const struct {
    NPixelFormat pixelFormat;
    std::vector<std::string> options;
  } cases[] = {
      {NPF_PLANAR_RGB24, {}},
      {NPF_PLANAR_RGB24, {"-r", "40,20,10"}},
      {NPF_PLANAR_RGB24, {"-I", "-r", "30", "-p", "RPCL", "-t", "64,64"}},
      {NPF_GRAY8, {"-n", "3", "-b", "32,32", "-c", "[128,128],[64,64]"}},
      {0x00401001u, {"-r", "8"}},
  };
  int index = 0;
  for (const auto& c : cases) {
    // The trace stores the number as text here, so the increment further down does not change what
    // a failure reports.
    SCOPED_TRACE(index);
    const Owned source(Picture(c.pixelFormat, 150, 100));
    const NImage& planes = codectest::ImageOf(source);
    const nraster::PixelFormatFields fields = nraster::FieldsOf(planes);
    // Raw input: component after component, little-endian.
    Bytes raw;
    for (const std::uint32_t sample : SamplesOf(planes)) {
      raw.push_back(static_cast<NByte>(sample));
      if (fields.SampleSize() == 2) raw.push_back(static_cast<NByte>(sample >> 8));
    }
    const std::string input = folder.Path("input" + std::to_string(index) + ".rawl");
    const std::string file = folder.Path("theirs" + std::to_string(index) + ".jp2");
    ++index;
    WriteBytes(input, raw);
    // A raw file has no header, so -F states width, height, components, bits and unsigned samples,
    // for example "150,100,3,8,u". The size must stay equal to the one given to Picture above, or
    // the tool would read the samples with the wrong layout.
    std::vector<std::string> arguments = {"-i",
                                          input,
                                          "-o",
                                          file,
                                          "-F",
                                          "150,100," + std::to_string(fields.channelCount) + "," +
                                              std::to_string(fields.BitsPerSample()) + ",u"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_TRUE(RunQuietly(*compress, arguments));
    Owned ours;
    ASSERT_EQ(Jpeg2KLoadImageFromFileA(file.c_str(), ours.Out()), N_OK);
    EXPECT_EQ(codectest::ImageOf(ours).pixelFormat, c.pixelFormat);
    // The expected samples come from opj_decompress and not from the source picture, because the
    // cases with -r may lose detail.
    EXPECT_EQ(SamplesOf(codectest::ImageOf(ours)),
              Decompressed(*decompress, file, fields.SampleSize()));
  }
}

}  // namespace
