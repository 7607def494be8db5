// A face logon from the real tile's face button to the logon provider, with
// the real identification page against the logon-service double on its thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "controller/LogonAppController.h"
#include "logonservice/FaceRecordBytes.h"
#include "logonui/support/CatalogueAppController.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "platform/Clock.h"
#include "platform/ProcessToken.h"
#include "platform/WinUser.h"
#include "servicedouble/BmpFile.h"
#include "servicedouble/LogonServiceDouble.h"
#include "style/GlobalStyleProvider.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

// An administrator's token: the double creates global objects.
constexpr char kServiceToken[] =
    "user=S-1-5-21-1-2-3-500;group=WD;group=BA;group=S-1-5-5-0-42:0xC0000007;"
    "privilege=SeCreateGlobalPrivilege";
constexpr wchar_t kAnnSid[] = L"S-1-5-21-7-7-7-1001";
constexpr int kFaceLogonButton = 1026;

// The catalogue controller with the real face-logon flow, handing the
// credentials over and ending the tile as a logon does.
class RoadController : public CatalogueAppController {
 public:
  void OnLogonCredentials(zandrel::LogonCredentials credentials) override {
    users.push_back(credentials.userName);
    RequestStop();
  }
  RecordingPageFactory& Pages() {
    return static_cast<RecordingPageFactory&>(*GetLogonUIProvider());
  }

  std::vector<std::wstring> users;
};

class FaceLogonRoadTest : public ::testing::Test {
 protected:
  FaceLogonRoadTest() {
    // Twice as fast, no more: the client's ten seconds for the service's
    // registration and answers must stay longer than a loaded machine needs
    // to serve them. At a hundred times they were a tenth of a second, and a
    // busy machine's late answer opened a "service not started" message
    // that no step of the road closes.
    platform::UseScaledClock(2);
    platform::SetScreenSize(1024, 768);
    zandrel::CreateGlobalStyleProvider();
    service_.emplace();
  }
  ~FaceLogonRoadTest() override {
    service_.reset();
    zandrel::DeleteGlobalStyleProvider();
    platform::UseRealClock();
  }

  testsupport::ScopedPlatformRoot root_;
  testsupport::ScopedEnvironment token_{platform::kTokenVariable, kServiceToken};
  PageResources english_{Language::kEnglish};
  std::optional<servicedouble::LogonServiceDouble> service_;
};

TEST_F(FaceLogonRoadTest, TheFaceButtonLogsTheRecognisedAccountOnThroughTheRealPage) {
  service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript& capture) {
    store.cameras = {L"Front"};
    store.accounts = {{kAnnSid, true, L"PC", L"ann", L"Ann Lee (ann)", L"ann-password"}};
    store.profiles = {{7, kAnnSid, {}}};
    store.identified = {7};
    capture.flag = 0;
    capture.polls = 3;
    capture.picture = servicedouble::Bmp24(64, 48, [](int x, int y) {
      return static_cast<std::uint32_t>(0x010101 * (60 + x + y));
    });
    capture.face = servicedouble::FaceBytes(60, 60);
  });
  RoadController controller;
  // The user rests the mouse on the tile, which shows its buttons, and
  // clicks "LogOn with face".
  const ModalScript script({[] { platform::ui::Hover(NewestPage(), {10, 10}); },
                            [] { ClickControl(NewestPage(), kFaceLogonButton); }});
  controller.VistaLogon();

  EXPECT_EQ(controller.users, std::vector<std::wstring>{L"ann"});
  EXPECT_TRUE(controller.Pages().Messages().empty());
  const std::vector<std::string>& events = controller.Pages().Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "destroy FaceIdentification"), events.end());
}

}  // namespace
}  // namespace logonuitest
