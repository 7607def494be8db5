// The scanner manager: the module list, initialisation and its rollback, the
// list exports, and the reports that keep the list current.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "NMemory.h"
#include "devices/ScannersTest.h"

namespace devicetest {
namespace {

using Strings = std::vector<std::string>;

// What the manager's callbacks heard: "<form> <id>".
struct ManagerEvents {
  // Reports can arrive on the monitor's thread while the test reads, so both sides go through this
  // lock.
  std::mutex lock;
  Strings events;
  void Add(const std::string& event) {
    std::lock_guard guard(lock);
    events.push_back(event);
  }
  // Returns a snapshot, so a comparison does not race with further reports.
  Strings Copy() {
    std::lock_guard guard(lock);
    return events;
  }
};

// A negative result marks a handle the manager no longer accepts, which then shows in the event
// text instead of an empty id.
std::string IdOf(HFPScanner scanner) {
  NAChar id[64] = {};
  return FPScannerGetIdA(scanner, id) >= 0 ? std::string(id) : "<bad handle>";
}

void N_STDCALL AddedEx(HFPScanner scanner, void* p) { static_cast<ManagerEvents*>(p)->Add("added Ex " + IdOf(scanner)); }
void N_STDCALL AddedA(const NAChar* id, void* p) { static_cast<ManagerEvents*>(p)->Add(std::string("added A ") + id); }
void N_STDCALL AddedW(const NWChar*, void* p) { static_cast<ManagerEvents*>(p)->Add("added W"); }
void N_STDCALL RemovedEx(HFPScanner scanner, void* p) {
  // Asks the manager from inside its own callback, so the event records how long the list is at
  // that moment. "removed Ex first of 1" means that the device had left the list while its handle
  // still gave an id.
  NInt count = -1;
  FPScannerManGetScannerCount(&count);
  static_cast<ManagerEvents*>(p)->Add("removed Ex " + IdOf(scanner) + " of " + std::to_string(count));
}
void N_STDCALL RemovedA(const NAChar* id, void* p) { static_cast<ManagerEvents*>(p)->Add(std::string("removed A ") + id); }
void N_STDCALL RemovedW(const NWChar*, void* p) { static_cast<ManagerEvents*>(p)->Add("removed W"); }

class ScannerManagerTest : public ScannersTest {
 protected:
  // Registers all six forms, so one arrival or one removal of a listed scanner adds three events.
  // The tests call it after initialisation, so the scanners found at start-up are not among the
  // events.
  void Listen() {
    ASSERT_EQ(FPScannerManSetScannerAddedCallbackEx(AddedEx, &heard_), N_OK);
    ASSERT_EQ(FPScannerManSetScannerAddedCallbackA(AddedA, &heard_), N_OK);
    ASSERT_EQ(FPScannerManSetScannerAddedCallbackW(AddedW, &heard_), N_OK);
    ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(RemovedEx, &heard_), N_OK);
    ASSERT_EQ(FPScannerManSetScannerRemovedCallbackA(RemovedA, &heard_), N_OK);
    ASSERT_EQ(FPScannerManSetScannerRemovedCallbackW(RemovedW, &heard_), N_OK);
  }

  static NInt Count() {
    // Stays -1 when the call fails, which tells an uninitialised manager from one with an empty
    // list, whose count is 0.
    NInt count = -1;
    FPScannerManGetScannerCount(&count);
    return count;
  }

  // Also runs after tests that never initialised or have already uninitialised, so it relies on an
  // extra call doing no harm. It ends the reports before heard_ is destroyed.
  void TearDown() override { FPScannerManUninitialize(); }

  ManagerEvents heard_;
};

TEST_F(ScannerManagerTest, AvailableModulesText) {
  // Two files have a name after the FPSmm prefix. "FPSmm.so" has an empty name and "Other.so"
  // lacks the prefix, so neither may be listed.
  for (const char* file : {"FPSmmA.so", "FPSmmBC.so", "FPSmm.so", "Other.so"}) {
    InstallScanner("scannerA", file);
  }
  NWChar* wide = nullptr;
  // The result is the text length: "A;BC" has 4 characters. The caller owns the text and frees it
  // with NFree.
  ASSERT_EQ(FPScannerManGetAvailableModulesW(&wide), 4);
  std::u16string text(wide);
  NFree(wide);
  // In the order of the search, which the file system picks.
  EXPECT_TRUE(text == u"A;BC" || text == u"BC;A") << std::string(text.begin(), text.end());
  NAChar* narrow = nullptr;
  ASSERT_EQ(FPScannerManGetAvailableModulesA(&narrow), 4);
  NFree(narrow);
  EXPECT_EQ(FPScannerManGetAvailableModulesW(nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pSzValue is NULL", u"pSzValue");
}

TEST_F(ScannerManagerTest, ListedModulesOnlyAndEmptyNamesSkipped) {
  InstallScanner("scannerA", "FPSmmA.so");
  InstallScanner("scannerB", "FPSmmB.so");
  // Splits into two empty names, A and another empty one. Module B is installed but not named, so
  // the call list must hold a single Init.
  ASSERT_EQ(FPScannerManInitializeWithModulesW(u";;A;"), N_OK);
  EXPECT_EQ(ScannerCalls(), Strings{"Init scannerA"});
  FPScannerManUninitialize();
  // With the FPSmm prefix and the .so suffix this name comes to 263 characters before any folder,
  // and making the path fails.
  EXPECT_EQ(FPScannerManInitializeWithModulesA(std::string(255, 'x').c_str()), N_E_FAILED);
  EXPECT_LAST_ERROR(N_E_FAILED, u"Failed to make module path", u"");
  // The failed initialisation left no manager, and that is reported ahead of the null pointer.
  EXPECT_EQ(FPScannerManGetScannerCount(nullptr), N_E_INVALID_OPERATION);
}

TEST_F(ScannerManagerTest, NoModuleFolderMeansNoScanners) {
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  // An empty but working manager gives 0 here, not -1.
  EXPECT_EQ(Count(), 0);
  HFPScanner scanner = nullptr;
  // Index 0 is already past the end of an empty list. A negative index gives the same code but has
  // its own message, checked below.
  EXPECT_EQ(FPScannerManGetScanner(0, &scanner), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(FPScannerManGetScanner(-1, &scanner), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"index is less than zero", u"index");
}

TEST_F(ScannerManagerTest, AFailedInitialisationUndoesEverything) {
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", {L"refuses"});
  // The device is listed but cannot be opened, so the failure comes after the module has been
  // initialised and there is something to undo.
  Edit("scannerA", [](ScannerModuleScript& s) { s.openResult = E_FAIL; });
  EXPECT_EQ(FPScannerManInitialize(), N_E_FAILED);
  EXPECT_EQ(Count(), -1);
  // The module is terminated last, after whatever else the rollback does with it.
  EXPECT_EQ(ScannerCalls().back(), "Terminate scannerA");
  // The window class went too: a second attempt registers it again.
  Edit("scannerA", [](ScannerModuleScript& s) { s.openResult = S_OK; });
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  EXPECT_EQ(Count(), 1);
  ASSERT_EQ(FPScannerManInitialize(), N_OK);  // counted
  FPScannerManUninitialize();
  // Two initialisations less one uninitialisation leave the manager alive. TearDown takes back the
  // other.
  EXPECT_EQ(Count(), 1);
}

TEST_F(ScannerManagerTest, ArrivalsAndRemovalsKeepTheListCurrent) {
  InstallScanner("scannerA", "FPSmmA.so");
  InstallScanner("scannerB", "FPSmmB.so");
  SetIds("scannerA", {L"first"});
  // This module accepts a status window and has no ids, so it serves to post messages to the
  // manager later in the test.
  Edit("scannerB", [](ScannerModuleScript& s) { s.statusWindow = true; });
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  Listen();
  SetIds("scannerA", {L"first", L"second"});
  ASSERT_TRUE(PassUntil([&] { return heard_.Copy().size() == 3; }));
  HFPScanner second = nullptr;
  ASSERT_EQ(FPScannerManGetScannerByIdA("second", &second), N_OK);
  ASSERT_NE(second, nullptr);
  // Starts out non-null, so the check below proves that a lookup without a match writes null while
  // returning N_OK.
  HFPScanner none = second;
  ASSERT_EQ(FPScannerManGetScannerByIdW(u"SECOND", &none), N_OK);  // ordinal
  EXPECT_EQ(none, nullptr);

  // Dropping "first" from the ids is how the script unplugs it; "second" must stay without being
  // reported again.
  SetIds("scannerA", {L"second"});
  ASSERT_TRUE(PassUntil([&] { return heard_.Copy().size() == 6; }));
  // The order matters: within one report the Ex form comes first, then A, then W.
  EXPECT_EQ(heard_.Copy(), (Strings{"added Ex second", "added A second", "added W",
                                    "removed Ex first of 1", "removed A first", "removed W"}));
  EXPECT_EQ(Count(), 1);
  // A removal the manager cannot place (told by the status-window module)
  // still tells the A and W forms.
  HWND window = nullptr;
  // Reads the window handle that the module stored in _SetDeviceStatusHWnd.
  Edit("scannerB", [&window](ScannerModuleScript& s) { window = s.window; });
  // The string travels as the message parameter, and the test does not free it once it is posted.
  ASSERT_TRUE(PostMessageW(window, SCANNER_MONITOR_MESSAGE, SCANNER_DEVICE_REMOVED,
                           reinterpret_cast<LPARAM>(SysAllocString(L"unknown"))));
  // Two more events, not three: no scanner object exists for this id, so the Ex form has no handle
  // to pass.
  ASSERT_TRUE(PassUntil([&] { return heard_.Copy().size() == 8; }));
  EXPECT_EQ(heard_.Copy().back(), "removed W");
  EXPECT_EQ(heard_.Copy()[6], "removed A unknown");
  EXPECT_EQ(Count(), 1);
}

TEST_F(ScannerManagerTest, ACallbackChangeAfterTheDeviceLeftIsRefused) {
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", {L"leaving"});
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  static NResult refused = N_OK;
  static NResult started = N_OK;
  // Set last by the removal, once the scanner object is gone.
  static std::atomic<bool> heard = false;
  heard = false;
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(
                [](HFPScanner scanner, void*) {
                  // Inside the removal callback the handle can still be passed in, but both a
                  // callback change and a start must be refused.
                  refused = FPScannerSetFingerPlacedCallback(scanner, nullptr, nullptr);
                  started = FPScannerStartCapturing(scanner);
                },
                nullptr),
            N_OK);
  // The A form is called after the Ex form, so waiting for it ensures that both results above are
  // set.
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackA([](const NAChar*, void*) { heard = true; },
                                                   nullptr),
            N_OK);
  SetIds("scannerA", {});
  ASSERT_TRUE(PassUntil([&] { return heard.load(); }));
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(refused, N_E_INVALID_OPERATION);
  EXPECT_EQ(started, N_E_INVALID_OPERATION);
  // The release stopped the scanner object before it was deleted.
  const Strings calls = ScannerCalls();
  // The stop is sent even though capture never began, since the one attempt to start was refused.
  EXPECT_EQ(Strings(calls.end() - 2, calls.end()), (Strings{"StopCapturing leaving", "Delete leaving"}));
}

// Mends: the report lifetimes around initialisation and uninitialisation.

TEST_F(ScannerManagerTest, UninitialisationWaitsForAReportInFlight) {
  InstallScanner("scannerA", "FPSmmA.so");
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  static std::atomic<int> stage = 0;
  static std::string seen;
  stage = 0;
  ASSERT_EQ(FPScannerManSetScannerAddedCallbackEx(
                [](HFPScanner scanner, void*) {
                  // Holds the report in flight until the test sets the stage to 2.
                  stage = 1;
                  while (stage == 1) platform::PassTime(10ms);
                  seen = IdOf(scanner);  // freed under it without the wait
                },
                nullptr),
            N_OK);
  SetIds("scannerA", {L"busy"});
  ASSERT_TRUE(PassUntil([&] { return stage == 1; }));
  std::thread uninitialise([] { FPScannerManUninitialize(); });
  // Gives the uninitialisation time to get ahead. If it did not wait for the report, the scanner
  // would be gone before the stage changes.
  platform::PassTime(kPollPeriod);
  stage = 2;
  uninitialise.join();
  // The id could still be read after the hold, so the scanner outlived the report.
  EXPECT_EQ(seen, "busy");
  EXPECT_EQ(Count(), -1);
}

// The last uninitialisation from within a report's callback would stop the
// monitor, whose poll thread runs the report: refused, the manager stays.
TEST_F(ScannerManagerTest, TheLastUninitialisationFromAReportIsRefused) {
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", {L"leaving"});
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  static std::atomic<NResult> refused = N_OK;
  static std::atomic<bool> returned = false;
  refused = N_OK;
  returned = false;
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(
                [](HFPScanner, void*) {
                  FPScannerManUninitialize();
                  // FPScannerManUninitialize is used without a return value, so the refusal is
                  // read from the last error, before another call can replace it.
                  refused = testsupport::LastCode();
                  returned = true;
                },
                nullptr),
            N_OK);
  SetIds("scannerA", {});
  if (!PassUntil([] { return returned.load(); })) {
    // The poll thread waits on itself: the fixture could never stop it.
    ADD_FAILURE() << "the uninitialisation from within the report never returned";
    std::abort();
  }
  EXPECT_EQ(refused, N_E_INVALID_OPERATION);
  // A count of 0 and not -1 shows that the manager is still there and completed the removal.
  EXPECT_TRUE(PassUntil([] { return Count() == 0; }));
}

TEST_F(ScannerManagerTest, AnArrivalDuringInitialisationIsNotLost) {
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", {L"first"});
  // While the initial scanner opens, a second device comes and the monitor
  // enumerates it before the manager's set-up is done.
  Edit("scannerA", [this](ScannerModuleScript& s) {
    // The module calls this hook with the script's lock released, which is what lets the nested
    // Edit calls change the script.
    s.duringOpen = [this] {
      Edit("scannerA", [](ScannerModuleScript& script) {
        // Cleared first, so that opening the second device does not run the hook again.
        script.duringOpen = nullptr;
        script.ids.push_back(L"second");
      });
      int seen = 0;
      Edit("scannerA", [&seen](ScannerModuleScript& script) { seen = script.enumerations; });
      PassUntil([&] {
        int now = 0;
        Edit("scannerA", [&now](ScannerModuleScript& script) { now = script.enumerations; });
        // With 3 enumerations seen, this waits for the fifth. The fourth already lists "second",
        // and the extra round gives its result time to be handled while the set-up is still held
        // up.
        return now >= seen + 2;
      });
    };
  });
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  // Polled because the second device may be added after initialisation returns.
  EXPECT_TRUE(PassUntil([&] { return Count() == 2; }));
}

TEST_F(ScannerManagerTest, AStatusWindowDeviceCanBeOpened) {
  InstallScanner("scannerA", "FPSmmA.so");
  Edit("scannerA", [](ScannerModuleScript& s) { s.statusWindow = true; });
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  Listen();
  HWND window = nullptr;
  Edit("scannerA", [&window](ScannerModuleScript& s) {
    // Adds the id without any report, so that the module's _CheckID accepts it. The arrival is
    // announced by the message posted below.
    s.ids = {L"posted"};
    window = s.window;
  });
  ASSERT_NE(window, nullptr);
  // The module tells of the device itself; the monitor's list never has it.
  ASSERT_TRUE(PostMessageW(window, SCANNER_MONITOR_MESSAGE, SCANNER_DEVICE_ARRIVED,
                           reinterpret_cast<LPARAM>(SysAllocString(L"posted"))));
  ASSERT_TRUE(PassUntil([&] { return Count() == 1; }));
  // The Ex form is the first to hear of an arrival, so it must be at the front.
  EXPECT_EQ(heard_.Copy().front(), "added Ex posted");
  LONG listed = -1;
  ASSERT_EQ(GetDeviceCount(&listed), S_OK);
  // The module's own ids hold one entry, yet the monitor counts 0, because a device announced
  // through the status window does not come from its polling.
  EXPECT_EQ(listed, 0);
}

}  // namespace
}  // namespace devicetest
