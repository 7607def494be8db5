// The flows of the modal entry points: face settings, the manager from the
// start menu and the start-up welcome.
#include "controller/ControllerTest.h"
#include "platform/FaultSeams.h"
#include "platform/WorkStation.h"
#include "unmanaged/registry/WinRegistry.h"

namespace {

using zandrel::kPageBack;
using zandrel::kPageOK;

// The token of ServiceTest names this account.
constexpr wchar_t kUserSid[] = L"S-1-5-21-1-2-3-500";
constexpr wchar_t kDisableStartUp[] =
    L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\DisableStartUp";

class EntryFlowsTest : public ControllerTest {
 protected:
  EntryFlowsTest() {
    // The two names match the path parts after SOFTWARE in kDisableStartUp, where the tests look
    // for the flag, and must change together with it.
    controller_.profiler.settings = {
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\CompanyName", L"zandrel"},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\ProductName", L"Glimra"}};
    StartService();
  }

  std::int32_t AppMode() {
    std::int32_t mode = -1;
    service_->Edit(
        [&](servicedouble::Store& store, servicedouble::CaptureScript&) { mode = store.appMode; });
    return mode;
  }
  void Enrol() {
    // The profile carries the sid that the token names, so it counts as the current user's own
    // face.
    service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
      store.profiles.push_back({1, kUserSid, {}});
    });
  }
  static std::wstring DisableStartUp() {
    // The fallback keeps a value that was never written apart from a stored false.
    return zandrel::WinRegistry::GetValue<std::wstring>(kDisableStartUp, L"missing");
  }
  // A welcome page that finds the flag, sets it and ends with the result.
  void ScriptWelcome(std::uint8_t& found, std::uint8_t set, std::int32_t result) {
    // The step runs later, inside RunStartUp: found is held by reference and must outlive that
    // run, while set and result are copied because the parameters are gone by then.
    controller_.Pages().Script("StartUp",
                               [&found, set, result](zandrel::LogonAppController&, void* data) {
                                 auto& welcome = *static_cast<zandrel::StartUpData*>(data);
                                 found = welcome.doNotShowAgain;
                                 welcome.doNotShowAgain = set;
                                 return result;
                               });
  }

  // Tests compare with this starting count, so locks counted before the fixture was built don't
  // disturb them.
  const unsigned locksBefore_ = platform::WorkstationLockCount();
};

TEST_F(EntryFlowsTest, AnEnrolledUserNeverSeesTheWelcomeAgain) {
  Enrol();
  controller_.RunStartUp();
  EXPECT_EQ(DisableStartUp(), L"true");
  EXPECT_TRUE(controller_.Pages().Events().empty());
}

TEST_F(EntryFlowsTest, TheWelcomeFlagIsReadAndWrittenWhateverThePageAnswers) {
  // 9 is neither flag value, so the 0 expected below must come from the page data.
  std::uint8_t found = 9;
  ScriptWelcome(found, 1, kPageBack);
  controller_.RunStartUp();
  EXPECT_EQ(found, 0);
  EXPECT_EQ(DisableStartUp(), L"true");

  // The second run starts from the true stored by the first, so the page finds 1. It clears the
  // flag, and that is saved as well although the page again ends with back.
  ScriptWelcome(found, 0, kPageBack);
  controller_.RunStartUp();
  EXPECT_EQ(found, 1);
  EXPECT_EQ(DisableStartUp(), L"false");

  EXPECT_TRUE(controller_.Pages().Messages().empty());
  EXPECT_EQ(AppMode(), 0);
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_);
  EXPECT_EQ(controller_.Pages().LivePages(), 0);
}

// Confirming the welcome leads to the same message as the start menu entry, left unscripted here.
// The mode it leaves is 3, where the start menu entry leaves 2.
TEST_F(EntryFlowsTest, AConfirmedWelcomeLeavesMode3AndLocks) {
  std::uint8_t found = 0;
  ScriptWelcome(found, 0, kPageOK);
  controller_.RunStartUp();
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"LogonInfo_RunManagerFromStartMenu"});
  EXPECT_EQ(AppMode(), 3);
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_ + 1);
}

// The first run scripts back, so the mode stays 0 and nothing locks. The second has no script left
// and the fake page's default answer confirms, so the mode becomes 2 and the lock count rises by
// one.
TEST_F(EntryFlowsTest, TheStartMenuManagerLocksOnlyWhenConfirmed) {
  controller_.Pages().Script("Message", kPageBack);
  controller_.RunManagerFromStartMenu();
  EXPECT_EQ(AppMode(), 0);
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_);

  controller_.RunManagerFromStartMenu();
  EXPECT_EQ(AppMode(), 2);
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_ + 1);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>(2, "LogonInfo_RunManagerFromStartMenu"));
}

TEST_F(EntryFlowsTest, AFailedLockIsShownByItsErrorsClassAndTheModeStays) {
  const struct {
    DWORD error;
    const char* shown;
  } cases[] = {{12002, "Exception::Win32APIError::Internet::12002"},
               {5, "Exception::Win32APIError::5"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.error);
    fakepages::TestAppController controller;
    platform::ArmFaultSeam(platform::FaultSeam::kLockWorkStation,
                           {.scope = platform::SeamScope::kProcess, .error = each.error});
    controller.RunManagerFromStartMenu();
    EXPECT_EQ(controller.Pages().Messages(),
              (std::vector<std::string>{"LogonInfo_RunManagerFromStartMenu", each.shown}));
    // The mode is 2 although the lock failed, so it is written before the lock is tried and isn't
    // taken back.
    EXPECT_EQ(AppMode(), 2);
  }
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_);
}

TEST_F(EntryFlowsTest, NoServiceEndsTheSessionFlowsSilently) {
  service_.reset();
  // With the service gone, the flows run on a virtual clock, so waits needn't take real time.
  platform::UseVirtualClock();
  controller_.RunManagerFromStartMenu();
  controller_.RunStartUp();
  EXPECT_TRUE(controller_.Pages().Events().empty());
  EXPECT_EQ(DisableStartUp(), L"missing");
}

TEST_F(EntryFlowsTest, ARefusedAdministratorCheckIsShownByTheSettingsFlow) {
  controller_.wizard = [](std::int32_t) { throw zandrel::LogonException::AccessDenied(); };
  controller_.EditFaceSettingsBasic();
  // The start is recorded even though the hook throws, so the 4 shows that the flow reached the
  // wizard before the refusal became a message.
  EXPECT_EQ(controller_.wizardStarts, std::vector<std::int32_t>{4});
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"Exception::LogonException::AccessDenied"});
}

}  // namespace
