// The road of a face logon from the tile's face-logon button to the logon
// provider, against the service double running as a process of its own:
// the service's stored password no longer works, so the user types the new
// one on the way.
#include <gtest/gtest.h>

#include "controller/FaceCaptureReservation.h"
#include "controller/ServiceProcessTest.h"
#include "credentialprovider/GlimraClientAppController.h"
#include "fakepages/FakePages.h"
#include "support/SecretWatch.h"

namespace {

using zandrel::LogonAppController;
using zandrel::LogonCredentials;

constexpr wchar_t kStalePassword[] = L"ann-password-of-last-year";
constexpr wchar_t kNewPassword[] = L"correct-horse-battery-staple";

// The module's controller over the scripted pages, with the real wizard;
// only its start types are recorded.
class RoadController : public zandrel::GlimraClientAppController<fakepages::FakePageFactory> {
 public:
  fakepages::FakePageFactory& Pages() {
    return static_cast<fakepages::FakePageFactory&>(*GetLogonUIProvider());
  }
  std::vector<std::int32_t> wizardStarts;

 protected:
  void ManagerWizardLoop(std::int32_t startType) override {
    wizardStarts.push_back(startType);
    LogonAppController::ManagerWizardLoop(startType);
  }
};

// The credential provider's part: take the credentials and end the UI
// thread, as a logon does.
class StoppingProvider : public zandrel::IGlimraLogonProvider {
 public:
  explicit StoppingProvider(LogonAppController& controller) : controller_(controller) {}

  void OnLogonCredentials(LogonCredentials credentials) override {
    users.push_back(credentials.userName);
    newPassword.push_back(credentials.password.text == kNewPassword);
    controller_.RequestStop();
  }

  std::vector<std::wstring> users;
  std::vector<bool> newPassword;

 private:
  LogonAppController& controller_;
};

using FaceLogonRoadTest = ServiceProcessTest;

TEST_F(FaceLogonRoadTest, TheFaceButtonLogsTheRecognisedAccountOnWithItsNewPassword) {
  Command("camera Front");
  Command("capture 2 8 8");
  Command(
      "account S-1-5-21-7-7-7-1001 ann ann-password-of-last-year "
      "correct-horse-battery-staple");
  Command("account S-1-5-21-7-7-7-1002 bob bob-password");
  Command("profile 7 S-1-5-21-7-7-7-1001");
  Command("identify 7");
  Command("reason 0");

  std::vector<std::wstring> users;
  std::vector<bool> newPassword;
  std::vector<std::string> events;
  {
    const testsupport::ScopedSecretWatch watch{kStalePassword, kNewPassword};
    {
      RoadController controller;
      StoppingProvider provider(controller);
      controller.SetLogonProvider(&provider);
      auto& pages = controller.Pages();
      pages.Script("VistaLogon", [](LogonAppController& tile, void*) {
        tile.VistaLogonMain_OnWizard(1);  // the face-logon button
        return zandrel::kPageStay;
      });
      pages.Script("FaceIdentification", fakepages::Watch);
      pages.Script("SetNewPassword", [](LogonAppController&, void* data) {
        static_cast<LogonCredentials*>(data)->password = zandrel::StringSecured(kNewPassword);
        return zandrel::kPageOK;
      });
      controller.VistaLogon();

      EXPECT_EQ(controller.wizardStarts, std::vector<std::int32_t>{1});
      EXPECT_TRUE(controller.IsStopRequested());
      EXPECT_TRUE(pages.Messages().empty());
      EXPECT_EQ(pages.LivePages(), 0);
      users = provider.users;
      newPassword = provider.newPassword;
      events = pages.Events();
    }
    EXPECT_EQ(watch.ReleasedCopies(), 0u);
  }
  EXPECT_EQ(users, std::vector<std::wstring>{L"ann"});
  EXPECT_EQ(newPassword, std::vector<bool>{true});
  EXPECT_EQ(events, (std::vector<std::string>{
                        "create VistaLogon", "run VistaLogon", "create FaceIdentification",
                        "run FaceIdentification", "ResetCameraList", "AddCameraNames 1",
                        "EnableCameraList", "StartCaptureTimer", "DisableOK", "SetPicture",
                        "SetPicture", "destroy FaceIdentification", "create SetNewPassword",
                        "run SetNewPassword", "destroy SetNewPassword", "destroy VistaLogon"}));
  EXPECT_EQ(Query("password S-1-5-21-7-7-7-1001"), "correct-horse-battery-staple");
  EXPECT_EQ(Query("acquired"), "0");
}

}  // namespace
