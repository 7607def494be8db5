// The liveness settings page: four or seven level buttons by the levels
// setting, the controller's level checked, and the checked level written
// back however the page ends, a level the row cannot show kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/CStateButtonEx.h"
#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_FaceSettingsBasic.h"
#include "platform/mfc/Wnd.h"
#include "ui/UiDriver.h"
#include "unmanaged/text/TextConversions.h"

namespace logonuitest {
namespace {

// Sets the levels setting in the controller's profiler, then runs the settings page over a
// FaceSettingsBasic value owned by the test. The setting has to be in place before the page is
// made, as it decides which row of buttons appears. Script steps inspect or click the buttons, and
// the value is read again after the page has ended.
class FaceSettingsPageTest : public WizardPagesTest {
 protected:
  void SetLevels(std::optional<std::wstring> levels) {
    SetLivenessLevels(catalogue_.profiler, levels);
  }
};

// The level buttons the page made, and how many of them it styled.
struct LevelButtons {
  int made = 0;
  int styled = 0;
};

// Tries every id of the long row; GetDlgItem gives null for those the short template lacks.
// FromHandlePermanent finds only windows attached to a lasting object, so a plain button counts as
// made but not as styled.
LevelButtons CountLevelButtons(HWND page) {
  LevelButtons count;
  for (const int id : kLevelButtons) {
    const HWND button = GetDlgItem(page, id);
    if (button == nullptr) continue;
    ++count.made;
    if (dynamic_cast<zandrel::CStateButtonEx*>(CWnd::FromHandlePermanent(button)) != nullptr) {
      ++count.styled;
    }
  }
  return count;
}

TEST_F(FaceSettingsPageTest, TheLevelsSettingChoosesTheTemplateAndTheStyledButtons) {
  struct Case {
    std::optional<std::wstring> levels;
    WORD dialog;
    int buttons;
  };
  // A negative setting read as unsigned is large: the long row, all of it
  // styled. Text without leading digits reads as 0; an overflowing number
  // saturates.
  const Case cases[] = {
      {L"3", 249, 4},  {std::nullopt, 249, 4}, {L"6", 219, 7},
      {L"-1", 219, 7}, {L"abc", 249, 4},       {L"99999999999", 219, 7},
  };
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    // An absent setting is expected to give the same short row as "3".
    SCOPED_TRACE(zandrel::ToNarrow(c.levels.value_or(L"absent")));
    SetLevels(c.levels);
    zandrel::FaceSettingsBasic level{0};
    ModalScript script({[&] {
      const HWND page = NewestPage();
      EXPECT_TRUE(MadeFrom(page, c.dialog));
      const LevelButtons count = CountLevelButtons(page);
      EXPECT_EQ(count.made, c.buttons);
      EXPECT_EQ(count.styled, c.buttons);
      ClickControl(page, IDOK);
    }});
    zandrel::CLogonUIMFC_FaceSettingsBasic page(&level, &catalogue_);
    EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
  }
}

TEST_F(FaceSettingsPageTest, TheCheckedLevelIsWrittenBackAndALevelTheRowCannotShowIsKept) {
  struct Case {
    const wchar_t* levels;
    std::int32_t stored;
    int checkedAtStart;  // -1: none
    int click;           // 0: no click
    int leaveWith;
    std::int32_t written;
  };
  // The button ids do not follow the levels: 1056 is level 1, 1061 level 2 and 1062 level 4. In
  // the third row the page opens with 1056 checked for the stored 1, the click on 1061 chooses 2,
  // and leaving through button 8 still writes 2. In the first two rows a stored 5 has no button
  // among the four, so nothing is checked and 5 survives.
  const Case cases[] = {
      {L"3", 5, -1, 0, IDOK, 5},      {L"3", 5, -1, 0, 8, 5},         {L"3", 1, 1056, 1061, 8, 2},
      {L"3", 2, 1061, 1054, IDOK, 0}, {L"6", 5, 1059, 1060, IDOK, 6}, {L"-1", 0, 1054, 1062, 8, 4},
  };
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " leave " + std::to_string(c.leaveWith));
    SetLevels(c.levels);
    zandrel::FaceSettingsBasic level{c.stored};
    ModalScript script({
        [&] {
          const HWND page = NewestPage();
          for (const int id : kLevelButtons) {
            // Checks all seven ids, so a second checked button would fail too. With -1 no id
            // matches and each must be unchecked.
            EXPECT_EQ(ControlChecked(page, id), id == c.checkedAtStart) << id;
          }
          if (c.click != 0) ClickControl(page, c.click);
        },
        [&] { ClickControl(NewestPage(), c.leaveWith); },
    });
    zandrel::CLogonUIMFC_FaceSettingsBasic page(&level, &catalogue_);
    // The way out changes only the result; the level is expected back after either button.
    EXPECT_EQ(page.RunModal(), c.leaveWith == IDOK ? zandrel::kPageOK : zandrel::kPageExit);
    EXPECT_EQ(level.value, c.written);
  }
}

TEST_F(FaceSettingsPageTest, BothRowsInBothLanguages) {
  for (const Language language : kBothLanguages) {
    const PageResources resources(language);
    for (const wchar_t* levels : {L"3", L"6"}) {
      SCOPED_TRACE(NameOf(language));
      SetLevels(levels);
      // Level 2 has a button in both rows, so it must come back unchanged when nothing is clicked.
      zandrel::FaceSettingsBasic level{2};
      ModalScript script({[&] {
        const HWND page = NewestPage();
        EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(180));
        EXPECT_EQ(ControlText(page, kMainTextId), zandrel::LoadResourceString(181));
        SavePageScreenshot(std::string("face_settings_") + (levels[0] == L'3' ? "four" : "seven"),
                           language);
        ClickControl(page, IDOK);
      }});
      zandrel::CLogonUIMFC_FaceSettingsBasic page(&level, &catalogue_);
      page.RunModal();
      EXPECT_EQ(level.value, 2);
    }
  }
}

}  // namespace
}  // namespace logonuitest
