// The logon tile on the virtual clock: the service's mode poll, the keys,
// the repaint watchdog, the buttons under the mouse, the wizard it runs
// (directly or over the dimmed background) and the failures it logs and
// survives. Every tile and background shown is written as PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "logonui/BitmapPixels.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/support/TileController.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "controls/shadow/ShadowImage.h"
#include "messages/ResourceStrings.h"
#include "platform/Clock.h"
#include "platform/WinUserLayered.h"
#include "support/AccountDatabaseFile.h"
#include "support/LogRecordCapture.h"
#include "style/GlobalStyleProvider.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using platform::ui::PumpFor;
using std::chrono::milliseconds;
using ::testing::Return;

// A click on this button leaves 1 in the controller's wizardStarts, a click on the manager button
// 2.
constexpr int kFaceButton = 1026;
constexpr int kManagerButton = 1029;

// The opacity of a layered window, from 0 to 255. It stays 0 when the attributes can't be read, so
// a failed call doesn't pass for the 200 or 255 the tests expect.
BYTE AlphaOf(HWND window) {
  BYTE alpha = 0;
  GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
  return alpha;
}

// A control that doesn't exist also reads as disabled, because GetDlgItem then gives null.
bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

// Where the tile was moved, with the tick count of each move, seen through
// a procedure put in front of the tile's own.
class MoveRecorder {
 public:
  struct Move {
    POINT at;
    DWORD tick;
  };

  explicit MoveRecorder(HWND tile) : tile_(tile) {
    // Set before the procedure is swapped, since Procedure reaches its recorder only through this
    // pointer.
    recorder = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tile, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  }
  ~MoveRecorder() {
    // The tile's own procedure goes back first; only then may the pointer be cleared, because
    // Procedure dereferences it without a check.
    SetWindowLongPtrW(tile_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    recorder = nullptr;
  }
  // A copy's destructor would put the procedure back and clear the shared pointer while the first
  // recorder is still in use.
  MoveRecorder(const MoveRecorder&) = delete;
  MoveRecorder& operator=(const MoveRecorder&) = delete;

  const std::vector<Move>& Moves() const { return moves_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGED) {
      const auto* placed = reinterpret_cast<const WINDOWPOS*>(lParam);
      // The message also reports changes of size, order and visibility; without SWP_NOMOVE the
      // position took part in the change, and only those are recorded.
      if ((placed->flags & SWP_NOMOVE) == 0) {
        recorder->moves_.push_back({{placed->x, placed->y}, GetTickCount()});
      }
    }
    // Every message goes on to the tile's own procedure, so recording doesn't change how the tile
    // behaves.
    return CallWindowProcW(recorder->previous_, window, message, wParam, lParam);
  }

  // A window procedure gets no object of its own, so the current recorder is kept here. Only one
  // may exist at a time.
  static inline MoveRecorder* recorder = nullptr;
  HWND tile_;
  WNDPROC previous_ = nullptr;
  std::vector<Move> moves_;
};

// The page tests' clock, screen and styles, the module's English texts,
// and a tile made by the catalogue factory and run with a script.
class TilePageTest : public PageTest {
 protected:
  // The ordinary user of the process's token is a local account.
  TilePageTest() {
    testsupport::SeedAccounts(root_.Path(), "user:GLIMRA-PC:ann:S-1-5-21-1-2-3-1001:Users:Ann\n");
  }

  // The scenario ends the tile through the page operation it is handed.
  std::int32_t RunTile(TileController& controller,
                       std::function<void(zandrel::LogonUI_VistaLogon&)> scenario) {
    std::int32_t cell = 0;
    const auto tile =
        controller.HoldPage(controller.GetLogonUIProvider()->CreateVistaLogon(&cell, &controller));
    // One step: its waits pump the modal loop, which must find no further
    // step to run meanwhile.
    const ModalScript script({[&] { scenario(*tile); }});
    // Returns once the scenario has ended the tile, so checks placed after RunTile see the whole
    // run.
    return tile->RunModal();
  }

  const PageResources english_{Language::kEnglish};
};

// In unlock mode a polled mode of 3 or 2 starts the wizard with that same number, while mode 1
// starts none. Outside unlock mode the engine must not be asked at all. The wizard has to find the
// tile hidden, and the tile must show again afterwards.
TEST_F(TilePageTest, TheServicesModeStartsTheWizardOnlyInUnlockMode) {
  const struct {
    std::int32_t unlockMode;
    std::int32_t appMode;
    std::vector<std::int32_t> wizard;
  } cases[] = {
      {1, 3, {3}}, {1, 2, {2}}, {1, 1, {}}, {0, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlock " << c.unlockMode << " mode " << c.appMode);
    TileController controller;
    controller.SetUnlockMode(c.unlockMode);
    if (c.unlockMode == 1) {
      // The mode is reported once and then 0, so later polls give no reason for another wizard.
      EXPECT_CALL(controller.engine, GetAppMode()).WillOnce(Return(c.appMode)).WillRepeatedly(
          Return(0));
    } else {
      EXPECT_CALL(controller.engine, GetAppMode()).Times(0);
    }
    // A started wizard must be matched by exactly one reset of the service's mode; without a
    // wizard the mode is left alone.
    EXPECT_CALL(controller.engine, SetAppMode(0)).Times(c.wizard.empty() ? 0 : 1);
    bool tileHidden = false;
    controller.wizard = [&](std::int32_t) { tileHidden = !IsWindowVisible(NewestPage()); };
    RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
      // Longer than one 500 ms timer tick, so at least one poll can happen.
      PumpFor(milliseconds(600));
      EXPECT_TRUE(IsWindowVisible(NewestPage()));
      tilePage.Close();
    });
    EXPECT_EQ(controller.wizardStarts, c.wizard);
    // Without a wizard the callback never runs and the flag keeps its false.
    EXPECT_EQ(tileHidden, !c.wizard.empty());
  }
}

// The tile loop over the real tile: Enter ends the tile with 3, after which
// the loop shows a new one; Escape ends it with 2, and the loop with it.
TEST_F(TilePageTest, EnterAndEscapeEndTheTileThroughTheTileLoop) {
  TileController controller;
  int tiles = 0;
  // One step for each tile: the second can only run once the loop has shown a new tile after
  // Enter.
  const ModalScript script({[&] {
                              ++tiles;
                              platform::ui::Press(VK_RETURN);
                            },
                            [&] {
                              ++tiles;
                              platform::ui::Press(VK_ESCAPE);
                            }});
  controller.VistaLogon();
  EXPECT_EQ(tiles, 2);
  const std::vector<std::string> expected{"create VistaLogon", "destroy VistaLogon",
                                          "create VistaLogon", "destroy VistaLogon"};
  EXPECT_EQ(static_cast<RecordingPageFactory&>(*controller.GetLogonUIProvider()).Events(),
            expected);
}

// The steady cases pump five seconds and expect no move at all. The stalled ones jump the clock by
// two seconds in between and expect one move away and one back. Both run again with the tick count
// close to its wrap.
TEST_F(TilePageTest, OnlyAStalledTimerForcesARepaintWithAOnePixelMove) {
  // Ticks 3 s before the 32-bit tick count wraps, so that the steady run
  // and the stall both cross the wrap.
  const std::int64_t beforeWrap = 0x1'0000'0000LL - 3000 - GetTickCount();
  const struct {
    const char* name;
    std::int64_t tickOffset;
    bool stall;
  } cases[] = {
      {"steady", 0, false},
      {"stall", 0, true},
      {"steady across the wrap", beforeWrap, false},
      {"stall across the wrap", beforeWrap, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetTickOffset(c.tickOffset);
    TileController controller;
    RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
      const HWND tile = NewestPage();
      const MoveRecorder recorder(tile);
      PumpFor(milliseconds(1000));
      // Computed before the jump, as the tick at which the stall will be over.
      const DWORD stallEnd = GetTickCount() + (c.stall ? 2000 : 0);
      // The clock jumps in one go instead of being pumped, so the timer misses its ticks.
      if (c.stall) platform::ui::AdvanceClock(milliseconds(2000));
      PumpFor(milliseconds(4000));
      if (!c.stall) {
        EXPECT_TRUE(recorder.Moves().empty());
      } else {
        // The first move goes one pixel right and down, from 20, 20 to 21, 21, and the second goes
        // back, so the tile ends where it began.
        ASSERT_EQ(recorder.Moves().size(), 2u);
        EXPECT_EQ(recorder.Moves()[0].at.x, 21);
        EXPECT_EQ(recorder.Moves()[0].at.y, 21);
        EXPECT_EQ(recorder.Moves()[1].at.x, 20);
        EXPECT_EQ(recorder.Moves()[1].at.y, 20);
        // The stalled tick and five more at 500 ms.
        const DWORD after = recorder.Moves()[0].tick - stallEnd;
        // Unsigned subtraction stays right across the wrap: from 4294967000 to 1704 it gives 2000.
        // A first tick right after the stall and five more at 500 ms come to 2500, inside the
        // bounds.
        EXPECT_GE(after, 2000u);
        EXPECT_LE(after, 2600u);
      }
      tilePage.Close();
    });
  }
  // The last case leaves its offset set, so it is put back here and doesn't carry over.
  platform::SetTickOffset(0);
}

// At rest the tile has opacity 200 and hides both buttons; under the mouse it has 255 and shows
// them. The face button's text depends on the unlock mode alone, and an account that isn't
// enrolled sees the button disabled, not hidden.
TEST_F(TilePageTest, TheButtonsShowOnlyUnderTheMouse) {
  const struct {
    const char* screen;
    std::int32_t unlockMode;
    bool enrolled;
    unsigned faceText;
  } cases[] = {
      {"logon", 0, true, 161},
      {"unlock", 1, true, 162},
      {"unlock_not_enrolled", 1, false, 162},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    TileController controller;
    controller.SetUnlockMode(c.unlockMode);
    ON_CALL(controller.engine, IsEnrolled(testing::_)).WillByDefault(Return(c.enrolled));
    RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
      const HWND tile = NewestPage();
      RECT placed{};
      GetWindowRect(tile, &placed);
      EXPECT_EQ(placed.left, 20);
      EXPECT_EQ(placed.top, 20);
      EXPECT_NE(GetWindowLongPtrW(tile, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
      EXPECT_EQ(ControlText(tile, kFaceButton), zandrel::LoadResourceString(c.faceText));
      EXPECT_EQ(AlphaOf(tile), 200);
      EXPECT_FALSE(ControlVisible(tile, kFaceButton));
      EXPECT_FALSE(ControlVisible(tile, kManagerButton));
      platform::ui::SaveScreenshot("logonui", std::string("tile_rest_") + c.screen);

      // Hover takes a point relative to the tile, not to the screen.
      platform::ui::Hover(tile, {10, 10});
      PumpFor(milliseconds(50));
      EXPECT_EQ(AlphaOf(tile), 255);
      EXPECT_TRUE(ControlVisible(tile, kFaceButton));
      EXPECT_TRUE(ControlVisible(tile, kManagerButton));
      EXPECT_EQ(Enabled(tile, kFaceButton), c.enrolled);
      EXPECT_TRUE(Enabled(tile, kManagerButton));
      platform::ui::SaveScreenshot("logonui", std::string("tile_hover_") + c.screen);

      // Straight out of the tile: the leave ends the hover at once.
      platform::ui::Hover(tile, {500, 500});
      // Far shorter than the 500 ms timer, so this checks the leave itself and not the timer's
      // later look.
      PumpFor(milliseconds(50));
      EXPECT_EQ(AlphaOf(tile), 200);
      platform::ui::Hover(tile, {10, 10});
      PumpFor(milliseconds(50));
      EXPECT_EQ(AlphaOf(tile), 255);

      // Onto a button: still over the tile.
      RECT button{};
      GetWindowRect(GetDlgItem(tile, kManagerButton), &button);
      // Turns the button's screen position into one within the tile: a button at 60, 80 on a tile
      // at 20, 20 gives the point 45, 65.
      platform::ui::Hover(tile, {button.left - placed.left + 5, button.top - placed.top + 5});
      PumpFor(milliseconds(50));
      EXPECT_EQ(AlphaOf(tile), 255);

      // Out of the button the tile hears of no leave: its timer notices.
      platform::ui::Hover(tile, {500, 500});
      // Long enough for a timer tick, which has to end the hover here.
      PumpFor(milliseconds(600));
      EXPECT_EQ(AlphaOf(tile), 200);
      EXPECT_FALSE(ControlVisible(tile, kManagerButton));
      // At rest the button is disabled as well as hidden.
      EXPECT_FALSE(Enabled(tile, kManagerButton));
      tilePage.Close();
    });
  }
}

// The shadow window's place and size follow from the parameters of the
// style applied last, and the rest style's glow shows left of the tile.
TEST_F(TilePageTest, TheShadowFollowsTheStyleOfTheHover) {
  TileController controller;
  RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
    const HWND tile = NewestPage();
    const HWND shadow = platform::ui::FindByClass(L"ZandrelShadowHelperWindow");
    ASSERT_NE(shadow, nullptr);
    // Reads both windows anew on each call, so it checks the shadow as it stands after the latest
    // change of style.
    const auto expectShadowOf = [&](const zandrel::DialogStyle& style, bool glowLeft) {
      const zandrel::ShadowParameters& parameters = style->shadow;
      RECT dialog{};
      RECT placed{};
      GetWindowRect(tile, &dialog);
      GetWindowRect(shadow, &placed);
      const int width = dialog.right - dialog.left;
      const int height = dialog.bottom - dialog.top;
      // The shadow extends past the tile by its size and is then shifted: with the tile at 20, a
      // size of 10 and an offset of 2 it starts at 12.
      EXPECT_EQ(placed.left, dialog.left - parameters.size + parameters.xOffset);
      EXPECT_EQ(placed.top, dialog.top - parameters.size + parameters.yOffset);
      EXPECT_EQ(placed.right - placed.left, zandrel::ShadowImage::ImageWidth(width, parameters));
      EXPECT_EQ(placed.bottom - placed.top, zandrel::ShadowImage::ImageHeight(height, parameters));
      HBITMAP screen = platform::ui::ComposeScreen();
      ASSERT_NE(screen, nullptr);
      // A point away from the tile serves as the desktop's colour to compare with.
      const COLORREF desktop = BitmapPixel(screen, 600, 600);
      // Three pixels left of the tile, at half its height, the colour differs from the desktop
      // only where the glow reaches.
      EXPECT_EQ(BitmapPixel(screen, dialog.left - 3, dialog.top + height / 2) != desktop,
                glowLeft);
      DeleteObject(screen);
    };
    const zandrel::DialogStyle rest = zandrel::GlobalStyleProvider().GetTileStyle(tile);
    const zandrel::DialogStyle hover = zandrel::GlobalStyleProvider().GetTileHoverStyle(tile);
    // With equal sizes the checks below could not tell well which of the two styles was applied.
    ASSERT_NE(rest->shadow.size, hover->shadow.size);
    expectShadowOf(rest, true);
    platform::ui::Hover(tile, {10, 10});
    PumpFor(milliseconds(50));
    expectShadowOf(hover, false);
    platform::ui::Hover(tile, {500, 500});
    PumpFor(milliseconds(50));
    expectShadowOf(rest, true);
    tilePage.Close();
  });
}

TEST_F(TilePageTest, InAUsersProcessTheWizardRunsWhileTheTileIsHidden) {
  TileController controller;
  bool tileHidden = false;
  bool backgroundShown = false;
  controller.wizard = [&](std::int32_t) {
    tileHidden = !IsWindowVisible(NewestPage());
    // A background would be the newest page and visible, so it would fail both this check and the
    // one for the hidden tile.
    backgroundShown = NewestPage() != nullptr && IsWindowVisible(NewestPage());
  };
  RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
    const HWND tile = NewestPage();
    platform::ui::Hover(tile, {10, 10});
    PumpFor(milliseconds(50));
    ClickControl(tile, kManagerButton);
    PumpFor(milliseconds(100));
    EXPECT_TRUE(IsWindowVisible(tile));
    tilePage.Close();
  });
  EXPECT_EQ(controller.wizardStarts, std::vector<std::int32_t>{2});
  EXPECT_TRUE(tileHidden);
  EXPECT_FALSE(backgroundShown);
}

// The wizard callback inspects the background while it is up, and the ticks taken at the click and
// at the wizard's start give the delay between them.
TEST_F(TilePageTest, AsSystemTheWizardStartsOverTheDimmedBackground300MsAfterIt) {
  TileController controller(kSystemToken);
  DWORD clicked = 0;
  DWORD started = 0;
  controller.wizard = [&](std::int32_t) {
    // Taken before the checks and the screenshot, so that they can't add to the measured delay.
    started = GetTickCount();
    const HWND background = NewestPage();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(IsWindowVisible(background));
    RECT placed{};
    GetWindowRect(background, &placed);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, 1024);
    EXPECT_EQ(placed.bottom, 768);
    // The window itself is plain black; the partial opacity is what lets the screen show through
    // dimmed.
    EXPECT_EQ(AlphaOf(background), 150);
    EXPECT_EQ(platform::ui::PixelOf(background, {500, 400}), RGB(0, 0, 0));
    platform::ui::SaveScreenshot("logonui", "tile_background");
  };
  RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
    const HWND tile = NewestPage();
    platform::ui::Hover(tile, {10, 10});
    PumpFor(milliseconds(50));
    clicked = GetTickCount();
    ClickControl(tile, kFaceButton);
    // Covers the 300 ms delay and leaves time for the background to go away again.
    PumpFor(milliseconds(1000));
    EXPECT_TRUE(IsWindowVisible(tile));
    EXPECT_EQ(NewestPage(), tile) << "the background is gone";
    tilePage.Close();
  });
  EXPECT_EQ(controller.wizardStarts, std::vector<std::int32_t>{1});
  // The upper bound leaves under 100 ms of slack, so a delay of 320 passes and one of 400 fails.
  EXPECT_GE(started - clicked, 300u);
  EXPECT_LT(started - clicked, 400u);
}

TEST_F(TilePageTest, AModePollDuringTheWizardOpensNoSecondWizard) {
  TileController controller;
  // The mode is polled only in unlock mode, so without this the test would prove nothing.
  controller.SetUnlockMode(1);
  std::int32_t appMode = 0;
  // Captured by reference, so each poll sees the value the wizard callback has set by then.
  ON_CALL(controller.engine, GetAppMode()).WillByDefault([&] { return appMode; });
  // The service asks for the manager while the user's wizard runs, over
  // several of the tile's ticks.
  controller.wizard = [&](std::int32_t) {
    if (controller.wizardStarts.size() > 1) return;  // a second wizard ends at once
    appMode = 2;
    // Pumping inside the callback keeps the tile's timer running while the wizard is open, for
    // about four ticks.
    PumpFor(milliseconds(2000));
    // Back to 0 before the wizard ends, so that a later poll has no reason to start another.
    appMode = 0;
  };
  RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
    const HWND tile = NewestPage();
    platform::ui::Hover(tile, {10, 10});
    PumpFor(milliseconds(50));
    ClickControl(tile, kFaceButton);
    PumpFor(milliseconds(100));
    tilePage.Close();
  });
  EXPECT_EQ(controller.wizardStarts, std::vector<std::int32_t>{1});
}

// Each case makes one engine call throw and expects a matching log record, a tile still visible
// afterwards, and no throw sites left over for the thread.
TEST_F(TilePageTest, FailedChecksAreLoggedAndTheTileGoesOn) {
  const struct {
    const char* name;
    bool enrolmentFails;
    bool pollThrowsStandard;
    const char* record;
  } cases[] = {
      {"enrolment check", true, false,
       "[CLogonUIMFC_VistaLogon::OnInitDialog]: EXCEPTION CATCHED: "},
      {"mode poll, standard exception", false, true,
       "[CLogonUIMFC_VistaLogon::OnTimer]: EXCEPTION CATCHED: "},
      {"mode poll, other exception", false, false,
       "[CLogonUIMFC_VistaLogon::OnTimer]: Windows exception occuered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::LogRecordCapture log(root_.Path() + "/records.log");
    TileController controller;
    controller.SetUnlockMode(1);
    if (c.enrolmentFails) {
      ON_CALL(controller.engine, IsEnrolled(testing::_))
          .WillByDefault([]() -> bool { throw std::runtime_error("service gone"); });
      // A failed check at start switches the mode poll off.
      EXPECT_CALL(controller.engine, GetAppMode()).Times(0);
    } else if (c.pollThrowsStandard) {
      ON_CALL(controller.engine, GetAppMode())
          .WillByDefault([]() -> std::int32_t { throw std::runtime_error("service gone"); });
    } else {
      // An int is no std::exception, so it has to be caught apart from the standard ones and gets
      // a different record.
      ON_CALL(controller.engine, GetAppMode()).WillByDefault([]() -> std::int32_t { throw 5; });
    }
    bool alive = false;
    RunTile(controller, [&](zandrel::LogonUI_VistaLogon& tilePage) {
      // Enough for two timer ticks, so the tile has to live on after a first failed poll.
      PumpFor(milliseconds(1100));
      alive = IsWindowVisible(NewestPage()) != FALSE;
      tilePage.Close();
    });
    EXPECT_TRUE(alive);
    bool found = false;
    for (const std::string& record : log.Records()) {
      // The expected text may stand anywhere within a record, and one match among them is enough.
      found = found || record.find(c.record) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.record;
    EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  }
}

}  // namespace
}  // namespace logonuitest
