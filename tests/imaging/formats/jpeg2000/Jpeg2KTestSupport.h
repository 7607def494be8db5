// Helpers of the JPEG 2000 codec tests: JP2 files made with OpenJPEG from
// components of any precision, sign, subsampling and colour space, boxes
// added to their header, and the OpenJPEG command-line tools.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openjpeg.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Jpeg2K.h"
#include "imaging/formats/CodecTestSupport.h"

// Builds JP2 test files in memory, alters them box by box and runs them through the codec's load
// and save calls. A CodestreamImage goes into EncodeWithOpenJpeg, whose three stream callbacks
// share one pair of bytes and write position, and the result can pass through WithHeaderBox before
// Load or ExpectLoadFails reads it. The save helpers return plain bytes, so a test can load them
// again or write them to disk for an OpenJPEG tool. FindTool must come before RunQuietly, which
// needs the full path it returns.
extern char** environ;

namespace jpeg2ktest {

using codectest::Bytes;
using codectest::Owned;

// The steps dx and dy are measured on the image's grid: with dx = 2 the component has one sample
// for every two columns. `sample` has no default and is called for each point, so it must be set
// before encoding.
struct Component {
  NUInt precision = 8;
  bool isSigned = false;
  NUInt dx = 1;
  NUInt dy = 1;
  // The sample at (x, y) of the component's own grid.
  std::function<OPJ_INT32(NUInt x, NUInt y)> sample;
};

// Width and height are those of the full grid, before any component's subsampling.
// EncodeWithOpenJpeg derives the size of each component from them.
struct CodestreamImage {
  NUInt width = 0;
  NUInt height = 0;
  OPJ_COLOR_SPACE colorSpace = OPJ_CLRSPC_GRAY;
  std::vector<Component> components;
};

// Writes at the current position, not at the end: after a seek back, the bytes already there are
// overwritten and the buffer grows only if the write runs past it. That lets the encoder return to
// a length field and fill it in once the length is known.
inline OPJ_SIZE_T AppendBytes(void* data, OPJ_SIZE_T count, void* user) {
  auto& out = *static_cast<std::pair<Bytes, std::size_t>*>(user);
  if (out.second + count > out.first.size()) out.first.resize(out.second + count);
  std::memcpy(out.first.data() + out.second, data, count);
  out.second += count;
  return count;
}

// Moves on from the current position. Growing the buffer at once fills the gap with zeros, so a
// skip at the very end still counts towards the file's size.
inline OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user) {
  auto& out = *static_cast<std::pair<Bytes, std::size_t>*>(user);
  out.second += static_cast<std::size_t>(count);
  if (out.second > out.first.size()) out.first.resize(out.second);
  return count;
}

// The position counts from the start of the file, unlike the relative count of SkipBytes. Seeking
// back keeps the bytes that follow.
inline OPJ_BOOL SeekBytes(OPJ_OFF_T position, void* user) {
  auto& out = *static_cast<std::pair<Bytes, std::size_t>*>(user);
  out.second = static_cast<std::size_t>(position);
  if (out.second > out.first.size()) out.first.resize(out.second);
  return OPJ_TRUE;
}

// The image as a JP2 file, coded without loss by OpenJPEG itself, without
// a multi-component transform, so that each component decodes as given.
inline Bytes EncodeWithOpenJpeg(const CodestreamImage& source) {
  std::vector<opj_image_cmptparm_t> parameters(source.components.size());
  for (std::size_t c = 0; c < parameters.size(); ++c) {
    const Component& component = source.components[c];
    parameters[c].dx = component.dx;
    parameters[c].dy = component.dy;
    // Rounded up, so that a last, partly covered step still has a sample: a width of 5 with dx = 2
    // gives (5 + 2 - 1) / 2 = 3 samples, not 2.
    parameters[c].w = (source.width + component.dx - 1) / component.dx;
    parameters[c].h = (source.height + component.dy - 1) / component.dy;
    parameters[c].prec = component.precision;
    parameters[c].sgnd = component.isSigned ? 1 : 0;
  }
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(parameters.size()),
                                        parameters.data(), source.colorSpace);
  EXPECT_NE(image, nullptr);
  if (image == nullptr) return {};
  // The component parameters carry no extent for the whole image, so it is set here, in units of
  // the full grid and with the origin left at 0.
  image->x1 = source.width;
  image->y1 = source.height;
  for (std::size_t c = 0; c < parameters.size(); ++c) {
    for (NUInt y = 0; y < parameters[c].h; ++y) {
      for (NUInt x = 0; x < parameters[c].w; ++x) {
        // OpenJPEG keeps one OPJ_INT32 for each sample whatever the precision, in rows without
        // padding, hence the index from the component's own width.
        image->comps[c].data[y * parameters[c].w + x] = source.components[c].sample(x, y);
      }
    }
  }
  opj_cparameters_t coding;
  opj_set_default_encoder_parameters(&coding);
  coding.tcp_numlayers = 1;
  // A rate of 0 for the only layer means no limit on its size, which keeps the coding lossless;
  // cp_disto_alloc makes the encoder go by these rates.
  coding.tcp_rates[0] = 0;
  coding.cp_disto_alloc = 1;
  // One resolution means no wavelet decomposition, so that images of very few samples can be coded
  // too.
  coding.numresolution = 1;
  coding.tcp_mct = 0;
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
  opj_stream_t* stream = opj_stream_default_create(OPJ_STREAM_WRITE);
  // The stream keeps only the address of this pair, so it must outlive the stream. The null passed
  // as the free function leaves ownership here.
  std::pair<Bytes, std::size_t> out;
  opj_stream_set_user_data(stream, &out, nullptr);
  opj_stream_set_write_function(stream, AppendBytes);
  opj_stream_set_skip_function(stream, SkipBytes);
  opj_stream_set_seek_function(stream, SeekBytes);
  // The chain stops at the first step that fails, yet the three objects below are still released.
  // After a failure the test is marked as failed and the bytes written so far are returned.
  const bool encoded = opj_setup_encoder(codec, &coding, image) &&
                       opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                       opj_end_compress(codec, stream);
  EXPECT_TRUE(encoded);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  return out.first;
}

// A component of the given precision whose samples follow a pattern that
// reaches both ends of its range.
inline Component Ramp(NUInt precision, unsigned seed = 0) {
  return {precision, false, 1, 1, [precision, seed](NUInt x, NUInt y) {
            // Taken in 64 bits so that a precision of 32 does not overflow the shift. For
            // precision 8 and seed 0, the sample at (3, 2) is (111 + 202) % 256 = 57.
            const std::uint64_t range = std::uint64_t{1} << precision;
            return static_cast<OPJ_INT32>((x * 37 + y * 101 + seed * 13) % range);
          }};
}

// Most significant byte first, as JP2 stores its numbers: 12 becomes 00 00 00 0C.
inline void PutU32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<NByte>(value >> shift));
}

inline void PutU16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<NByte>(value >> 8));
  bytes.push_back(static_cast<NByte>(value));
}

// The array reference accepts only four-letter literals, whose closing zero is not written. The
// length counts its own eight bytes of length and type, so contents of 3 bytes give a box of
// length 11.
inline Bytes Box(const char (&type)[5], const Bytes& contents) {
  Bytes box;
  PutU32(box, static_cast<std::uint32_t>(contents.size() + 8));
  box.insert(box.end(), type, type + 4);
  box.insert(box.end(), contents.begin(), contents.end());
  return box;
}

// Where the top-level box of the type starts; npos when there is none.
inline std::size_t FindBox(const Bytes& file, const char (&type)[5]) {
  std::size_t position = 0;
  while (position + 8 <= file.size()) {
    const std::uint32_t length = std::uint32_t{file[position]} << 24 |
                                 std::uint32_t{file[position + 1]} << 16 |
                                 std::uint32_t{file[position + 2]} << 8 | file[position + 3];
    if (std::memcmp(file.data() + position + 4, type, 4) == 0) return position;
    // Lengths 0 and 1 have special meanings in JP2 and do not tell how far to step; stopping here
    // also keeps a length of 0 from looping for ever. The type is compared first, so such a box
    // can itself still be found.
    if (length < 8) break;
    position += length;
  }
  return std::string::npos;
}

// The file with the box added at the end of its header box.
inline Bytes WithHeaderBox(Bytes file, const Bytes& box) {
  const std::size_t header = FindBox(file, "jp2h");
  EXPECT_NE(header, std::string::npos);
  if (header == std::string::npos) return file;
  const std::uint32_t length = std::uint32_t{file[header]} << 24 |
                               std::uint32_t{file[header + 1]} << 16 |
                               std::uint32_t{file[header + 2]} << 8 | file[header + 3];
  // The insertion comes after the header's start, so `header` stays valid for the length update
  // below. A header of 45 bytes and a box of 12 give a new length of 57; without that update a
  // reader would take the added box for a top-level one.
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(header + length), box.begin(), box.end());
  const auto grown = static_cast<std::uint32_t>(length + box.size());
  for (int i = 0; i < 4; ++i) file[header + i] = static_cast<NByte>(grown >> (24 - 8 * i));
  return file;
}

// The image the file loads to, for the caller to own; NULL when it fails.
inline HNImage Load(const Bytes& file) {
  HNImage image = nullptr;
  EXPECT_EQ(Jpeg2KLoadImageFromMemory(file.data(), file.size(), &image), N_OK);
  return image;
}

inline void ExpectLoadFails(const Bytes& file, NResult expected) {
  Owned image;
  EXPECT_EQ(Jpeg2KLoadImageFromMemory(file.data(), file.size(), image.Out()), expected);
}

inline Bytes SaveWithProfile(HNImage image, NInt profile) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  // The bytes are taken from the buffer before `buffer` goes out of scope at the return.
  EXPECT_EQ(Jpeg2KSaveImageToMemoryWithProfile(image, profile, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

inline Bytes SaveWithRatio(HNImage image, float ratio) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(Jpeg2KSaveImageToMemory(image, ratio, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

// Sample (x, y) of a plane of 8-, 16- or 32-bit samples, as stored.
inline std::uint32_t SampleAt(const NImage& image, NUInt plane, NUInt x, NUInt y) {
  const NByte* row = nraster::RowOf(image, plane, y);
  // Nothing is converted: a signed 8-bit -1 comes back as 255, and a 32-bit float as its bit
  // pattern. Any depth other than 8 or 16 is read as 32 bits.
  switch (nraster::FieldsOf(image).BitsPerSample()) {
    case 8: return row[x];
    case 16: return reinterpret_cast<const std::uint16_t*>(row)[x];
    default: return reinterpret_cast<const std::uint32_t*>(row)[x];
  }
}

// An OpenJPEG command-line tool on the PATH, or none (the test then skips).
inline std::optional<std::string> FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    // The minimum turns npos into the end of the text, so the last folder needs no colon after it.
    // For "/a:/b" the folders end at 2 and 5, and start = 6 then ends the loop.
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return std::nullopt;
}

// This has to be a macro because GTEST_SKIP returns from the function it stands in, which must be
// the test itself. It expands to more than one statement and leaves the variable in scope for the
// rest of the test.
#define SKIP_WITHOUT_TOOL(variable, name)                                   \
  const std::optional<std::string> variable = ::jpeg2ktest::FindTool(name); \
  if (!variable) GTEST_SKIP() << name << " not found (Debian's libopenjp2-tools)"

// Runs the program with its output thrown away; true when it exits with 0.
inline bool RunQuietly(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once `texts` is complete, since a later insertion could move the
  // strings. The program's path serves as argv[0], and the list must end with a null pointer.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // No shell is involved, so arguments with blanks arrive whole. posix_spawn does not search the
  // PATH, and it returns an error number, with 0 for success.
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A program ended by a signal has no exit code and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace jpeg2ktest
