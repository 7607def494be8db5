// Waiting for the service, the tile loop and the wizard entry from the tile.
#include "controller/ControllerTest.h"
#include "fakepages/MockEngine.h"
#include "platform/Clock.h"
#include "support/LogRecordCapture.h"

namespace {

using servicedouble::Reply;

using TileFlowsTest = ControllerTest;

// The wait's timing against an engine that answers at once.
class ServiceWaitTest : public ::testing::Test {
 protected:
  // Puts a mock in place of the engine, so no service is needed and the test decides each answer.
  // The strict mock fails the test on a call that was not expected, which keeps the wait to asking
  // Ready.
  class Controller : public fakepages::TestAppController {
   public:
    zandrel::WinLogonEngine* GetEngine() override { return &engine; }
    ::testing::StrictMock<fakepages::MockEngine> engine;
  };

  // On the virtual clock a wait of seconds costs no real time and its length can be compared
  // exactly.
  ServiceWaitTest() { platform::UseVirtualClock(); }
  // The offset and the choice of clock are not members and would outlast the fixture, so both are
  // put back for the tests that follow.
  ~ServiceWaitTest() override {
    platform::SetTickOffset(0);
    platform::UseRealClock();
  }

  Controller controller_;
};

TEST_F(ServiceWaitTest, ANotReadyServiceIsAskedEvery500MsUntilTheTimeOutHasPassed) {
  // A question is followed by a sleep of 500 ms, and only then is the time-out compared. With 3000
  // the questions fall at 0 to 2500 and the wait ends at 3000; 2900 ends there too, while 3001 is
  // not yet over and gets a seventh. Even 0 asks once.
  const struct {
    std::int64_t tickOffset;
    std::uint32_t timeout;
    int questions;
  } cases[] = {
      {0, 3000, 6},
      {0, 2900, 6},
      {0, 3001, 7},
      {0, 0, 1},
      // The 32-bit tick count wraps 1 s into the wait.
      {0xFFFFFFFFll - 1000 - static_cast<std::int64_t>(GetTickCount64()), 3000, 6},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.timeout);
    platform::SetTickOffset(each.tickOffset);
    EXPECT_CALL(controller_.engine, Ready())
        .Times(each.questions)
        .WillRepeatedly(::testing::Return(false));
    const DWORD start = GetTickCount();
    EXPECT_FALSE(controller_.WaitForServiceStarted(each.timeout));
    // The difference is taken in 32 bits without sign, so it stays right when the count wraps:
    // from 0xFFFFFF00 to 0x000000F4 is 256 + 244 = 500.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - start), 500u * each.questions);
    ::testing::Mock::VerifyAndClearExpectations(&controller_.engine);
  }
}

TEST_F(ServiceWaitTest, AReadyServiceEndsTheWaitWithoutSleeping) {
  // The first wait uses two answers, no and then yes, with one sleep between them. The second gets
  // its yes at once, so its time must be 0.
  EXPECT_CALL(controller_.engine, Ready())
      .WillOnce(::testing::Return(false))
      .WillOnce(::testing::Return(true))
      .WillOnce(::testing::Return(true));
  DWORD start = GetTickCount();
  EXPECT_TRUE(controller_.WaitForServiceStarted(3000));
  EXPECT_EQ(GetTickCount() - start, 500u);
  start = GetTickCount();
  EXPECT_TRUE(controller_.WaitForServiceStarted(3000));
  EXPECT_EQ(GetTickCount() - start, 0u);
}

TEST_F(ServiceWaitTest, NoServiceWithinTenSecondsIsShownInsteadOfTheWizard) {
  // Ten seconds in steps of 500 ms make 20 questions.
  EXPECT_CALL(controller_.engine, Ready()).Times(20).WillRepeatedly(::testing::Return(false));
  EXPECT_EQ(controller_.VistaLogonMain_OnWizard(2), 0);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"Exception::LogonException::ServiceNotStarted"});
  EXPECT_TRUE(controller_.wizardStarts.empty());
  // The error has been shown and must not stay pending, or it could be reported a second time.
  EXPECT_EQ(controller_.GetPendingException(), nullptr);
}

TEST_F(TileFlowsTest, LostConnectionsAreNotReadyAnswers) {
  StartService();
  FastClock();
  // Six lost connections and then a normal answer make the seven Ready requests below. A lost
  // connection counts as not ready yet and does not end the wait.
  for (int i = 0; i < 6; ++i) {
    service_->Script(Reply::Exception("IPCException", "Exception::IPC::NoConnectionToServer",
                                      {{L"x", {{L"Reason", L"2"}}}}));
  }
  // A generous budget: on the fast clock a loaded machine can spend many
  // virtual seconds between the polls.
  EXPECT_TRUE(controller_.WaitForServiceStarted(3600000));
  EXPECT_EQ(Operations(), std::vector<std::string>(7, "Ready"));
}

TEST_F(TileFlowsTest, AStopRequestedBeforehandAsksNothing) {
  StartService();
  controller_.RequestStop();
  EXPECT_FALSE(controller_.WaitForServiceStarted(3000));
  EXPECT_TRUE(service_->Requests().empty());
}

TEST_F(TileFlowsTest, AFailingReadinessQuestionEndsTheWait) {
  StartService();
  // Unlike a lost connection, this exception ends the wait with false, well before the time-out,
  // and must leave no throw sites on the thread.
  service_->Script(Reply::Exception("Exception", "Exception::Sent"));
  EXPECT_FALSE(controller_.WaitForServiceStarted(3000));
  EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
}

TEST_F(TileFlowsTest, TheTileReturnsAfterResult3AndTheLoopEndsOnAnyOther) {
  StartService();
  auto& pages = controller_.Pages();
  // OK brings the tile back for another pass and Back ends the loop. Each pass builds its own page
  // and destroys it before the next is created.
  pages.Script("VistaLogon", zandrel::kPageOK);
  pages.Script("VistaLogon", zandrel::kPageBack);
  controller_.VistaLogon();
  EXPECT_EQ(pages.Events(), (std::vector<std::string>{"create VistaLogon", "run VistaLogon",
                                                      "destroy VistaLogon", "create VistaLogon",
                                                      "run VistaLogon", "destroy VistaLogon"}));
  // The service is asked once per pass, before the tile is shown.
  EXPECT_EQ(Operations(), (std::vector<std::string>{"Ready", "Ready"}));
  EXPECT_EQ(controller_.GetUILoopState(), 1);
}

// The order a stop can take against the loop's start: asked for before
// the loop begins (after the thread control cleared the flag as it started
// the thread), it ends the loop at once, and stays asked for.
TEST_F(TileFlowsTest, AStopAskedForBeforeTheLoopBeginsEndsItAtOnce) {
  StartService();
  controller_.RequestStop();
  controller_.VistaLogon();
  EXPECT_TRUE(controller_.Pages().Events().empty());
  EXPECT_TRUE(Operations().empty());
  EXPECT_TRUE(controller_.IsStopRequested());
  // A loop that has run leaves 1 here, as in the test above, so 0 shows that this one never got
  // going.
  EXPECT_EQ(controller_.GetUILoopState(), 0);
}

TEST_F(TileFlowsTest, ATileEndingWithOKIsLoggedAsAServiceNotStarted) {
  // Has to be in place before the loop runs, or the record would be missed.
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  StartService();
  controller_.Pages().Script("VistaLogon", zandrel::kPageOK);
  controller_.VistaLogon();
  const std::vector<std::string> records = log.Records();
  // Stops the test here if there is no record, since records[0] is read next.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("[zandrel::LogonAppController::VistaLogon]: Logon "
                            "service is not started"),
            std::string::npos)
      << records[0];
}

TEST_F(TileFlowsTest, AStopClosesTheTileAndEndsTheLoop) {
  StartService();
  controller_.Pages().Script("VistaLogon", [](zandrel::LogonAppController& controller, void*) {
    // Stay would normally keep the tile open, so only the stop can close it and let VistaLogon
    // return.
    controller.RequestStop();
    return zandrel::kPageStay;
  });
  controller_.VistaLogon();
  EXPECT_EQ(controller_.Pages().LivePages(), 0);
  EXPECT_TRUE(controller_.IsStopRequested());
}

TEST_F(TileFlowsTest, AnErrorInsideTheLoopIsShownAndTheTileComesBack) {
  StartService();
  auto& pages = controller_.Pages();
  // The return type is spelled out because a body that only throws would be deduced as void and
  // would not fit a page step.
  pages.Script("VistaLogon", [](zandrel::LogonAppController&, void*) -> std::int32_t {
    throw zandrel::LogonException::AccessDenied();
  });
  pages.Script("VistaLogon", zandrel::kPageExit);
  controller_.VistaLogon();
  EXPECT_EQ(pages.Messages(), std::vector<std::string>{"Exception::LogonException::AccessDenied"});
  EXPECT_EQ(pages.LivePages(), 0);
}

TEST_F(TileFlowsTest, TheFaceButtonWithoutProfilesOffersEnrolment) {
  StartService();
  // With no profile stored, start type 1 leads to the message and then to a wizard start of type
  // 2. Once a profile exists, as below, 1 is passed on unchanged.
  EXPECT_EQ(controller_.VistaLogonMain_OnWizard(1), 0);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"LogonInfo_NoFaceProfilesRegisteredForLogon"});
  EXPECT_EQ(controller_.wizardStarts, std::vector<std::int32_t>{2});

  service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
    store.profiles.push_back({1, L"S-1-5-21-7-7-7-1001", {}});
  });
  controller_.VistaLogonMain_OnWizard(1);
  EXPECT_EQ(controller_.wizardStarts, (std::vector<std::int32_t>{2, 1}));
}

TEST_F(TileFlowsTest, TheLockScreenTileTakesApplicationModesAndResetsThem) {
  StartService();
  controller_.SetUnlockMode(1);
  for (const std::int32_t mode : {2, 3}) {
    SCOPED_TRACE(mode);
    service_->Edit([mode](servicedouble::Store& store, servicedouble::CaptureScript&) {
      store.appMode = mode;
    });
    // Cleared for each mode, so the comparison sees only the start made by this tile.
    controller_.wizardStarts.clear();
    controller_.Pages().Script("VistaLogon", zandrel::kPageExit);
    controller_.VistaLogon();
    EXPECT_EQ(controller_.wizardStarts, std::vector<std::int32_t>{mode});
    // Starts at -1 so that the 0 expected below can only have come from the store.
    std::int32_t appMode = -1;
    service_->Edit([&](servicedouble::Store& store, servicedouble::CaptureScript&) {
      appMode = store.appMode;
    });
    // The mode is used up by the tile. Left in the store, it would start the same wizard again at
    // the next showing.
    EXPECT_EQ(appMode, 0);
  }
}

}  // namespace
