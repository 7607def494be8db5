// resgen's answers to broken sources: each fault is reported with the file
// and line to mend, and a run with errors writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resgen/SourceTree.h"
#include "support/TempDirectory.h"

namespace resgentest {
namespace {

// A small tree that resgen accepts; each case replaces one of its files.
const std::map<std::string, std::string> kValidTree = {
    {"layouts/100.dlg",
     "dialog 100\n"
     "size 100 50\n"
     "font \"MS Shell Dlg\" 8\n"
     "style WS_POPUP DS_SETFONT\n"
     "control 1 5 5 40 14 Button BS_OWNERDRAW WS_TABSTOP\n"
     "control 2 50 5 40 14 Button BS_OWNERDRAW\n"},
    {"en/texts.txt",
     "string 1 \"Hello\"\n"
     "string 2 \"Value %1% of %2%\"\n"
     "control 100 1 \"Ok\"\n"
     "control 100 2 \"Cancel\"\n"},
    {"de/texts.txt",
     "string 1 translated \"Hallo\"\n"
     "string 2 translated \"Wert %1% von %2%\"\n"
     "control 100 1 \"Ok\"\n"
     "control 100 2 translated \"Abbrechen\"\n"},
    {"bitmaps.txt", "1 4x4 fill #FFFFFF; box 0 0 4 4 #000000\n"},
    {"rtf/en/1.rtf", "{\\rtf1\\ansi\\ansicpg1252\n{\\b Help}\\par\n}\n"},
    {"rtf/de/1.rtf", "{\\rtf1\\ansi\\ansicpg1252\n{\\b Hilfe}\\par\n}\n"},
};

// Names are relative to root and may carry folders, so the parent is created first, as an output
// stream does not create one; for bitmaps.txt the parent is root itself. An existing file is
// replaced whole while files not named stay as they are, which lets a second call lay a fault over
// a valid tree. Binary mode keeps line ends and raw bytes such as \xFF exactly as written.
void WriteTree(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) {
    std::filesystem::create_directories((root / name).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything reads the file.
    std::ofstream(root / name, std::ios::binary) << text;
  }
}

// Loads the tree under root in process and returns its errors as text, in the order they were
// reported. The expected messages treat en as the reference language and de as its translation.
std::vector<std::string> Errors(const std::filesystem::path& root) {
  resgen::Diagnostics diagnostics;
  resgen::LoadSourceTree(root, {"en", "de"}, diagnostics);
  std::vector<std::string> errors;
  for (const resgen::Diagnostic& diagnostic : diagnostics.Errors()) {
    errors.push_back(resgen::FormatDiagnostic(diagnostic));
  }
  return errors;
}

// The table of broken sources below rests on this: an error in the valid tree itself could come
// first in a case there and hide the fault being tested.
TEST(GeneratorErrorsTest, AValidTreeHasNoErrors) {
  const testsupport::TempDirectory root;
  WriteTree(root.Folder(), kValidTree);
  // Comparing with an empty list, rather than asking whether the list is empty, prints the
  // unexpected messages on failure.
  EXPECT_EQ(Errors(root.Folder()), std::vector<std::string>{});
}

struct BrokenSource {
  const char* fault;
  std::map<std::string, std::string> files;  // replacing or adding to the valid tree
  const char* message;  // the first error, as file:line: message (others may follow from it)
};

const BrokenSource kBrokenSources[] = {
    {"a string number used twice",
     {{"en/texts.txt", kValidTree.at("en/texts.txt") + "string 1 \"Again\"\n"}},
     "en/texts.txt:5: string 1 is defined twice (first at en/texts.txt:1)"},
    {"a bitmap number used twice",
     {{"bitmaps.txt", "1 4x4 fill #FFFFFF\n\n1 2x2 fill #000000\n"}},
     "bitmaps.txt:3: bitmap 1 is defined twice (first at bitmaps.txt:1)"},
    {"a dialog number used twice",
     {{"layouts/101.dlg", "# A copy.\ndialog 100\nsize 10 10\nfont \"MS Shell Dlg\" 8\n"}},
     "layouts/101.dlg:2: dialog 100 is defined twice (first at layouts/100.dlg:1)"},
    {"a control id used twice in a dialog",
     {{"layouts/100.dlg", "dialog 100\nsize 100 50\nfont \"MS Shell Dlg\" 8\n"
                          "control 1 5 5 40 14 Button\ncontrol 2 5 5 40 14 Button\n"
                          "control 1 50 5 40 14 Button\n"}},
     "layouts/100.dlg:6: control 1 appears twice in dialog 100 (first at layouts/100.dlg:4)"},
    {"a string missing in German",
     {{"de/texts.txt", "string 1 translated \"Hallo\"\ncontrol 100 1 \"Ok\"\n"
                       "control 100 2 translated \"Abbrechen\"\n"}},
     "en/texts.txt:2: string 2 has no text in de"},
    {"a string missing in English",
     {{"de/texts.txt", kValidTree.at("de/texts.txt") + "string 3 translated \"Neu\"\n"}},
     "de/texts.txt:5: string 3 has no text in en"},
    {"a control with no text",
     {{"en/texts.txt", "string 1 \"Hello\"\nstring 2 \"Value %1% of %2%\"\ncontrol 100 1 \"Ok\"\n"}},
     "layouts/100.dlg:6: control 2 of dialog 100 has no text in en"},
    {"a text for a control the dialog lacks",
     {{"de/texts.txt", kValidTree.at("de/texts.txt") + "control 100 7 translated \"Sieben\"\n"}},
     "de/texts.txt:5: control 7 of dialog 100 does not exist"},
    {"an unknown style name",
     {{"layouts/100.dlg", "dialog 100\nsize 100 50\nfont \"MS Shell Dlg\" 8\nstyle WS_POPUP\n"
                          "control 1 5 5 40 14 Button BS_FANCY\ncontrol 2 50 5 40 14 Button\n"}},
     "layouts/100.dlg:5: unknown style name 'BS_FANCY'"},
    {"an unterminated string",
     {{"de/texts.txt", "string 1 translated \"Hallo\nstring 2 translated \"Wert %1% von %2%\"\n"
                       "control 100 1 \"Ok\"\ncontrol 100 2 translated \"Abbrechen\"\n"}},
     "de/texts.txt:1: unterminated string: the quoted text has no closing '\"'"},
    {"placeholders that differ between the languages",
     {{"de/texts.txt", "string 1 translated \"Hallo\"\nstring 2 translated \"Wert %1%\"\n"
                       "control 100 1 \"Ok\"\ncontrol 100 2 translated \"Abbrechen\"\n"}},
     "de/texts.txt:2: the placeholders of string 2 differ: de has %1%, en has %1% %2%"},
    {"an RTF group never closed",
     {{"rtf/de/1.rtf", "{\\rtf1\\ansi\\ansicpg1252\n{\\b Hilfe\\par\n}\n"}},
     "rtf/de/1.rtf:1: unbalanced braces: this '{' is never closed"},
    {"an RTF brace that closes nothing",
     {{"rtf/de/1.rtf", "{\\rtf1 Hilfe}\n}\n"}},
     "rtf/de/1.rtf:2: unbalanced braces: '}' closes no group"},
    {"an RTF text with a raw umlaut",
     {{"rtf/de/1.rtf", "{\\rtf1\\ansi\\ansicpg1252\n{\\b F\xC3\xBCr}\\par\n}\n"}},
     "rtf/de/1.rtf:2: a character outside ASCII; write it as \\'xx (code page 1252)"},
    {"an RTF text in one language only",
     {{"rtf/en/2.rtf", "{\\rtf1 Two}\n"}},
     "rtf/en/2.rtf:1: RTF text 2 has no text in de"},
    {"an unknown drawing step",
     {{"bitmaps.txt", "1 4x4 fill #FFFFFF; circle #000000\n"}},
     "bitmaps.txt:1: unknown drawing step 'circle'"},
    {"a rectangle outside its bitmap",
     {{"bitmaps.txt", "1 4x4 rect 2 2 3 1 #000000\n"}},
     "bitmaps.txt:1: 'rect' leaves the 4x4 image"},
    {"a mask row of another length",
     {{"bitmaps.txt", "1 4x4 fill #FFFFFF; mask 0 0 #000000 x.x .x\n"}},
     "bitmaps.txt:1: mask row '.x' is not 3 cells of 'x' and '.'"},
    {"a mask without rows",
     {{"bitmaps.txt", "1 4x4 mask 0 0 #000000\n"}},
     "bitmaps.txt:1: 'mask' takes 2 numbers, a colour and its rows"},
    {"a mask outside its bitmap",
     {{"bitmaps.txt", "1 4x4 mask 2 3 #000000 xxx\n"}},
     "bitmaps.txt:1: 'mask' leaves the 4x4 image"},
    {"a disc outside its bitmap",
     {{"bitmaps.txt", "1 4x4 disc 1 1 4 #000000\n"}},
     "bitmaps.txt:1: 'disc' leaves the 4x4 image"},
    {"a triangle with a corner outside its bitmap",
     {{"bitmaps.txt", "1 4x4 triangle 0 0 3 0 1 4 #000000\n"}},
     "bitmaps.txt:1: 'triangle' leaves the 4x4 image"},
    {"a triangle short of a corner",
     {{"bitmaps.txt", "1 4x4 triangle 0 0 3 0 1 #000000\n"}},
     "bitmaps.txt:1: 'triangle' takes 6 numbers and a colour"},
    {"a line without width",
     {{"bitmaps.txt", "1 4x4 line 0 0 3 3 0 #000000\n"}},
     "bitmaps.txt:1: 'line' needs a width of at least one pixel"},
    {"a picture of a bitmap that does not exist",
     {{"layouts/100.dlg", kValidTree.at("layouts/100.dlg") + "control 3 5 30 10 10 Static SS_BITMAP image 9\n"}},
     "layouts/100.dlg:7: control 3 of dialog 100 shows bitmap 9, which is not defined"},
    {"a translation mark on an original",
     {{"en/texts.txt", kValidTree.at("en/texts.txt") + "caption 100 translated \"Title\"\n"}},
     "en/texts.txt:5: a text of the reference language is an original, not a translation"},
    {"text that is not UTF-8",
     {{"en/texts.txt", "string 1 \"Hello\"\nstring 2 \"Value %1% of %2% \xFF\"\n"
                       "control 100 1 \"Ok\"\ncontrol 100 2 \"Cancel\"\n"}},
     "en/texts.txt:2: the line is not valid UTF-8"},
};

// Lays each case over the valid tree and compares the first error alone. The order of reporting is
// therefore part of what is tested: an unterminated string has to be named before any complaint
// about the text lost with it.
TEST(GeneratorErrorsTest, EachFaultIsReportedWithItsFileAndLine) {
  for (const BrokenSource& broken : kBrokenSources) {
    // A new folder for each case keeps files that a case adds, such as layouts/101.dlg or
    // rtf/en/2.rtf, out of the next one.
    const testsupport::TempDirectory root;
    WriteTree(root.Folder(), kValidTree);
    // This must follow the valid tree, or the valid files would overwrite the broken ones.
    WriteTree(root.Folder(), broken.files);
    const std::vector<std::string> errors = Errors(root.Folder());
    // Calling front() on an empty list is undefined, so the test stops here if a fault went
    // unreported.
    ASSERT_FALSE(errors.empty()) << broken.fault;
    EXPECT_EQ(errors.front(), broken.message) << broken.fault;
  }
}

// A file that cannot be opened reads as empty text, so a caller that needs the file to exist has
// to check its content as well.
std::string ReadFile(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// The build runs resgen whenever a source changes; a broken source must not
// leave half a table behind for the next compile to pick up.
TEST(GeneratorErrorsTest, ARunWithErrorsWritesNothingAndSaysWhere) {
  const testsupport::TempDirectory work;
  const std::filesystem::path source = work.Folder() / "source";
  // The test does not create this folder; resgen has to. The messages go beside it, not into it,
  // so that the count of files at the end sees the tables alone.
  const std::filesystem::path output = work.Folder() / "output";
  WriteTree(source, kValidTree);
  // The same command serves both runs, so the second aims at the tables the first one left. The
  // shell empties messages.txt at each run, which leaves just the second run's messages to be read
  // below.
  const std::string command = std::string(RESGEN_PATH) + " --source " + source.string() +
                              " --output " + output.string() +
                              " --prefix Test --header test/Tables.h --language en=test::English"
                              " --language de=test::German 2>" +
                              (work.Folder() / "messages.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The prefix Test names one file for the bitmaps and one for each language given on the command
  // line.
  const std::vector<std::string> outputs = {"TestBitmaps.cpp", "Test_en.cpp", "Test_de.cpp"};
  std::map<std::string, std::string> written;
  for (const std::string& name : outputs) {
    written[name] = ReadFile(output / name);
    // This also proves that the file exists: a missing one would read as empty and then match
    // itself in the comparison after the second run.
    EXPECT_NE(written[name].find("Generated by resgen"), std::string::npos) << name;
  }
  // The name given as de=test::German becomes the function that hands out the German table.
  EXPECT_NE(written["Test_de.cpp"].find("const platform::ModuleResources& German()"), std::string::npos);

  // Only the German texts are broken; the English texts and the bitmaps remain valid, yet their
  // tables must not be touched either.
  WriteTree(source, {{"de/texts.txt", "string 1 \"Hallo\n"}});
  EXPECT_NE(std::system(command.c_str()), 0);
  const std::string messages = ReadFile(work.Folder() / "messages.txt");
  EXPECT_NE(messages.find("de/texts.txt:1: unterminated string"), std::string::npos) << messages;
  EXPECT_NE(messages.find("nothing written"), std::string::npos) << messages;
  // Comparing with the saved text also catches a run that deletes or empties the earlier tables.
  for (const std::string& name : outputs) EXPECT_EQ(ReadFile(output / name), written[name]) << name;
  // A partly written or temporary file left under another name would raise this count above the
  // three tables.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output), {}), 3);
}

}  // namespace
}  // namespace resgentest
