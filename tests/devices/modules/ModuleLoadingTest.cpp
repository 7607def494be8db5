/*
 * Covers how the managers find, load, initialise and unload modules, using scripted modules copied
 * under chosen file names into temporary folders. Each module logs its entry points and callbacks,
 * so a test sets the script, runs the manager and compares the log, the camera count and the last
 * error. Script and files have to be in place before the manager is initialised, because modules
 * are loaded then. A module that fails doesn't fail the manager: initialisation still returns
 * N_OK, and the failure shows only in the error record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/DevicesTest.h"
#include "support/ScopedCurrentFolder.h"

namespace devicetest {
namespace {

using Strings = std::vector<std::string>;

class ModuleLoadingTest : public DevicesTest {
 protected:
  // Starts at -1, which no valid count equals, so a call that leaves the count unwritten can't
  // pass as "no cameras".
  NInt CameraCount() {
    NInt count = -1;
    EXPECT_EQ(CameraManGetCameraCount(&count), N_OK);
    return count;
  }

  // Keeps the log entries that begin with `what`: rfind with position 0 can match only at the
  // start. "Destroy" finds "Destroy a", while "Initialize" would not find "Uninitialize good".
  static Strings CallsOf(const std::string& what) {
    Strings found;
    std::copy_if(Calls().begin(), Calls().end(), std::back_inserter(found),
                 [&](const std::string& call) { return call.rfind(what, 0) == 0; });
    return found;
  }
};

// One folder layout and what loading it must leave: the camera count, the last message and the
// exact call log, taken before the manager is uninitialised.
struct LayoutCase {
  const char* name;
  // Scripted module and file name, all in "Cmm".
  std::vector<std::pair<std::string, std::string>> files;
  NInt cameras;
  // The message the manager leaves in the error record; empty: none.
  std::u16string message;
  Strings calls;
};

TEST_F(ModuleLoadingTest, LayoutsOfTheModuleFolder) {
  // "Cmm.so" has nothing between the prefix and the extension, so it is ignored without an error.
  // A module lacking Uninitialize is unloaded before its Initialize is ever called. In the last
  // case the good module still loads after the failing one, and the earlier failure stays in the
  // error record.
  const LayoutCase cases[] = {
      {"no folder", {}, 0, u"<none>", {}},
      {"too short a name", {{"good", "Cmm.so"}}, 0, u"<none>", {}},
      {"one module", {{"good", "CmmX.so"}}, 2, u"<none>", {"Initialize good"}},
      {"no Uninitialize",
       {{"noUninitialize", "CmmNoUninitialize.so"}},
       0,
       u"Failed to initialize module",
       {"unload noUninitialize"}},
      {"fails before appending",
       {{"failEarly", "CmmEarly.so"}},
       0,
       u"Failed to initialize module",
       {"Initialize failEarly", "unload failEarly"}},
      {"a failing module beside a good one",
       {{"failEarly", "CmmA.so"}, {"good", "CmmB.so"}},
       2,
       u"Failed to initialize module",
       {"Initialize failEarly", "unload failEarly", "Initialize good"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so files of an earlier layout can't be loaded again.
    testsupport::TempDirectory layout;
    NTestSetSensorHubFolder(layout.Folder().wstring().c_str());
    for (const auto& [module, file] : c.files) {
      std::filesystem::create_directories(layout.Folder() / "Cmm");
      std::filesystem::copy_file(std::string(DEVICE_TEST_PLUGINS) + "/" + module + ".so",
                                 layout.Folder() / "Cmm" / file);
    }
    // Cleared after the previous case's uninitialise, whose Destroy and unload entries would
    // otherwise lead this case's log.
    Host().calls.clear();
    Script("good").cameras = {Camera(u"first"), Camera(u"second")};
    // This camera must not turn up in any count, since its module fails before it appends
    // anything.
    Script("failEarly").cameras = {Camera(u"never")};

    EXPECT_EQ(CameraManInitialize(), N_OK);
    EXPECT_EQ(testsupport::LastMessage(), c.message);
    // Loading changes the current directory for the whole process, so it has to be put back
    // whether the modules loaded or failed.
    EXPECT_EQ(std::filesystem::current_path(), startFolder_);
    EXPECT_EQ(CameraCount(), c.cameras);
    EXPECT_EQ(Calls(), c.calls);
    CameraManUninitialize();
  }
}

TEST_F(ModuleLoadingTest, AFileThatIsNoSharedObjectIsReportedWithTheLoadersError) {
  std::filesystem::create_directories(folder_.Folder() / "Cmm");
  // The name fits the pattern, so the loader really tries the file and fails on its content.
  std::ofstream(folder_.Folder() / "Cmm" / "CmmBroken.so") << "not an ELF file";
  EXPECT_EQ(CameraManInitialize(), N_OK);
  EXPECT_LAST_ERROR(N_E_FAILED, u"Failed to load module", u"");
  // The record carries one call stack entry, in which the function is the loader call that failed
  // and the line number holds its system error code.
  ASSERT_EQ(NErrorRecordGetCallStackCount(NErrorGetLast()), 1);
  EXPECT_EQ(testsupport::ReadText(NErrorGetLast(),
                                  [](HNError record, NWChar* buffer) {
                                    return NErrorRecordGetCallStackFunctionW(record, 0, buffer);
                                  }),
            u"LoadLibraryW");
  EXPECT_EQ(NErrorRecordGetCallStackLine(NErrorGetLast(), 0), 193);  // not a shared object
  EXPECT_EQ(CameraCount(), 0);
}

// The failing module has already appended two cameras when it reports failure. They are destroyed
// and removed, and the camera of the module loaded before it stays at index 0.
TEST_F(ModuleLoadingTest, AModuleThatFailsAfterAppendingTakesItsCamerasAlong) {
  Install("good", "Cmm", "CmmA.so");
  Install("failLate", "Cmm", "CmmB.so");
  Script("good").cameras = {Camera(u"kept")};
  Script("failLate").cameras = {Camera(u"late1"), Camera(u"late2")};
  EXPECT_EQ(CameraManInitialize(), N_OK);
  EXPECT_EQ(testsupport::LastMessage(), u"Failed to initialize module");
  EXPECT_EQ(CameraCount(), 1);
  // The cameras' Destroy runs while their module is still loaded.
  EXPECT_EQ(Calls(), (Strings{"Initialize good", "Initialize failLate", "Destroy late1",
                              "Destroy late2", "unload failLate"}));
  HCamera camera = nullptr;
  ASSERT_EQ(CameraManGetCamera(0, &camera), N_OK);
  NWChar id[8] = {};
  EXPECT_EQ(CameraGetIdW(camera, id), 4);
  EXPECT_EQ(std::u16string(id), u"kept");
}

// Initialisations are counted: two calls need two uninitialise calls. The first leaves the camera
// listed and the log unchanged, and only the second destroys the camera, then uninitialises the
// module and unloads it.
TEST_F(ModuleLoadingTest, OnlyTheLastUninitializeFreesCallsUninitializeAndUnloads) {
  Install("good", "Cmm", "CmmGood.so");
  Script("good").cameras = {Camera(u"one")};
  ASSERT_EQ(CameraManInitialize(), N_OK);
  ASSERT_EQ(CameraManInitialize(), N_OK);
  EXPECT_EQ(Calls(), Strings{"Initialize good"});  // the second call loads nothing
  CameraManUninitialize();
  EXPECT_EQ(CameraCount(), 1);
  EXPECT_EQ(Calls(), Strings{"Initialize good"});
  CameraManUninitialize();
  EXPECT_EQ(Calls(), (Strings{"Initialize good", "Destroy one", "Uninitialize good",
                              "unload good"}));
  NInt count = 0;
  EXPECT_EQ(CameraManGetCameraCount(&count), N_E_INVALID_OPERATION);
  CameraManUninitialize();  // more uninitialisations than initialisations do nothing
  EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(ModuleLoadingTest, ManyCyclesWithThreeModulesLeaveNothingBehind) {
  // Three copies of one module under different names all read the script "good", so each serves
  // both cameras: 3 x 2 = 6 per cycle.
  for (const char* file : {"CmmA.so", "CmmB.so", "CmmC.so"}) Install("good", "Cmm", file);
  Script("good").cameras = {Camera(u"a"), Camera(u"b")};
  for (int cycle = 0; cycle < 100; ++cycle) {
    ASSERT_EQ(CameraManInitialize(), N_OK);
    ASSERT_EQ(CameraCount(), 6);
    CameraManUninitialize();
  }
  // The totals over 100 cycles are 100 x 6 = 600 cameras destroyed and 100 x 3 = 300 modules
  // uninitialised and unloaded. A lower number means that something was left behind.
  EXPECT_EQ(CallsOf("Destroy").size(), 600u);
  EXPECT_EQ(CallsOf("Uninitialize").size(), 300u);
  EXPECT_EQ(CallsOf("unload").size(), 300u);
}

TEST_F(ModuleLoadingTest, TheCurrentDirectoryIsRestoredFromAnyStartingFolder) {
  Install("good", "Cmm", "CmmGood.so");
  Script("good").cameras = {Camera(u"one")};
  testsupport::TempDirectory elsewhere;
  // The start is a folder unrelated to the modules, so returning to a fixed place instead of the
  // caller's own folder would fail here.
  testsupport::ScopedCurrentFolder current(elsewhere.Folder());
  ASSERT_EQ(CameraManInitialize(), N_OK);
  EXPECT_EQ(std::filesystem::current_path(), elsewhere.Folder());
  EXPECT_EQ(CameraCount(), 1);
}

TEST_F(ModuleLoadingTest, AStartingFolderThatVanishesIsRestoredABoundedNumberOfTimes) {
  Install("good", "Cmm", "CmmGood.so");
  Script("good").cameras = {Camera(u"one")};
  const std::filesystem::path start = folder_.Path("start");
  std::filesystem::create_directories(start);
  testsupport::ScopedCurrentFolder current(start);
  // The starting folder is removed in the middle of the load, when the module's Initialize runs,
  // so there is nothing to return to afterwards.
  Script("good").duringInitialize = [&] { std::filesystem::remove(start); };
  ASSERT_EQ(CameraManInitialize(), N_OK);
  // The failed return to the folder is left in the error record, naming the call that failed,
  // while initialisation itself succeeds and the module's camera stays available.
  EXPECT_EQ(testsupport::LastCode(), N_E_FILE_NOT_FOUND);
  EXPECT_EQ(testsupport::ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW),
            u"SetCurrentDirectoryW");
  EXPECT_EQ(CameraCount(), 1);
  // The load ended in the module folder, which the test leaves itself.
  EXPECT_EQ(std::filesystem::current_path(), folder_.Folder() / "Cmm");
}

TEST_F(ModuleLoadingTest, IrisCameraModulesComeFromTheirOwnFolder) {
  Install("iris", "ICmm", "ICmmScripted.so");
  Install("good", "Cmm", "CmmGood.so");
  Script("iris").cameras = {Camera(u"left"), Camera(u"right")};
  Script("good").cameras = {Camera(u"camera")};
  ASSERT_EQ(IrisCameraManInitialize(), N_OK);
  NInt count = 0;
  ASSERT_EQ(IrisCameraManGetCameraCount(&count), N_OK);
  EXPECT_EQ(count, 2);
  // Only the iris module was loaded: the camera module in "Cmm" left no entry, and its manager
  // still counts as not initialised.
  EXPECT_EQ(Calls(), Strings{"Initialize iris"});
  EXPECT_EQ(CameraManGetCameraCount(&count), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"CameraMan is not initialized", u"");
}

TEST(ModuleLoadingBuildTreeTest, TheManagerFindsTheModulesBesideTheBuiltLibrary) {
  const std::filesystem::path folder = std::filesystem::path(SENSOR_HUB_FOLDER) / "Cmm";
  // Counts the files that the manager should consider: prefix "Cmm", extension ".so" and more than
  // the 6 characters of "Cmm.so". A missing folder gives 0.
  NInt expected = 0;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Cmm", 0) == 0 && name.size() > 6 && entry.path().extension() == ".so") {
        ++expected;
      }
    }
  }
  const std::filesystem::path start = std::filesystem::current_path();
  ASSERT_EQ(CameraManInitialize(), N_OK);
  NInt count = -1;
  EXPECT_EQ(CameraManGetCameraCount(&count), N_OK);
  // Each module found there serves one camera at least or failed to load.
  EXPECT_GE(count, 0);
  // Cameras without any module file would be wrong. The reverse is accepted, because modules that
  // are present may still fail to load.
  EXPECT_TRUE(expected > 0 || count == 0);
  EXPECT_EQ(std::filesystem::current_path(), start);
  CameraManUninitialize();
}

}  // namespace
}  // namespace devicetest
