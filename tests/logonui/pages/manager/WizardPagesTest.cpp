/*
 * Helpers that prepare a setting before a page runs, query or drive the controls of a running
 * page, and save the screen under a name for each language.
 */
#include "logonui/pages/manager/WizardPagesTest.h"

#include "platform/WinUser.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/settings/SettingsMap.h"

namespace logonuitest {

void SetLivenessLevels(fakepages::MapSettingsProfiler& profiler,
                       const std::optional<std::wstring>& levels) {
  const std::wstring key = zandrel::SettingPath(profiler.GetRegistryRoot(),
                                                zandrel::texts::kSettingLivenessDetectionLevels);
  if (levels) {
    profiler.settings[key] = *levels;
  } else {
    // Erasing the key makes the setting absent, which differs from storing an empty text.
    profiler.settings.erase(key);
  }
}

bool ControlEnabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

// A box in the indeterminate state counts as not checked.
bool ControlChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

bool MadeFrom(HWND page, WORD number) {
  return page != nullptr && platform::TemplateOfDialog(page) == ResourceDialog(number);
}

void SelectNextItem(HWND page, int id) {
  // The key press names no window, so the control needs the focus first.
  SetFocus(GetDlgItem(page, id));
  platform::ui::Press(VK_DOWN);
}

void SavePageScreenshot(const std::string& name, Language language) {
  platform::ui::SaveScreenshot("logonui",
                               name + (language == Language::kEnglish ? "_en" : "_de"));
}

}  // namespace logonuitest
