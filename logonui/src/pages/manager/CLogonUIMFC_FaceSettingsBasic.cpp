/*
 * Shows a level as a row of four or seven buttons and stores the checked one back into the
 * settings block. The length of the row is decided once, in the public constructor, and kept in a
 * flag, so that the template, the button setup and the write-back agree even if the setting
 * changes while the page is open. A button's position in the ID table is the level it stands for,
 * both when the page loads and when it is left.
 */
#include "pages/manager/CLogonUIMFC_FaceSettingsBasic.h"

#include "controller/LogonAppController.h"
#include "dialogs/PageMessages.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/ButtonChecks.h"
#include "style/GlobalStyleProvider.h"
#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace zandrel {
namespace {

constexpr UINT kFourLevelTemplate = 249;
constexpr UINT kSevenLevelTemplate = 219;
// A threshold and not a button count: a setting of 5 gives four buttons, 6 or more gives seven.
constexpr std::uint32_t kSevenLevelsFrom = 6;
// The level buttons from "Off" to "Max"; the first four make the short row.
constexpr int kLevelButtons[] = {1054, 1056, 1061, 1058, 1062, 1059, 1060};
constexpr std::size_t kFourLevels = 4;
constexpr int kLabels[] = {1068, 1066, 1067};
constexpr unsigned kSettingsText = 181;
constexpr unsigned kFaceSettingsTitle = 180;

}  // namespace

bool OffersSevenLevels(const SettingsProfiler& profiler) {
  const int levels = Exception::GetDataInt(
      SettingPath(profiler.GetRegistryRoot(), texts::kSettingLivenessDetectionLevels),
      profiler.GetSettings());
  // Read as unsigned, so that a negative setting asks for the long row, for
  // the template and for the buttons alike.
  return static_cast<std::uint32_t>(levels) >= kSevenLevelsFrom;
}

BEGIN_MESSAGE_MAP(CLogonUIMFC_FaceSettingsBasic, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogonUIMFC_FaceSettingsBasic::CLogonUIMFC_FaceSettingsBasic(FaceSettingsBasic* settings,
                                                             LogonAppController* controller)
    : CLogonUIMFC_FaceSettingsBasic(settings, controller,
                                    OffersSevenLevels(*controller->GetSettingsProfiler())) {}

// The base class needs the template before the members exist, so the answer arrives as a parameter
// and sevenLevels_ only keeps it for later.
CLogonUIMFC_FaceSettingsBasic::CLogonUIMFC_FaceSettingsBasic(FaceSettingsBasic* settings,
                                                             LogonAppController* controller,
                                                             bool sevenLevels)
    : LogonUIPage(controller, sevenLevels ? kSevenLevelTemplate : kFourLevelTemplate),
      settings_(settings),
      sevenLevels_(sevenLevels) {
  SetHelpKey("LogonHelp_FaceSettingsBasic");
}

std::size_t CLogonUIMFC_FaceSettingsBasic::LevelCount() const {
  // Bounds the loops over levels_: on the short page its last three entries are never attached to
  // a window.
  return sevenLevels_ ? std::size(kLevelButtons) : kFourLevels;
}

BOOL CLogonUIMFC_FaceSettingsBasic::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  const std::size_t count = LevelCount();
  for (std::size_t level = 0; level < count; ++level) {
    // The ends of the row have styles of their own: the last one goes to level 3 in the short row
    // and to level 6 in the long one.
    levels_[level].SetStyle(level == 0           ? styles.GetLevelFirstButtonStyle()
                            : level == count - 1 ? styles.GetLevelLastButtonStyle()
                                                 : styles.GetLevelMiddleButtonStyle());
    levels_[level].SubclassDlgItem(kLevelButtons[level], this);
  }
  for (std::size_t i = 0; i < std::size(kLabels); ++i) {
    labels_[i].SetStyle(styles.GetCenteredLabelStyle());
    labels_[i].SubclassDlgItem(kLabels[i], this);
  }
  exitButton_.SetStyle(styles.GetCommandButtonStyle());
  nextButton_.SetStyle(styles.GetCommandButtonStyle());
  helpButton_.SetStyle(styles.GetHelpButtonStyle());
  helpButton_.SubclassDlgItem(kHelpButton, this);
  mainText_.SetWindowText(LoadResourceString(kSettingsText).c_str());
  SetWindowText(LoadResourceString(kFaceSettingsTitle).c_str());
  for (std::size_t level = 0; level < count; ++level) {
    // Checks one button at most: a value of 2 checks the third, 1061, and clears the others.
    SetChecked(levels_[level], static_cast<std::int32_t>(level) == settings_->value);
  }
  return TRUE;
}

// A level the row cannot show (5 on the four-level page) checks no button;
// leaving the page without a choice then keeps it rather than switching the
// detection off.
void CLogonUIMFC_FaceSettingsBasic::OnDestroy() {
  const std::size_t count = LevelCount();
  for (std::size_t level = 0; level < count; ++level) {
    // The first checked button from the left end of the table decides, and the block is written
    // only if there is one.
    if (IsChecked(levels_[level])) {
      settings_->value = static_cast<std::int32_t>(level);
      break;
    }
  }
  Default();
}

}  // namespace zandrel
