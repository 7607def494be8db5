// The welcome page carries its "Do not show this window" box in and out of
// its block, however the page ends.
#include <gtest/gtest.h>

#include <functional>

#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_StartUp.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

// The control id of the box, which the test both reads and clicks.
constexpr int kDoNotShowBox = 1064;

using StartUpPageTest = WizardPagesTest;

// Each case opens the page on its own block, compares the box with it, may click it, and then ends
// the page in one way. The block must hold the box's last state even when the result is kPageBack
// or kPageExit.
TEST_F(StartUpPageTest, TheBoxFollowsTheBlockInAndOutWhateverEndsThePage) {
  struct Case {
    const char* end;
    std::uint8_t doNotShow;
    bool toggle;
    // Runs as the second script step, while RunModal is still waiting, so it has to end the page.
    std::function<void(zandrel::CLogonUIMFC_StartUp&)> leave;
    std::int32_t result;
  };
  const Case cases[] = {
      {"yes", 0, true, [](auto&) { ClickControl(NewestPage(), IDOK); }, zandrel::kPageOK},
      {"no", 1, false, [](auto&) { ClickControl(NewestPage(), IDCANCEL); }, zandrel::kPageBack},
      {"no after untick", 1, true, [](auto&) { ClickControl(NewestPage(), IDCANCEL); },
       zandrel::kPageBack},
      {"escape", 0, true, [](auto&) { platform::ui::Press(VK_ESCAPE); }, zandrel::kPageBack},
      {"close", 1, true, [](auto& page) { page.Close(); }, zandrel::kPageExit},
  };
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    zandrel::StartUpData data{c.doNotShow};
    zandrel::CLogonUIMFC_StartUp page(&data, &catalogue_);
    // The box is read before the click, so the first step checks what came in from the block and
    // the last check what went out.
    ModalScript script({
        [&] {
          EXPECT_EQ(ControlChecked(NewestPage(), kDoNotShowBox), c.doNotShow != 0);
          if (c.toggle) ClickControl(NewestPage(), kDoNotShowBox);
        },
        [&] { c.leave(page); },
    });
    EXPECT_EQ(page.RunModal(), c.result);
    // A click flips the flag: 0 becomes 1 - 0 = 1, and 1 becomes 0.
    EXPECT_EQ(data.doNotShowAgain, c.toggle ? 1 - c.doNotShow : c.doNotShow);
  }
}

TEST_F(StartUpPageTest, ThePageShowsTheWelcomeInBothLanguages) {
  for (const Language language : kBothLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    zandrel::StartUpData data{1};
    ModalScript script({[&] {
      const HWND page = NewestPage();
      EXPECT_TRUE(MadeFrom(page, 229));
      EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(210));
      EXPECT_EQ(ControlText(page, kMainTextId), zandrel::LoadResourceString(211));
      // Id 8 is kQuitButton, which must stay hidden on this page.
      EXPECT_FALSE(ControlVisible(page, 8));
      SavePageScreenshot("start_up", language);
      ClickControl(page, IDOK);
    }});
    zandrel::CLogonUIMFC_StartUp page(&data, &catalogue_);
    EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
  }
}

}  // namespace
}  // namespace logonuitest
