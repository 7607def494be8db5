// Where the profile manager wizard begins and what its selection page
// offers, by start type, pass, unlock mode and the faces the service holds.
#include <algorithm>

#include "controller/app/WizardTest.h"

namespace {

using zandrel::OperationChoice;
constexpr std::int32_t H = zandrel::kOptionHidden;
constexpr std::int32_t D = zandrel::kOptionDisabled;
constexpr std::int32_t E = zandrel::kOptionEnabled;
constexpr std::int32_t S = zandrel::kOptionSelected;

constexpr char kSelection[] = "create ProfileMgr_SelectOperation";
constexpr char kEnrolled[] = "message LogonInfo_CongratulateFaceProfileEnrolled";

using ManagerWizardChoiceTest = WizardTest;

TEST_F(ManagerWizardChoiceTest, TheStartTypePassAndFacesDecideTheOffer) {
  const struct {
    std::int32_t startType;
    bool firstPass;
    bool unlock;
    bool empty;
    // Whether the locked account, ann, has a face; the faces are bob's
    // otherwise.
    bool enrolled;
    // The first page or message of the pass.
    const char* opens;
    // What the selection page offered, when it opened.
    OperationChoice offered;
  } cases[] = {
      {1, true, false, false, false, "create FaceIdentification", {}},
      {1, true, true, false, true, "create FaceIdentification", {}},
      {1, true, false, true, false, "message LogonInfo_NoFaceProfilesRegisteredForLogon", {}},
      {4, true, false, false, false, "create ProfileMgr_Logon", {}},
      {4, true, true, true, false, "create ProfileMgr_Logon", {}},
      {2, true, false, false, false, kSelection, {E, S, E, E}},
      {2, true, false, true, false, kSelection, {D, S, D, E}},
      {2, true, true, false, true, kSelection, {E, S, E, E}},
      // Faces of other accounts only: nobody here can log on by face.
      {2, true, true, false, false, kSelection, {D, S, E, E}},
      {2, true, true, true, false, kSelection, {D, S, D, E}},
      {3, true, false, false, false, kSelection, {E, S, E, E}},
      {3, true, false, true, false, kSelection, {D, S, D, E}},
      {3, true, true, false, true, kSelection, {E, S, E, E}},
      // The locked account has no face: straight to its new profile.
      {3, true, true, false, false, "create ProfileMgr_SelectAccount", {}},
      {3, true, true, true, false, "create ProfileMgr_SelectAccount", {}},
      // After a face was enrolled from the wizard the logon is proposed,
      // where anybody can log on; otherwise nothing is preselected.
      {2, false, false, false, false, kSelection, {S, E, E, E}},
      {2, false, false, true, false, kSelection, {D, E, D, E}},
      {2, false, true, false, true, kSelection, {S, E, E, E}},
      {2, false, true, false, false, kSelection, {D, E, E, E}},
      {2, false, true, true, false, kSelection, {D, E, D, E}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << each.startType << " first " << each.firstPass
                                      << " unlock " << each.unlock << " empty " << each.empty
                                      << " enrolled " << each.enrolled);
    const std::vector<std::wstring> faces =
        each.empty ? std::vector<std::wstring>{}
                   : std::vector<std::wstring>{each.enrolled ? kAnnSid : kBobSid};
    WizardController wizard;
    if (each.unlock) LockForAnn(wizard);
    auto& pages = wizard.Pages();
    offered_.clear();
    if (each.firstPass) {
      SetFaces(faces);
    } else {
      // A first pass that enrols a face for ann; the faces of the row are
      // in place when the wizard congratulates.
      SetFaces({kAnnSid});
      pages.Script("ProfileMgr_SelectOperation", Offer(-1, zandrel::kPageOK));
      pages.Script("ProfileMgr_SelectAccount",
                   Prove<zandrel::ProfileMgrSelectAccountData>(kAnnIndex, L"pw-ann"));
      ScriptEnrolment(pages);
      pages.Script("Message", [&](zandrel::LogonAppController&, void*) {
        SetFaces(faces);
        return zandrel::kPageOK;
      });
    }
    pages.Script("ProfileMgr_SelectOperation", Offer(-1, zandrel::kPageExit));

    wizard.ManagerWizardLoop(each.startType);

    const std::vector<std::string>& events = pages.Events();
    auto pass = events.begin();
    if (!each.firstPass) {
      pass = std::find(events.begin(), events.end(), kEnrolled);
      ASSERT_NE(pass, events.end());
      ++pass;
    }
    const auto opened = std::find_if(pass, events.end(), [](const std::string& event) {
      return event.starts_with("create ") || event.starts_with("message ");
    });
    ASSERT_NE(opened, events.end());
    EXPECT_EQ(*opened, each.opens);
    if (*opened == kSelection) {
      ASSERT_EQ(offered_.size(), each.firstPass ? 1u : 2u);
      EXPECT_EQ(offered_.back(), each.offered);
    }
    EXPECT_EQ(pages.LivePages(), 0);
  }
}

}  // namespace
