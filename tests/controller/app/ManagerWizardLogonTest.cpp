// The wizard's face logon: the tile's single attempt and the manager's
// logon operation, over the capture page handlers.
#include "controller/app/WizardTest.h"
#include "fakepages/FakePages.h"

namespace {

using servicedouble::Reply;
using zandrel::kPageBack;
using zandrel::kPageExit;
using zandrel::kPageOK;

class ManagerWizardLogonTest : public WizardTest {
 protected:
  ManagerWizardLogonTest() {
    // Ann's face, which the next capture shows.
    SetFaces({kAnnSid});
    service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
      store.identified = {1};
    });
  }
};

TEST_F(ManagerWizardLogonTest, TheRecognisedAccountIsHandedOverAndTheWizardEnds) {
  Pages().Script("ProfileMgr_SelectOperation", Offer(0, kPageOK));
  Pages().Script("FaceIdentification", fakepages::Watch);
  wizard_.ManagerWizardLoop(2);
  EXPECT_EQ(wizard_.loggedOn, std::vector<std::wstring>{L"ann"});
  EXPECT_EQ(Count("create ProfileMgr_SelectOperation"), 1);
  EXPECT_TRUE(Pages().Messages().empty());
  ExpectCaptureReleased();
}

TEST_F(ManagerWizardLogonTest, AnAttemptLeftFromTheManagerReturnsToTheChoice) {
  Pages().Script("ProfileMgr_SelectOperation", Offer(0, kPageOK));
  // Nobody recognised; the user goes back.
  service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
    store.identified.clear();
  });
  Pages().Script("FaceIdentification", kPageBack);
  Pages().Script("ProfileMgr_SelectOperation", Offer(-1, kPageExit));
  wizard_.ManagerWizardLoop(2);
  EXPECT_TRUE(wizard_.loggedOn.empty());
  EXPECT_EQ(Count("create ProfileMgr_SelectOperation"), 2);
  ExpectCaptureReleased();
}

TEST_F(ManagerWizardLogonTest, TheTilesAttemptShowsItsErrorAndEndsTheWizard) {
  // Reserve, Empty, IsLifeDetectionOn and SetMode go through; the camera
  // list fails in a way that closes the capture page with back.
  for (int i = 0; i < 4; ++i) service_->Script(Reply::Serve());
  service_->Script(Reply::Exception("LogonException", "Exception::LogonException::Camera",
                                    {{L"Exception::LogonException::Camera", {{L"Error", L"9"}}}}));
  wizard_.ManagerWizardLoop(1);
  EXPECT_EQ(Pages().Messages(),
            std::vector<std::string>{"Exception::LogonException::Camera"});
  EXPECT_EQ(wizard_.GetPendingException(), nullptr);
  EXPECT_EQ(Count("create FaceIdentification"), 1);
  EXPECT_TRUE(wizard_.loggedOn.empty());
  ExpectCaptureReleased();
}

}  // namespace
