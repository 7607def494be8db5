/*
 * Runs the settings profiler against preset registry values and encrypted files in a data folder
 * on a drive C kept in a host folder. Initialize collects defaults and registry values, starts the
 * logger and loads the files; Load merges Default.set, then Custom.set, then the file of the
 * active profile, with later values winning. The tests plant files with WriteFile, call
 * Initialize, Load or ActivateProfile, and look at the merged map, the active profile and what is
 * left on disk. Logger and DLL search settings belong to the whole process, so the fixture puts
 * them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "unmanaged/settings/SettingsTestSupport.h"
#include "unmanaged/WrapperFailureTest.h"
#include "logging/FileBackEnd.h"
#include "support/RegistryPreset.h"
#include "support/ScopedCurrentFolder.h"
#include "unmanaged/logger/Logger.h"
#include "unmanaged/settings/SettingsFiles.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace {

using namespace zandrel;

const std::wstring kRoot = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra";
const std::wstring kDataFolder = L"C:\\ProgramData\\zandrel\\GlimraTest";
const std::string kHostDataFolder = "ProgramData/zandrel/GlimraTest";
using testsupport::kSettingsFileTag;

// Registry-backed settings are stored in the map under their full registry path, so the same key
// serves to preset a value, to write it to a file and to look it up.
std::wstring Key(const wchar_t* name) { return kRoot + L'\\' + name; }

class SettingsProfilerTest : public testsupport::WrapperFailureTest {
 protected:
  void SetUp() override {
    WrapperFailureTest::SetUp();
    std::filesystem::create_directories(drive_.Host(kHostDataFolder));
  }
  // Undoes what Initialize changes for the whole process; a null folder brings back the default
  // DLL search order. Without this, later tests would start with this test's log file name.
  void TearDown() override {
    SetDllDirectoryW(nullptr);
    Logger::LogFileName = logFileName_;
    WrapperFailureTest::TearDown();
  }

  // The entry point's call, with the program as the module. The logger set-up
  // moves the log elsewhere; the test's records go on to its own file.
  void Initialize() {
    // The destructor runs also when Initialize throws, so records of an expected failure still
    // reach the file that the test reads.
    struct LogBack {
      const std::string path;
      ~LogBack() { logging::FileBackEndSetPath(path.c_str(), 0, 0, 0); }
    } logBack{root_.Path() + "/records.log"};
    profiler_.Initialize(L"zandrel", L"GlimraTest", L"GlimraTestApp", nullptr);
  }

  // Uses the profiler's own key, so the profiler can decrypt what is planted. The folder parameter
  // lets a test put a file outside the data folder.
  void WriteFile(const std::wstring& name, const SettingsMap& settings,
                 const std::wstring& folder = kDataFolder) {
    WinCryptSymmetricEncryptor encryptor = testsupport::ProfilerEncryptor();
    SerializeToFile(settings, folder + L'\\' + name, &encryptor, kSettingsFileTag);
  }

  // A missing file gives an empty map here, so tests that care about its absence ask drive_.Exists
  // instead.
  SettingsMap ReadFile(const std::wstring& name) {
    WinCryptSymmetricDecryptor decryptor = testsupport::ProfilerDecryptor();
    SettingsMap settings;
    SerializeFromFile(kDataFolder + L'\\' + name, &decryptor, settings, kSettingsFileTag);
    return settings;
  }

  testsupport::DriveC drive_{root_.Path()};
  GlimraSettingsProfiler profiler_;
  // Taken when the fixture is constructed, before a test body can call Initialize.
  const std::wstring logFileName_ = Logger::LogFileName;
};

TEST_F(SettingsProfilerTest, WithoutRegistryValuesOrFilesTheDefaultsAreAll) {
  Initialize();
  // AppDir comes from the running program's own path, so the expected value is cut from it at the
  // last slash, without the slash.
  const std::wstring program = std::filesystem::read_symlink("/proc/self/exe").wstring();
  EXPECT_EQ(profiler_.GetSettings(),
            (SettingsMap{
                {Key(L"LogLevel"), L"error"},
                {Key(L"LogClearOnStart"), L"false"},
                {Key(L"LivenessDetectionLevels"), L"0"},
                {Key(L"CompanyName"), L"zandrel"},
                {Key(L"ProductName"), L"GlimraTest"},
                {Key(L"AppName"), L"GlimraTestApp"},
                {Key(L"AppDir"), program.substr(0, program.rfind(L'/'))},
                {Key(L"AppDataDir"), kDataFolder},
            }));
  // No source names a profile, which leaves this built-in name, and no file is needed for it.
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"LifeDetectOff");
  EXPECT_EQ(profiler_.GetRegistryRoot(), kRoot);
  EXPECT_EQ(CurrentLogLevel, 1);
  EXPECT_TRUE(Logger::LogFileName.ends_with(L"\\zandrel\\GlimraTest\\GlimraTestApp.log"));
}

TEST_F(SettingsProfilerTest, RegistryValuesReplaceTheDefaults) {
  testsupport::PresetRegistryValue(Key(L"LogLevel"), std::wstring(L"debug"));
  // A DWORD arrives in the map as decimal text, since the map holds only strings.
  testsupport::PresetRegistryValue(Key(L"LivenessDetectionLevels"), DWORD{2});
  Initialize();
  EXPECT_EQ(profiler_.GetSettings().at(Key(L"LogLevel")), L"debug");
  EXPECT_EQ(profiler_.GetSettings().at(Key(L"LivenessDetectionLevels")), L"2");
  EXPECT_EQ(CurrentLogLevel, 2);
}

TEST_F(SettingsProfilerTest, ARegistryValueThatIsNoTextStopsBeforeTheLoggerStarts) {
  const BYTE bytes[] = {1, 2};
  // The value is read before the logger is set up and before the settings are stored, so the
  // failure leaves the log file name and the map as they were.
  testsupport::PresetRegistryValue(Key(L"LogClearOnStart"), REG_BINARY, bytes, sizeof bytes);
  EXPECT_THROW(Initialize(), WrongFormatException);
  EXPECT_EQ(Logger::LogFileName, logFileName_);
  EXPECT_TRUE(profiler_.GetSettings().empty());
}

TEST_F(SettingsProfilerTest, AFreshMachineHasItsDataFolderMadeAndRunsOnTheDefaults) {
  // Removes the parent as well, so two levels of folders have to be made.
  std::filesystem::remove_all(drive_.Host("ProgramData/zandrel"));
  Initialize();
  EXPECT_TRUE(std::filesystem::is_directory(drive_.Host(kHostDataFolder)));
  EXPECT_EQ(profiler_.GetSettings().at(Key(L"AppDataDir")), kDataFolder);
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"LifeDetectOff");
}

TEST_F(SettingsProfilerTest, ADataFolderThatCannotBeMadeStopsTheProfilerBeforeItLoads) {
  std::filesystem::remove(drive_.Host(kHostDataFolder));
  // A plain file takes the folder's name, so the folder can neither be found nor made. The empty
  // profile name below shows that loading was not reached; a load would have left LifeDetectOff.
  drive_.Write(kHostDataFolder, testsupport::Bytes(4, 0x20));
  try {
    Initialize();
    ADD_FAILURE() << "initialised";
  } catch (const WinAPIException& caught) {
    EXPECT_NE(caught.ToString().find("${Function} = SHGetFolderPathAndSubDir"), std::string::npos);
  }
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"");
}

// Default.set names X and Custom.set names Y, so Y.set is the third file and X.set is not read. k2
// goes from default to custom, and k3 from custom to profile.
TEST_F(SettingsProfilerTest, LaterFilesWinAndTheProfileIsNamedByTheFirstTwo) {
  WriteFile(L"Default.set", {{Key(L"ActiveProfile"), L"X"}, {L"k1", L"default"}, {L"k2", L"default"}});
  WriteFile(L"Custom.set", {{Key(L"ActiveProfile"), L"Y"}, {L"k2", L"custom"}, {L"k3", L"custom"}});
  WriteFile(L"X.set", {{L"x", L"read"}});
  WriteFile(L"Y.set", {{L"k3", L"profile"}, {Key(L"ActiveProfile"), L"Z"}, {Key(L"LogLevel"), L"trace"}});
  Initialize();

  const SettingsMap& settings = profiler_.GetSettings();
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"Y");
  EXPECT_EQ(settings.at(L"k1"), L"default");
  EXPECT_EQ(settings.at(L"k2"), L"custom");
  EXPECT_EQ(settings.at(L"k3"), L"profile");
  EXPECT_EQ(settings.count(L"x"), 0u);
  // The profile's own file changes the values, not the choice of file.
  EXPECT_EQ(settings.at(Key(L"ActiveProfile")), L"Z");
  EXPECT_EQ(settings.at(Key(L"LogLevel")), L"trace");
}

TEST_F(SettingsProfilerTest, ActivatingAProfileRewritesOnlyItsNameInCustomSet) {
  WriteFile(L"Custom.set", {{L"other", L"kept"}});
  WriteFile(L"Fast.set", {{L"speed", L"fast"}});
  Initialize();

  // True means that the profile was already active; Custom.set is then not rewritten and gains no
  // ActiveProfile entry.
  EXPECT_TRUE(profiler_.ActivateProfile(L"LifeDetectOff"));
  EXPECT_EQ(ReadFile(L"Custom.set"), (SettingsMap{{L"other", L"kept"}}));

  // False means that a switch took place. Only the name is added to what Custom.set held; the
  // merged defaults and registry values are not saved into it.
  EXPECT_FALSE(profiler_.ActivateProfile(L"Fast"));
  EXPECT_EQ(ReadFile(L"Custom.set"),
            (SettingsMap{{L"other", L"kept"}, {Key(L"ActiveProfile"), L"Fast"}}));
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"Fast");
  EXPECT_EQ(profiler_.GetSettings().at(L"speed"), L"fast");
  EXPECT_FALSE(drive_.Exists(kHostDataFolder + "/Custom.set_bak"));
}

TEST_F(SettingsProfilerTest, AProfileWithoutAFileCannotBeActivated) {
  Initialize();
  // The profile's file is looked for before anything is written, so the failure creates no
  // Custom.set and keeps the active profile.
  ExpectFailure([&] { profiler_.ActivateProfile(L"Missing"); },
                {"GlimraSettingsProfiler::ActivateProfile", "settings/GlimraSettingsProfiler.cpp",
                 "ObjectNotFoundException",
                 "MsgId = Exception::FileNotFound, ${NotFoundObject} = "
                 "C:\\ProgramData\\zandrel\\GlimraTest\\Missing.set",
                 2});
  EXPECT_FALSE(drive_.Exists(kHostDataFolder + "/Custom.set"));
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"LifeDetectOff");
}

TEST_F(SettingsProfilerTest, AProfileNameThatLeadsOutOfTheFolderNamesNoProfile) {
  // The file really exists one folder up, where "..\Evil" would lead. It is thus the name that is
  // refused, not a missing file.
  WriteFile(L"Evil.set", {{L"evil", L"read"}}, L"C:\\ProgramData\\zandrel");
  WriteFile(L"Custom.set", {{Key(L"ActiveProfile"), L"..\\Evil"}});
  Initialize();
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"LifeDetectOff");
  EXPECT_EQ(profiler_.GetSettings().count(L"evil"), 0u);

  // Loading falls back to LifeDetectOff without an error, but activating such a name throws. Both
  // kinds of slash and a detour through a subfolder are covered, and Custom.set must stay as
  // planted.
  for (const wchar_t* name : {L"..\\Evil", L"../Evil", L"sub\\..\\..\\Evil"}) {
    EXPECT_THROW(profiler_.ActivateProfile(name), ObjectNotFoundException);
  }
  EXPECT_EQ(ReadFile(L"Custom.set"), (SettingsMap{{Key(L"ActiveProfile"), L"..\\Evil"}}));
}

TEST_F(SettingsProfilerTest, ADamagedFileStopsTheLoadWithTheSourcesMergedSoFar) {
  // The first load finds an empty folder and settles on LifeDetectOff. The second merges
  // Default.set and then fails on Custom.set, before a new profile is chosen, so the earlier name
  // remains.
  Initialize();
  WriteFile(L"Default.set", {{L"k", L"default"}});
  drive_.Write(kHostDataFolder + "/Custom.set", testsupport::Bytes(16, 0x5A));
  EXPECT_THROW(profiler_.Load(), DataUnconsistentException);
  EXPECT_EQ(profiler_.GetSettings().at(L"k"), L"default");
  EXPECT_EQ(profiler_.GetActiveProfileName(), L"LifeDetectOff");
}

TEST_F(SettingsProfilerTest, WithoutInitializeTheFilesAreInTheCurrentFolder) {
  // No data folder is set without Initialize, so file names resolve against the current folder,
  // which is moved to the test's root for the length of the test.
  const testsupport::ScopedCurrentFolder current(root_.Path());
  WriteFile(L"Default.set", {{L"k", L"here"}}, L".");
  GlimraSettingsProfiler profiler;
  profiler.Load();
  // The map holds only the file's entry, because the defaults are added by Initialize and not by
  // Load.
  EXPECT_EQ(profiler.GetSettings(), (SettingsMap{{L"k", L"here"}}));
  EXPECT_EQ(profiler.GetActiveProfileName(), L"LifeDetectOff");
}

}  // namespace
