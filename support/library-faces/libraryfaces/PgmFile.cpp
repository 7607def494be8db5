/*
 * Reads a binary gray PGM into GrayPixels, refusing bad input with an exception. ReadPgmFile
 * checks the size, loads the whole file and leaves the parsing to ParsePgm, which moves a single
 * reader through signature, three header numbers and pixels. Each number consumes the byte that
 * ends it, so the pixels start exactly where the third one stops.
 */
#include "libraryfaces/PgmFile.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bytes/ByteCursor.h"

namespace faceroad {

namespace {

// 64 MiB, checked before the buffer is allocated. A photo of 8192 x 8192 has exactly that many
// pixels, so with its header it is already refused.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error("PGM: " + why); }

// The next header number: blanks and "#" comments to the end of their line
// come before it; its digits end at the first other byte, which is consumed.
std::uint32_t ReadHeaderNumber(nbase::ByteReader& reader, std::uint32_t max, const char* what) {
  std::uint8_t c = 0;
  for (;;) {
    if (!reader.ReadU8(c)) Refuse(std::string("header ends before the ") + what);
    if (c == '#') {
      while (c != '\n' && c != '\r') {
        if (!reader.ReadU8(c)) Refuse(std::string("header ends before the ") + what);
      }
    } else if (!std::isspace(c)) {
      break;
    }
  }
  if (!std::isdigit(c)) Refuse(std::string("the ") + what + " is not a number");
  std::uint64_t value = 0;
  while (std::isdigit(c)) {
    value = value * 10 + (c - '0');
    // Checked after every digit, so a long run of digits cannot overflow: with a maximum of 65535,
    // value never passes 655359.
    if (value > max) Refuse(std::string("the ") + what + " is out of range");
    if (!reader.ReadU8(c)) Refuse("no pixels after the header");
  }
  // This blank is already consumed. After the largest value nothing more may be skipped, since a
  // pixel byte can itself look like a blank or "#".
  if (!std::isspace(c)) Refuse(std::string("the ") + what + " is not followed by a blank");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

GrayPixels ParsePgm(const std::vector<std::uint8_t>& bytes) {
  nbase::ByteReader reader(bytes.data(), bytes.size());
  if (!reader.HasSignature("P5", 2) || !reader.Skip(2)) Refuse("not a binary gray map (P5)");
  GrayPixels image;
  image.width = ReadHeaderNumber(reader, kMaxPhotoSide, "width");
  image.height = ReadHeaderNumber(reader, kMaxPhotoSide, "height");
  const std::uint32_t maxValue = ReadHeaderNumber(reader, 255, "largest value");
  if (image.width == 0 || image.height == 0 || maxValue == 0) Refuse("empty image or value range");
  const std::uint64_t size = std::uint64_t{image.width} * image.height;
  const std::uint8_t* pixels = nullptr;
  // Bytes after the last pixel are ignored.
  if (!reader.ReadBytes(size, pixels)) Refuse("fewer pixels than width times height");
  image.pixels.assign(pixels, pixels + size);
  return image;
}

GrayPixels ReadPgmFile(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error("cannot read " + path);
  if (size > kMaxFileBytes) throw std::runtime_error(path + " is too large for a face photo");
  std::vector<std::uint8_t> bytes(size);
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    throw std::runtime_error("cannot read " + path);
  }
  try {
    return ParsePgm(bytes);
  } catch (const std::runtime_error& refusal) {
    // Adds the path, as in "a.pgm: PGM: the width is out of range".
    throw std::runtime_error(path + ": " + refusal.what());
  }
}

}  // namespace faceroad
