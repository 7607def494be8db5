// Every JPEG reader of the tree keeps the rules of bytes/JpegScanLimit.h and
// bytes/JpegFrameCost.h, and each has tests that pin them. A file that calls
// libjpeg's (or TurboJPEG's) decoder and is not listed here is a reader
// that nobody has held to them: add the rules and their tests, then the
// file to the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The readers, and the tests that hold each to the rules.
struct Reader {
  const char* file;
  const char* tests;
};
const Reader kReaders[] = {
    {"imaging/src/formats/jpeg/JpegDecompress.cpp",
     "tests/imaging/formats/jpeg/JpegCodecTest.cpp (both libjpeg builds of the glue)"},
    {"platform/dshow/src/jpeg/JpegReader.cpp",
     "tests/platform/dshow/filters/MjpegDecoderTest.cpp, tests/platform/dshow/sources/PhotoFilesTest.cpp"},
};

// Folders of the tree that read no JPEG a user gives: the build trees, and
// the tests and benchmarks, which decode with libjpeg as the reference and
// the peer.
bool Skipped(const std::filesystem::path& relative) {
  const std::string top = relative.begin()->string();
  return top.starts_with(".") || top.starts_with("build") || top == "tests" || top == "bench";
}

bool IsSource(const std::filesystem::path& path) {
  static const std::set<std::string> kExtensions = {".c", ".cc", ".cpp", ".h", ".hpp", ".inl"};
  return kExtensions.contains(path.extension().string());
}

// The calls through which libjpeg reads a frame's header and scans, and
// TurboJPEG's decoding calls (each name begins one).
constexpr std::string_view kDecodingCalls[] = {"jpeg_read_header", "jpeg_start_decompress", "jpeg_consume_input",
                                               "jpeg_read_coefficients", "tjDecompress", "tj3Decompress"};

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Whether the code calls one of them: the name, the rest of an identifier
// and an opening parenthesis.
bool CallsDecoding(std::string_view code) {
  for (const std::string_view name : kDecodingCalls) {
    for (std::size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
      if (at > 0 && IsNamePart(code[at - 1])) continue;
      std::size_t next = at + name.size();
      while (next < code.size() && IsNamePart(code[next])) ++next;
      while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next])) != 0) ++next;
      if (next < code.size() && code[next] == '(') return true;
    }
  }
  return false;
}

// The text without its line comments, which may name the calls.
std::string CodeOf(const std::string& text) {
  std::istringstream in(text);
  std::string code;
  for (std::string line; std::getline(in, line);) code += line.substr(0, line.find("//")) + '\n';
  return code;
}

bool DecodesJpeg(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const bool named = std::any_of(std::begin(kDecodingCalls), std::end(kDecodingCalls),
                                 [&](std::string_view name) { return text.find(name) != std::string::npos; });
  return named && CallsDecoding(CodeOf(text));
}

TEST(JpegReadersTest, EveryFileThatDecodesJpegIsAKnownReader) {
  const std::filesystem::path root = GLIMRA_SOURCE_DIR;
  std::set<std::string> found;
  for (auto entry = std::filesystem::recursive_directory_iterator(root);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    const std::filesystem::path relative = entry->path().lexically_relative(root);
    if (entry->is_directory() && Skipped(relative)) {
      entry.disable_recursion_pending();
      continue;
    }
    if (!entry->is_regular_file() || !IsSource(entry->path())) continue;
    if (DecodesJpeg(entry->path())) found.insert(relative.generic_string());
  }
  std::set<std::string> known;
  for (const Reader& reader : kReaders) known.insert(reader.file);
  for (const std::string& file : found) {
    EXPECT_TRUE(known.contains(file)) << file << " decodes JPEG but is not a known reader";
  }
  for (const Reader& reader : kReaders) {
    EXPECT_TRUE(found.contains(reader.file)) << reader.file << " no longer decodes JPEG (tested by "
                                             << reader.tests << "): take it off the list";
  }
}

}  // namespace
