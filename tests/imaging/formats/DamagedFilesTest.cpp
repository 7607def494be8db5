// Image files that cannot be read, loaded by name as a user loads them: the
// code stays the reader's, and the text names the format and what is wrong
// (no signature, data that ends early, a damaged scan); a name that no
// format takes, a folder, a missing file or folder and a NULL out pointer
// are said as such.
#include <filesystem>
#include <fstream>
#include <string>

#include "NImageFile.h"
#include "imaging/formats/CodecTestSupport.h"
#include "support/ErrorTestSupport.h"
#include "support/TempDirectory.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

Bytes JpegFixture() {
  const Bytes bytes = codectest::ReadFileBytes(codectest::FixturePath("jpeg", "baseline-444.jpg"));
  EXPECT_FALSE(bytes.empty());
  return bytes;
}

// The fixture with a restart marker in the middle of its only scan, where
// none belongs: the scan's data is damaged from there on.
Bytes JpegWithDamagedScan() {
  Bytes file = JpegFixture();
  std::size_t scan = 2;
  while (scan + 1 < file.size() && !(file[scan] == 0xFF && file[scan + 1] == 0xDA)) ++scan;
  const std::size_t data = scan + 2 + (std::size_t{file[scan + 2]} << 8 | file[scan + 3]);
  const std::size_t middle = data + (file.size() - data) / 2;
  file[middle] = 0xFF;
  file[middle + 1] = 0xD3;
  return file;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The temporary folder's paths are ASCII.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class DamagedFilesTest : public ::testing::Test {
 protected:
  NResult Load(const std::string& name, const Bytes& bytes, Owned& image) {
    const std::string path = folder_.Path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return NImageCreateFromFileA(path.c_str(), nullptr, image.Out());
  }

  testsupport::TempDirectory folder_;
};

TEST_F(DamagedFilesTest, EachReaderNamesItsFormatAndWhatIsWrong) {
  const Bytes jpeg = JpegFixture();
  const Bytes noise = Text(std::string(400, 'x'));
  const struct {
    const char* name;
    Bytes bytes;
    NResult code;
    std::u16string message;
  } cases[] = {
      {"empty.bmp", {}, N_E_END_OF_STREAM, u"The BMP data ends early"},
      {"noise.bmp", noise, N_E_FORMAT, u"Not a BMP file"},
      {"empty.tif", {}, N_E_END_OF_STREAM, u"The TIFF data ends early"},
      {"noise.tif", noise, N_E_FORMAT, u"Not a TIFF file"},
      {"empty.jpg", {}, N_E_FAILED, u"The JPEG data is empty"},
      {"noise.jpg", noise, N_E_FAILED, u"Not a JPEG file"},
      {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)),
       N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"empty.png", {}, N_E_FAILED, u"The PNG data ends early"},
      {"noise.png", noise, N_E_FAILED, u"Not a PNG file"},
      {"empty.wsq", {}, N_E_FORMAT, u"The WSQ data ends early"},
      {"noise.wsq", noise, N_E_FORMAT, u"Not a WSQ file"},
      {"empty.pct", {}, N_E_END_OF_STREAM, u"The NIST IHead data ends early"},
      {"noise.pct", noise, N_E_FORMAT, u"Not a NIST IHead file"},
      {"empty.jp2", {}, N_E_FAILED, u"The JPEG 2000 data ends early"},
      {"noise.jp2", noise, N_E_FAILED, u"Not a JPEG 2000 file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned image;
    EXPECT_EQ(Load(c.name, c.bytes, image), c.code);
    EXPECT_EQ(testsupport::LastCode(), c.code);
    EXPECT_EQ(testsupport::LastMessage(), c.message);
    EXPECT_EQ(image.get(), nullptr);
  }
  // libjpeg's own words say what is wrong with the scan.
  Owned image;
  EXPECT_EQ(Load("damaged.jpg", JpegWithDamagedScan(), image), N_E_FAILED);
  const std::u16string message = testsupport::LastMessage();
  EXPECT_TRUE(message.starts_with(u"The JPEG data is damaged: "))
      << std::string(message.begin(), message.end());
  EXPECT_EQ(image.get(), nullptr);
}

// The name a failure is about is in its text, which is what callers print.
TEST_F(DamagedFilesTest, NamesThatLeadToNoImageAreSaidAsSuch) {
  std::filesystem::create_directories(folder_.Folder() / "album");
  const std::string album = folder_.Path("album");
  const std::string unknown = folder_.Path("scan.xyz");
  const std::string missing = folder_.Path("missing.png");
  const std::string nowhere = folder_.Path("nowhere");
  const struct {
    const char* name;
    std::string path;
    NResult code;
    std::u16string message;
  } cases[] = {
      {"an ending no format reads", unknown, N_E_NOT_SUPPORTED,
       u"No image format reads a file named " + Wide(unknown)},
      {"a folder", album, N_E_NOT_SUPPORTED, Wide(album) + u" is a folder, not an image file"},
      {"a missing file", missing, N_E_FILE_NOT_FOUND, u"File not found: " + Wide(missing)},
      {"a file in a missing folder", nowhere + "/face.png", N_E_DIRECTORY_NOT_FOUND,
       u"Directory not found: " + Wide(nowhere)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned image;
    EXPECT_EQ(NImageCreateFromFileA(c.path.c_str(), nullptr, image.Out()), c.code);
    EXPECT_EQ(testsupport::LastCode(), c.code);
    EXPECT_EQ(testsupport::LastMessage(), c.message);
  }
  const std::string tiff = folder_.Path("scan.tif");
  EXPECT_EQ(NImageSaveToFileA(nullptr, tiff.c_str(), nullptr), N_E_NOT_SUPPORTED);
  EXPECT_EQ(testsupport::LastMessage(), u"No image format writes a file named " + Wide(tiff));
  Owned image;
  EXPECT_EQ(NImageCreateFromFileA(nullptr, nullptr, image.Out()), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"fileName is NULL", u"fileName");
  // -10, the code a NULL out image has always had here, with its name.
  EXPECT_EQ(NImageCreateFromFileA(missing.c_str(), nullptr, nullptr), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"pHImage is NULL", u"pHImage");
}

}  // namespace
