// Camera files that cannot be used, as a user of the device manager meets
// them: no camera, a manager that initialises all the same, and the error
// record after CameraManInitialize naming the file, its line and key, and
// what is wrong.
#include <filesystem>
#include <string>

#include "Camera.h"
#include "NErrors.h"
#include "capture/module/CameraModuleTest.h"
#include "support/ErrorTestSupport.h"

namespace {

// Writes camera files, initialises the camera manager and compares the error record with the exact
// text a user would read. The fixture rebuilds the path that the messages quote and widens it to
// UTF-16 for the comparison. One test puts single bad files through a table, and the other mixes
// bad and good files and follows the chain of records inwards. Both read the record directly after
// CameraManInitialize, before they ask for cameras.
class CameraFileReportsTest : public CameraModuleTest {
 protected:
  std::string CameraPath(const std::string& name) const {
    return (std::filesystem::path(root_.Path()) / "devices" / "cameras" / (name + ".camera"))
        .string();
  }

  // Each byte becomes one UTF-16 unit, which is right only for ASCII text.
  static std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
  }

  // Starting at -1 keeps a call that writes nothing from looking like an empty camera list.
  static NInt CameraCount() {
    NInt count = -1;
    EXPECT_EQ(CameraManGetCameraCount(&count), N_OK);
    return count;
  }
};

TEST_F(CameraFileReportsTest, AFileThatCannotBeUsedIsNamedWithItsLineAndKey) {
  const std::string missing = (std::filesystem::path(root_.Path()) / "no-such-folder").string();
  const struct {
    const char* name;
    std::string text;
    std::string problem;
  } cases[] = {
      {"a scene folder that does not exist",
       "FriendlyName = Desk\nFormats = RGB24 640x480@30\nScene = photos " + missing + "\n",
       "line 3: Scene = photos " + missing + ": the photos folder does not exist"},
      {"a format without its rate", "FriendlyName = Desk\nFormats = RGB24 640x480\n",
       "line 2: Formats = RGB24 640x480: expected SUBTYPE WIDTHxHEIGHT@RATE, ... (RGB24"},
      {"a format of an unknown subtype", "Formats = NV12 640x480@30\n",
       "line 1: Formats = NV12 640x480@30: expected SUBTYPE WIDTHxHEIGHT@RATE, ... (RGB24"},
      {"an unknown key", "FriendlyName = Desk\nFormats = RGB24 640x480@30\nColour = plenty\n",
       "line 3: Colour = plenty: no such key"},
      {"a line without a value", "# a desk camera\nFriendlyName Desk\n",
       "line 2: FriendlyName Desk: no value: expected KEY = VALUE"},
      {"a value out of range", "Formats = RGB24 640x480@30\nHold = 0\n",
       "line 2: Hold = 0: expected a number of frames above 0"},
      {"no formats", "FriendlyName = Desk\n", "no Formats line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCamera("front", c.text);
    // An unusable file does not fail the initialise; it shows only in the error record and the
    // camera count.
    ASSERT_EQ(CameraManInitialize(), N_OK);
    // What a format line expects goes on past the part compared.
    const std::u16string message = testsupport::LastMessage();
    EXPECT_TRUE(message.starts_with(u"Camera file " + Wide(CameraPath("front")) + u" left out: " +
                                    Wide(c.problem)))
        << std::string(message.begin(), message.end());
    EXPECT_EQ(testsupport::LastCode(), N_E_FORMAT);
    EXPECT_EQ(testsupport::LastParamName(), Wide(CameraPath("front")));
    EXPECT_EQ(CameraCount(), 0);
    // The next pass writes the same file name again, and its text is read by a new initialise.
    CameraManUninitialize();
  }
}

// Every file left out is in the record, the last one outermost; the files
// that can be used give their cameras.
TEST_F(CameraFileReportsTest, EveryFileLeftOutIsInTheRecordBesideTheCamerasOfTheOthers) {
  WriteCamera("a", "FriendlyName = First\nFormats = RGB24 640x480@30\nStall = soon\n");
  WriteCamera("b", "FriendlyName = Desk\nFormats = RGB24 640x480@30\n");
  // YUY2 stores pixels in pairs, so the odd width 641 is refused.
  WriteCamera("c", "FriendlyName = Third\nFormats = YUY2 641x480@30\n");
  ASSERT_EQ(CameraManInitialize(), N_OK);
  const HNError outer = NErrorGetLast();
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(testsupport::ReadText(outer, NErrorRecordGetMessageW)
                  .starts_with(u"Camera file " + Wide(CameraPath("c")) +
                               u" left out: line 2: Formats = YUY2 641x480@30: expected"));
  // The record for "c" wraps the one for "a". The good file "b" adds none between them, and the
  // chain ends after two.
  const HNError inner = NErrorRecordGetInner(outer);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(testsupport::ReadText(inner, NErrorRecordGetMessageW),
            u"Camera file " + Wide(CameraPath("a")) +
                u" left out: line 3: Stall = soon: expected FRAME MILLISECONDS (at most 600000 "
                u"milliseconds)");
  EXPECT_EQ(NErrorRecordGetInner(inner), nullptr);
  EXPECT_EQ(CameraCount(), 1);
  HCamera camera = nullptr;
  ASSERT_EQ(CameraManGetCamera(0, &camera), N_OK);
  // The number counts cameras, not files: "b" is the second file but gives camera 0.
  EXPECT_EQ(IdOf(camera), u"[0] Desk");
}

}  // namespace
