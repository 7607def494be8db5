// Every tool used wrongly as users use it: each case's exit code (2 for a
// wrong use, 1 for an input that cannot be read or an output that cannot be
// written) and the first line the tool writes on standard error, which names
// the option or the path and what is wrong. No case may abort.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/command-line/BuiltTools.h"
#include "tools/command-line/ToolInputs.h"
#include "tools/command-line/ToolRun.h"

namespace {

using toolstest::RunTool;
using toolstest::ToolInputs;
using toolstest::ToolProgram;

// One command line and the outcome it must have. Both the arguments and the message may hold
// {tmp}, and the test expands them only when it runs, because the cases are listed while the tests
// are registered, before the suite has made its folder. The message is a prefix, so it can stop
// where the rest of a line depends on the system.
struct WrongUse {
  const char* tool;
  std::vector<std::string> arguments;  // {tmp} is the inputs' folder
  // The exact code, so a tool that refuses the input but mixes up a wrong use (2) with an
  // unreadable input (1) fails the case.
  int exit;
  // The first line on standard error that begins with the tool's name
  // (progress lines may come before it) begins with this.
  std::string message;
};

// The cases of one finger picture tool: each tool meets them alike.
std::vector<WrongUse> PictureToolCases(const char* tool) {
  const std::string name = tool;
  // Each command line has the output folder first and the prints after it. A path below file.txt
  // cannot be made because its parent is a regular file; that message stops at "cannot be made: "
  // so the reason that follows is not compared. The /proc/self case names a folder that exists but
  // takes no new files, and its message stops at the slash, leaving the output file's name open.
  return {
      {tool, {"--bogus", "{tmp}/out", "{tmp}/print.png"}, 2, name + ": --bogus: unknown option (see --help)"},
      {tool, {"{tmp}/out"}, 2, name + ": OUTPUT_DIR PRINT...: missing (see --help)"},
      {tool, {"{tmp}/file.txt", "{tmp}/print.png"}, 1, name + ": {tmp}/file.txt: is a file, not a folder"},
      {tool, {"{tmp}/file.txt/out", "{tmp}/print.png"}, 1, name + ": {tmp}/file.txt/out: cannot be made: "},
      {tool, {"/proc/self", "{tmp}/print.png"}, 1, name + ": /proc/self/"},
      {tool, {"{tmp}/out", "{tmp}/missing.png"}, 1, name + ": {tmp}/missing.png: no such file"},
      {tool, {"{tmp}/out", "{tmp}/empty"}, 1, name + ": {tmp}/empty: is a folder, not a file"},
      {tool, {"{tmp}/out", "{tmp}/empty.png"}, 1, name + ": {tmp}/empty.png: is empty"},
      {tool, {"{tmp}/out", "{tmp}/file.txt"}, 1, name + ": {tmp}/file.txt: is not an image that can be decoded"},
  };
}

// Puts the 9 shared cases of each of the three picture tools first, 27 in all, then the cases of
// the other tools. A case's position becomes the number in its test name, so inserting one in the
// middle renumbers all that follow it.
std::vector<WrongUse> Cases() {
  std::vector<WrongUse> cases;
  for (const char* tool : {"finger_fields", "finger_binary", "finger_minutiae"}) {
    // The loop keeps the returned vector alive until it ends, so its elements can be moved out.
    for (WrongUse& use : PictureToolCases(tool)) cases.push_back(std::move(use));
  }
  // The cases also pin down which of several problems is reported. finger_road on {tmp}/empty must
  // end with 2 for --ppi 0 but with 1 for --ppi 500, so the option's value has to be judged before
  // the folder is searched for prints. Likewise, train_cascade must complain of --base sideways
  // although file.txt is no landmark list. Several out-of-range values sit right beside the limit:
  // 0 where the range starts at 1, and 65536 where it ends at 65535.
  const std::vector<WrongUse> others = {
      {"finger_road", {}, 2, "finger_road: --manifest or --set: no set given (see --help)"},
      {"finger_road", {"--set"}, 2, "finger_road: --set: needs a value (DIR)"},
      {"finger_road", {"--ppi", "abc"}, 2, "finger_road: --ppi: comes after the --set DIR it describes"},
      {"finger_road", {"--set", "{tmp}/empty", "--ppi", "abc"}, 2, "finger_road: --ppi: 'abc' is not a number"},
      {"finger_road", {"--set", "{tmp}/empty", "--ppi", "0"}, 2,
       "finger_road: --ppi: '0' is out of range (a number from 1 to 100000)"},
      {"finger_road", {"--set", "{tmp}/empty"}, 2, "finger_road: --set: {tmp}/empty needs --ppi N after it"},
      {"finger_road", {"--set", "{tmp}/empty", "--ppi", "500", "--generalize", "x"}, 2,
       "finger_road: --generalize: 'x' is not a whole number"},
      {"finger_road", {"--set", "{tmp}/missing", "--ppi", "500"}, 1, "finger_road: {tmp}/missing: no such folder"},
      {"finger_road", {"--set", "{tmp}/file.txt", "--ppi", "500"}, 1,
       "finger_road: {tmp}/file.txt: is a file, not a folder"},
      {"finger_road", {"--set", "{tmp}/empty", "--ppi", "500"}, 1,
       "finger_road: {tmp}/empty: holds no prints (.tif, .wsq or .png files)"},
      {"finger_road", {"--manifest", "{tmp}/missing.tsv"}, 1, "finger_road: {tmp}/missing.tsv: no such file"},
      {"finger_road", {"--manifest", "{tmp}/file.txt"}, 1, "finger_road: {tmp}/file.txt: lists no set"},
      {"finger_road", {"--set", "{tmp}/blank", "--ppi", "500"}, 1,
       "finger_road: {tmp}/blank/001_1.png (500 x 500 ppi): no template (too few minutiae)"},
      {"face_road", {}, 2, "face_road: --set: no face set given (see --help)"},
      {"face_road", {"--set", "{tmp}/empty", "--bogus"}, 2, "face_road: --bogus: unknown option (see --help)"},
      {"face_road", {"--set", "{tmp}/empty", "--road", "nonsense"}, 2,
       "face_road: --road: 'nonsense' is none of library, no-quality, located, labelled, lbph"},
      {"face_road", {"--set", "{tmp}/empty", "--enrol", "0"}, 2,
       "face_road: --enrol: '0' is out of range (a whole number from 1 to 1000)"},
      {"face_road", {"--set", "{tmp}/empty", "--people", "x"}, 2, "face_road: --people: 'x' is not a whole number"},
      {"face_road", {"--eyes", "1,2,3,4"}, 2, "face_road: --eyes: comes after the --set DIR it describes"},
      {"face_road", {"--set", "{tmp}/empty", "--eyes", "1,2"}, 2,
       "face_road: --eyes: '1,2' is not four numbers X1,Y1,X2,Y2"},
      {"face_road", {"--set", "{tmp}/empty", "--eyes", "1,2,3,65536"}, 2,
       "face_road: --eyes: '65536' is out of range (a number from 0 to 65535)"},
      {"face_road", {"--set", "{tmp}/missing"}, 1, "face_road: {tmp}/missing: no such folder"},
      {"face_road", {"--set", "{tmp}/empty"}, 1, "face_road: {tmp}/empty: holds no person folders with photographs"},
      {"face_quality", {}, 2, "face_quality: PATH...: missing (see --help)"},
      {"face_quality", {"--threshold", "abc", "{tmp}/empty"}, 2,
       "face_quality: --threshold: 'abc' is not a whole number"},
      {"face_quality", {"--scales", "1,abc", "{tmp}/empty"}, 2, "face_quality: --scales: 'abc' is not a number"},
      {"face_quality", {"{tmp}/missing"}, 1, "face_quality: {tmp}/missing: no such file"},
      {"face_quality", {"{tmp}/empty"}, 1,
       "face_quality: {tmp}/empty: holds no image files (.pgm, .png, .jpg, .jpeg, .bmp)"},
      {"cascade_eval", {"--landmarks", "{tmp}/file.txt"}, 2, "cascade_eval: --negatives: is required (DIR)"},
      {"cascade_eval", {"--landmarks", "{tmp}/file.txt", "--negatives", "{tmp}/empty", "--threads", "abc"}, 2,
       "cascade_eval: --threads: 'abc' is not a whole number"},
      {"cascade_eval", {"--landmarks", "{tmp}/file.txt", "--negatives", "{tmp}/empty", "--time-frames", "x"}, 2,
       "cascade_eval: --time-frames: 'x' is not a whole number"},
      {"cascade_eval", {"--landmarks", "{tmp}/missing.txt", "--negatives", "{tmp}/empty"}, 1,
       "cascade_eval: {tmp}/missing.txt: no such file"},
      {"cascade_eval", {"--landmarks", "{tmp}/file.txt", "--negatives", "{tmp}/missing"}, 1,
       "cascade_eval: {tmp}/missing: no such folder"},
      {"iris_road", {}, 2, "iris_road: --set: is required (DIR)"},
      {"iris_road", {"--set", "{tmp}/empty", "--subjects", "abc"}, 2,
       "iris_road: --subjects: 'abc' is not a whole number"},
      {"iris_road", {"--set", "{tmp}/empty", "--segment-only", "--plot", "{tmp}/plot"}, 2,
       "iris_road: --plot: is for the whole road, not --segment-only"},
      {"iris_road", {"--set", "{tmp}/missing"}, 1, "iris_road: {tmp}/missing: no such folder"},
      {"iris_road", {"--set", "{tmp}/empty"}, 1, "iris_road: {tmp}/empty: holds no eye images (SSS/E/*.jpg)"},
      {"camera-probe", {"--bogus"}, 2, "camera-probe: --bogus: unknown option (see --help)"},
      {"camera-probe", {"--frames", "0"}, 2,
       "camera-probe: --frames: '0' is out of range (a whole number from 1 to 100000)"},
      {"camera-probe", {"--camera", "abc"}, 2, "camera-probe: --camera: 'abc' is not a whole number"},
      {"camera-probe", {"--threshold", "200"}, 2,
       "camera-probe: --threshold: '200' is out of range (a number from 0 to 100)"},
      {"glimra-logon-demo", {"--bogus"}, 2, "glimra-logon-demo: --bogus: unknown option (see --help)"},
      {"glimra-logon-demo", {"--out"}, 2, "glimra-logon-demo: --out: needs a value (DIR)"},
      {"glimra-logon-demo", {"--faces", "{tmp}/missing", "--out", "{tmp}/demo"}, 1,
       "glimra-logon-demo: {tmp}/missing: no such folder"},
      {"glimra-logon-demo", {"--faces", "{tmp}/empty", "--out", "{tmp}/demo"}, 1,
       "glimra-logon-demo: {tmp}/empty/orl: no such folder"},
      {"glimra-ui-gallery", {}, 2, "glimra-ui-gallery: --out: is required (DIR)"},
      {"glimra-ui-gallery", {"--out", "{tmp}/gallery", "--faces", "{tmp}/missing"}, 1,
       "glimra-ui-gallery: {tmp}/missing: no such folder"},
      {"glimra-ui-gallery", {"--out", "{tmp}/file.txt"}, 1, "glimra-ui-gallery: {tmp}/file.txt: is a file, not a folder"},
      {"LogonServiceDoubleProgram", {"--mode", "x"}, 2,
       "LogonServiceDoubleProgram: --mode: 'x' is none of scripted, face"},
      {"LogonServiceDoubleProgram", {"--clock-scale", "abc"}, 2,
       "LogonServiceDoubleProgram: --clock-scale: 'abc' is not a number"},
      {"LogonServiceDoubleProgram", {"--faces", "{tmp}/missing"}, 1,
       "LogonServiceDoubleProgram: {tmp}/missing: no such folder"},
      {"train_cascade", {}, 2, "train_cascade: --base: is required ({upright, turned})"},
      {"train_cascade",
       {"--base", "sideways", "--landmarks", "{tmp}/file.txt", "--negatives", "{tmp}/empty", "--work", "{tmp}/w"},
       2,
       "train_cascade: --base: 'sideways' is none of upright, turned"},
      {"train_cascade",
       {"--base", "upright", "--landmarks", "{tmp}/file.txt", "--negatives", "{tmp}/empty", "--work", "{tmp}/w",
        "--contrast", "2,1"},
       2,
       "train_cascade: --contrast: '2,1' is not LOW,HIGH with 0 < LOW <= HIGH"},
      {"train_cascade",
       {"--base", "upright", "--landmarks", "{tmp}/missing.txt", "--negatives", "{tmp}/empty", "--work", "{tmp}/w"},
       1,
       "train_cascade: {tmp}/missing.txt: no such file"},
      {"resgen", {}, 2, "resgen: --source: is required (DIR)"},
      {"resgen", {"--bogus"}, 2, "resgen: --bogus: unknown option (see --help)"},
      {"resgen", {"--source"}, 2, "resgen: --source: needs a value (DIR)"},
      {"resgen",
       {"--source", "{tmp}/empty", "--output", "{tmp}/res", "--prefix", "P", "--header", "P.h", "--language", "en"},
       2,
       "resgen: --language: 'en' is not CODE=FUNCTION"},
      {"resgen",
       {"--source", "{tmp}/missing", "--output", "{tmp}/res", "--prefix", "P", "--header", "P.h", "--language",
        "en=English"},
       1,
       "resgen: {tmp}/missing: no such folder"},
      {"make_finger_kernels", {}, 2, "make_finger_kernels: OUTPUT_DIR: missing (see --help)"},
      {"make_finger_kernels", {"--bogus", "{tmp}/kernels"}, 2,
       "make_finger_kernels: --bogus: unknown option (see --help)"},
      {"make_finger_kernels", {"{tmp}/kernels", "{tmp}/more"}, 2,
       "make_finger_kernels: {tmp}/more: unexpected argument (see --help)"},
      {"make_finger_kernels", {"{tmp}/file.txt"}, 1, "make_finger_kernels: {tmp}/file.txt: is a file, not a folder"},
      {"make_cluster_tables", {}, 2, "make_cluster_tables: --landmarks: is required (FILE)"},
      {"make_cluster_tables", {"--landmarks", "{tmp}/file.txt", "--source"}, 2,
       "make_cluster_tables: --source: needs a value (FILE)"},
      {"make_cluster_tables",
       {"--landmarks", "{tmp}/file.txt", "--source", "{tmp}/t.cpp", "--manifest", "{tmp}/t.txt", "--faces", "abc"},
       2,
       "make_cluster_tables: --faces: 'abc' is not a whole number"},
      {"make_cluster_tables",
       {"--landmarks", "{tmp}/file.txt", "--source", "{tmp}/t.cpp", "--manifest", "{tmp}/t.txt", "--threads", "0"},
       2,
       "make_cluster_tables: --threads: '0' is out of range (a whole number from 1 to 256)"},
      {"make_cluster_tables",
       {"--landmarks", "{tmp}/missing.txt", "--source", "{tmp}/t.cpp", "--manifest", "{tmp}/t.txt"},
       1,
       "make_cluster_tables: {tmp}/missing.txt: no such file"},
      {"LosslessJpegFixtures", {}, 2, "LosslessJpegFixtures: PICTURE OUTPUT_DIR: missing (see --help)"},
      {"LosslessJpegFixtures", {"--bogus", "{tmp}/print.pgm", "{tmp}/jpeg"}, 2,
       "LosslessJpegFixtures: --bogus: unknown option (see --help)"},
      {"LosslessJpegFixtures", {"{tmp}/missing.pgm", "{tmp}/jpeg"}, 1,
       "LosslessJpegFixtures: {tmp}/missing.pgm: no such file"},
      {"LosslessJpegFixtures", {"{tmp}/empty.png", "{tmp}/jpeg"}, 1, "LosslessJpegFixtures: {tmp}/empty.png: is empty"},
      {"LosslessJpegFixtures", {"{tmp}/file.txt", "{tmp}/jpeg"}, 1,
       "LosslessJpegFixtures: {tmp}/file.txt: is not a binary PGM or PPM picture of 8-bit samples"},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

// Every real-valued option, and face_road's --eyes, given a number written
// otherwise than a user writes one: white space before it, hexadecimal, a
// magnitude past the double's, NaN. An unknown option after it ends the run
// should the value be taken.
std::vector<WrongUse> MalformedRealCases() {
  // One option that takes a real number, alone or within a list. The value is a pattern, so the
  // malformed number can stand anywhere in a list while its other items stay well formed: "1,#"
  // becomes "1,nan".
  struct RealOption {
    const char* tool;
    std::vector<std::string> before;  // what the option needs before it
    std::string option;
    std::string value;  // "#" stands for the number
  };
  // Options that describe a set carry that set in `before`; without it, finger_road and face_road
  // would complain of the order of the options and never look at the number.
  const RealOption options[] = {
      {"camera-probe", {}, "--threshold", "#"},
      {"LogonServiceDoubleProgram", {}, "--clock-scale", "#"},
      {"train_cascade", {}, "--negative-share", "#"},
      {"train_cascade", {}, "--window-share", "#"},
      {"train_cascade", {}, "--hit-rate", "#"},
      {"train_cascade", {}, "--contrast", "#,1"},
      {"finger_road", {"--set", "{tmp}/empty"}, "--ppi", "#"},
      {"face_quality", {}, "--scales", "1,#"},
      {"make_cluster_tables", {}, "--min-eye-distance", "#"},
      {"face_road", {"--set", "{tmp}/empty"}, "--eyes", "#,1,2,3"},
  };
  // Each number with the start of the complaint it must cause. The C library's strtod takes all
  // four: the first two as 0.5, 1e999 as infinity with a range error, and nan as NaN. A tool that
  // relied on it alone would therefore let some through. The out-of-range text stops at the
  // bracket because the limits differ from option to option.
  const std::pair<std::string, std::string> numbers[] = {
      {" 0.5", "is not a number"},
      {"0x1p-1", "is not a number"},
      {"1e999", "is out of range ("},
      {"nan", "is not a number"},
  };
  std::vector<WrongUse> cases;
  for (const RealOption& option : options) {
    // Pairs every option with every number: 10 options and 4 numbers make 40 cases, with the four
    // of one option next to each other.
    for (const auto& [number, wrong] : numbers) {
      std::string value = option.value;
      // Each pattern needs its "#": without one, find returns npos and replace throws while the
      // cases are being listed. Only the first "#" is replaced.
      value.replace(value.find('#'), 1, number);
      std::vector<std::string> arguments = option.before;
      // Options the tool requires may be absent here: train_cascade gets no --base. The expected
      // message still names the number, so a bad value has to be reported before a missing option.
      arguments.insert(arguments.end(), {option.option, value, "--bogus"});
      // The message quotes the number alone, not the whole value: for --scales 1,nan it must say
      // 'nan', so the user sees which item of the list is wrong.
      cases.push_back({option.tool, arguments, 2,
                       std::string(option.tool) + ": " + option.option + ": '" + number + "' " + wrong});
    }
  }
  return cases;
}

// Returns the first line that begins with the tool's name, a colon and a space, without its line
// end, or an empty string when there is none. With "reading\nface_road: x\n" and face_road it
// gives "face_road: x". The colon and space keep a longer name with the same beginning from
// matching.
std::string FirstToolLine(const std::string& err, const std::string& tool) {
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = err.find('\n', start);
    // On a last line without a newline, end is npos; the length is then larger than what remains,
    // and substr stops at the end of the text.
    const std::string line = err.substr(start, end - start);
    if (line.starts_with(tool + ": ")) return line;
    // Without this stop, npos + 1 would wrap to 0 and the search would begin again at the first
    // line, without end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // An empty result fails the test, since every expected message begins with the tool's name.
  return {};
}

// Shares one set of inputs among all cases of an instantiation, so the files are not written anew
// for each command line. GoogleTest treats the two instantiations below as separate suites, so
// setup and teardown run for each of them and each gets its own folder. Within one, what a tool
// leaves in the folder is there for the cases that follow, so no case may count on {tmp}/out being
// absent or change the shared inputs.
class WrongUsesTest : public testing::TestWithParam<WrongUse> {
 protected:
  static void SetUpTestSuite() { inputs_ = new ToolInputs(); }
  static void TearDownTestSuite() {
    delete inputs_;
    inputs_ = nullptr;
  }
  static inline ToolInputs* inputs_ = nullptr;
};

// Runs one case from start to end: find the program, expand the arguments, run it, then compare
// the exit code and the first line that carries the tool's name. Both checks are EXPECTs, so a
// wrong code does not hide a wrong message.
TEST_P(WrongUsesTest, EndsWithItsCodeAndNamesTheProblem) {
  const WrongUse& use = GetParam();
  const std::string program = ToolProgram(use.tool);
  // A tool that this build does not have is skipped rather than failed, so the tables can list
  // tools that are built only in some configurations.
  if (program.empty()) GTEST_SKIP() << use.tool << " is not built here";
  std::vector<std::string> arguments;
  for (const std::string& argument : use.arguments) arguments.push_back(inputs_->Expand(argument));
  // The defaults apply: standard error on a pipe and a limit of 120 seconds. An abort comes back
  // as 134 and a tool killed at the limit as 137, and neither can equal the 1 or 2 a case expects.
  const toolstest::ToolRun run = RunTool(program, arguments);
  EXPECT_EQ(run.exit, use.exit) << run.err;
  // The message goes through the same expansion as the arguments, so a path in it matches when the
  // tool prints the path as it was given.
  const std::string expected = inputs_->Expand(use.message);
  const std::string line = FirstToolLine(run.err, use.tool);
  // The failure text shows the whole of standard error, not just the line found, because that line
  // may be empty.
  EXPECT_TRUE(line.starts_with(expected)) << "expected: " << expected << "\nstderr: " << run.err;
}

// GoogleTest wants names that are unique and made of letters, digits and underscores. The index
// makes them unique, as one tool has many cases; the tool's name makes them readable. The fourth
// malformed number, index 3, becomes "3_camera_probe". The index starts again at 0 in each
// instantiation, where the prefix tells them apart.
std::string CaseName(const testing::TestParamInfo<WrongUse>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.tool;
  for (char& c : name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The prefixes Tools and MalformedReals become part of the test names, so a filter can run either
// group alone.
INSTANTIATE_TEST_SUITE_P(Tools, WrongUsesTest, testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(MalformedReals, WrongUsesTest, testing::ValuesIn(MalformedRealCases()), CaseName);

// --help lists every option with its meaning on standard output and ends
// with 0, on every tool.
class HelpTest : public testing::TestWithParam<const char*> {};

// Help that was asked for is a result, not a complaint: it belongs on standard output, and
// standard error must stay completely empty. The usage line has to begin with the name the tool is
// listed under here.
TEST_P(HelpTest, ListsTheOptionsAndEndsWithZero) {
  const std::string program = ToolProgram(GetParam());
  if (program.empty()) GTEST_SKIP() << GetParam() << " is not built here";
  const toolstest::ToolRun run = RunTool(program, {"--help"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(std::string("usage: ") + GetParam())) << run.out;
  // The two spaces look for an entry in the list of options; a mention such as "(see --help)" has
  // only one space before it and would not do.
  EXPECT_NE(run.out.find("  --help"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

// The list is kept by hand, apart from the wrong uses above, so a new tool has to be entered in
// both places to be covered by both tests.
INSTANTIATE_TEST_SUITE_P(Tools, HelpTest,
                         testing::Values("finger_fields", "finger_binary", "finger_minutiae", "finger_road",
                                         "face_road", "face_quality", "cascade_eval", "iris_road", "camera-probe",
                                         "glimra-logon-demo", "glimra-ui-gallery", "LogonServiceDoubleProgram",
                                         "train_cascade", "resgen", "make_finger_kernels", "make_cluster_tables",
                                         "LosslessJpegFixtures"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Each tool stands in the list once, so its name is unique without an
                           // index. The hyphen is the only character in these names that
                           // GoogleTest does not accept; a tool with another such character would
                           // need it replaced here too.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
