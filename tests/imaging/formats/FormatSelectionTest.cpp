/*
 * Tests how a file name leads to an image format, from the bottom up: matching one mask, matching
 * a list of masks, taking the extension, then picking a format by name and requested abilities.
 * The selection cases run FindFormat on a private copy of the format table with scripted
 * callbacks, so they do not depend on what the real codecs can do. The last tests call the
 * exported wide and narrow functions on the real table, for argument errors and for a name without
 * a match.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "formats/FileNameMatching.h"
#include "formats/FormatSelection.h"
#include "imaging/formats/ScriptedFormat.h"

namespace {

using nraster::NImageFormatObject;

TEST(FileNameMatching, Masks) {
  struct Case {
    std::u16string_view mask;
    std::u16string_view name;
    bool matches;
  };
  // A leading star stands for any text, even none, and the rest must equal the end of the name
  // without regard to case: *.bmp takes .bmp but not bmp. Without a star the whole name must
  // match, so .bmp does not take a.bmp.
  const Case cases[] = {
      {u"*.bmp", u"picture.BMP", true},   {u"*.bmp", u".bmp", true},  {u"*.Tif", u"scan.tIF", true},
      {u"*", u"anything", true},          {u"*", u"", true},          {u"*.bmp", u"bmp", false},
      {u"*.bmp", u"picture.bmp2", false}, {u".bmp", u"a.bmp", false}, {u"", u"a", false},
      {u"*.b?p", u"a.bmp", false},        {u"*.*", u"a.bmp", false},
      // Wildcards after the first are not matched as letters either.
      {u"*.b?p", u"a.b?p", false},        {u"*.*", u"a.*", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nraster::MaskMatches(c.mask, c.name), c.matches)
        << std::string(c.mask.begin(), c.mask.end()) << " "
        << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_TRUE(nraster::FilterMatches(u"*.tif;*.tiff", u"SCAN.TIFF"));
  // The empty mask between the two semicolons must not match everything, and *.tif must not match
  // a name that merely goes on after tif.
  EXPECT_FALSE(nraster::FilterMatches(u"*.tif;;*.tiff", u"scan.tifx"));
}

TEST(FileNameMatching, ExtensionsComeFromTheLastPathComponent) {
  struct Case {
    std::u16string_view name;
    std::optional<std::u16string_view> extension;
  };
  // The extension keeps its dot, so a name ending in a dot yields just the dot, while a name
  // without one yields no value. Dots before the last slash or backslash belong to a folder and
  // are ignored.
  const Case cases[] = {
      {u"photo.JPG", u".JPG"},
      {u"x.tif.bak", u".bak"},
      {u"face.jpl", u".jpl"},
      {u".bmp", u".bmp"},
      {u"name.", u"."},
      {u"archive", std::nullopt},
      {u"", std::nullopt},
      {u"dir.v1\\name", std::nullopt},
      {u"dir.v1/name", std::nullopt},
      {u"C:name", std::nullopt},
      {u"dir.v1\\a.png", u".png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nraster::FileExtension(c.name), c.extension)
        << std::string(c.name.begin(), c.name.end());
  }
}

// The registry's names and filters with the abilities its codecs give
// them: TIFF reads only, every other format reads and writes.
class SelectionTable : public ::testing::Test {
 protected:
  SelectionTable() {
    for (std::size_t i = 0; i < formats.size(); ++i) {
      // Copies the entry, so that replacing the callbacks leaves the library's own table alone.
      formats[i] = nraster::ImageFormats()[i];
      formats[i].callbacks =
          i == 1 ? formatstest::MultiImageCallbacks() : formatstest::SingleImageCallbacks();
    }
  }

  std::u16string Select(std::u16string_view fileName, NInt flags) const {
    // Searches the fixture's copy; a null result becomes the text none, so that a miss can be
    // listed like any format name.
    const NImageFormatObject* format = nraster::FindFormat(formats, fileName, flags);
    return format != nullptr ? format->name : u"none";
  }

  std::array<NImageFormatObject, nraster::kImageFormatCount> formats{};
};

TEST_F(SelectionTable, FirstFormatThatMatchesAndCanDoWhatIsAsked) {
  struct Case {
    std::u16string_view name;
    NInt flags;
    std::u16string_view format;
  };
  // Flag 1 asks for reading, 2 for writing and 3 for both at once: scan.tiff finds TIFF with 1,
  // but nothing with 2 or 3, since a format with only half of what is asked does not count.
  const Case cases[] = {
      {u"photo.JPG", 1, u"JPEG"},     {u"scan.tiff", 2, u"none"},
      {u"scan.tiff", 1, u"TIFF"},     {u"scan.tiff", 3, u"none"},
      {u"x.Tif", 1, u"TIFF"},         {u"a.jpl", 2, u"JPEG"},
      {u"archive", 1, u"none"},       {u"x.tif.bak", 1, u"none"},
      {u"old.dib", 3, u"BMP"},        {u"print.pct", 2, u"NIST IHead"},
      {u"face.JP2", 1, u"JPEG 2000"}, {u"dir.bmp\\file", 1, u"none"},
      {u"ridges.wsq", 3, u"WSQ"},     {u"icon.png", 1, u"PNG"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Select(c.name, c.flags), c.format)
        << std::string(c.name.begin(), c.name.end()) << " flags " << c.flags;
  }
}

TEST(FormatSelect, ArgumentChecks) {
  HNImageFormat format = nullptr;
  // Flags must ask for something and stay within the two known bits, so 0 and 4 are both refused.
  EXPECT_EQ(NImageFormatSelectW(u"photo.jpg", 0, &format), N_E_ARGUMENT);
  EXPECT_EQ(NImageFormatSelectW(u"photo.jpg", 4, &format), N_E_ARGUMENT);
  EXPECT_EQ(NImageFormatSelectA("photo.jpg", 4, &format), N_E_ARGUMENT);
  EXPECT_EQ(NImageFormatSelectW(nullptr, 1, &format), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatSelectW(u"photo.jpg", 1, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatSelectA(nullptr, 1, &format), N_E_ARGUMENT_NULL);
}

TEST(FormatSelect, NoMatchIsNullWithSuccess) {
  HNImageFormat format = nullptr;
  // Gives the handle a value first, so that the null seen afterwards must have been written by the
  // select call. It is set again before the narrow variant for the same reason.
  ASSERT_EQ(NImageFormatGetBmp(&format), N_OK);
  EXPECT_EQ(NImageFormatSelectW(u"x.tif.bak", 1, &format), N_OK);
  EXPECT_EQ(format, nullptr);
  ASSERT_EQ(NImageFormatGetBmp(&format), N_OK);
  EXPECT_EQ(NImageFormatSelectA("x.tif.bak", 3, &format), N_OK);
  EXPECT_EQ(format, nullptr);
}

}  // namespace
