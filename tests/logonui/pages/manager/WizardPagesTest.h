// The fixture of the wizard pages' tests: the page tests' clock, screen and
// styles with a controller whose factory hands out the real pages, and the
// questions a test asks of a running page's controls.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "controller/ServicePictures.h"
#include "fakepages/MockEngine.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/resources/RegisteredResources.h"
#include "logonui/support/CatalogueAppController.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "logonui/support/SamplePageData.h"

namespace logonuitest {

inline constexpr Language kBothLanguages[] = {Language::kEnglish, Language::kGerman};
inline constexpr int kMainTextId = 1003;
inline constexpr int kQuitButton = 8;

// The controls the tests press and read: the operation page's options,
inline constexpr int kLogonOption = 1050;
inline constexpr int kNewProfileOption = 1004;
inline constexpr int kManageOption = 1005;
inline constexpr int kSettingsOption = 1008;
// the account drop-down and password edit of the manager's logon and
// account pages, with the logon page's radio buttons,
inline constexpr int kAccountList = 1007;
inline constexpr int kPasswordEdit = 1008;
inline constexpr int kByPassword = 1022;
inline constexpr int kByFace = 1023;
// the face list with its buttons,
inline constexpr int kFaceList = 1021;
inline constexpr int kDeleteButton = 9;
inline constexpr int kRegisterButton = 10;
// and the liveness level buttons, level 0 to 6.
inline constexpr int kLevelButtons[] = {1054, 1056, 1061, 1058, 1062, 1059, 1060};

// The catalogue controller with an engine double, which the logon page
// asks whether an account has a face profile.
class EngineDoubleController : public CatalogueAppController {
 public:
  zandrel::WinLogonEngine* GetEngine() override { return &engine; }
  ::testing::NiceMock<fakepages::MockEngine> engine;
};

class WizardPagesTest : public PageTest {
 protected:
  EngineDoubleController catalogue_;
};

// Sets LivenessDetectionLevels to `levels`, or removes it.
void SetLivenessLevels(fakepages::MapSettingsProfiler& profiler,
                       const std::optional<std::wstring>& levels);
bool ControlEnabled(HWND page, int id);
bool ControlChecked(HWND page, int id);
// Whether the page was made from the thread's resource template `number`.
bool MadeFrom(HWND page, WORD number);
// Moves the focused list or drop-down to its next item, as the arrow key
// does, which notifies the page of the new selection.
void SelectNextItem(HWND page, int id);
// Writes the screen as "<name>_en" or "<name>_de".
void SavePageScreenshot(const std::string& name, Language language);

}  // namespace logonuitest
