// The style records as the pages receive them: sized to the window they are
// asked for, movable where the process may drag pages, and naming bitmaps
// that both language variants carry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logonui/resources/RegisteredResources.h"
#include "platform/ProcessToken.h"
#include "platform/WinUser.h"
#include "platform/mfc/ModuleState.h"
#include "style/StyleProviderGlimra.h"
#include "support/ScopedEnvironment.h"

namespace logonuitest {
namespace {

using zandrel::StyleBitmap;

// A top-level window whose client area is `width` x 100.
class ClientWindow {
 public:
  // A WS_POPUP window without a border or caption has no frame, so its client area is as large as
  // the window: 300 gives a client area of 300 x 100.
  explicit ClientWindow(int width) {
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, 100, nullptr, nullptr,
                              nullptr, nullptr);
  }
  ~ClientWindow() { DestroyWindow(window_); }
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// RECT is a plain C structure without a comparison of its own. The tests wrap the result in
// EXPECT_TRUE because EXPECT_EQ compares inside googletest's namespace, where this operator would
// not be found.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// With a client width of 300 the dialog band keeps 10 pixels free on either side, from 10 to 290,
// while the hovering tile's band spans the full 0 to 300. The plain tile has an empty band.
TEST(StyleProviderTest, DialogTitleBandsFollowTheClientWidth) {
  ClientWindow window(300);
  zandrel::StyleProviderGlimra provider;
  EXPECT_TRUE(provider.GetDialogStyle(window.Get())->titleRect == (RECT{10, 0, 290, 47}));
  EXPECT_TRUE(provider.GetTileStyle(window.Get())->titleRect == (RECT{0, 0, 0, 0}));
  EXPECT_TRUE(provider.GetTileHoverStyle(window.Get())->titleRect == (RECT{0, 0, 300, 39}));
  EXPECT_EQ(provider.GetTileHoverStyle(window.Get())->movable, 0);
}

TEST(StyleProviderTest, WizardPagesMoveOnlyOnAUserDesktop) {
  struct Case {
    const char* user;
    int movable;
  };
  // The local system (S-1-5-18), local service (S-1-5-19) and local group (S-1-2-0) identities pin
  // the page. The network service (S-1-5-20) is expected to be movable, like the ordinary account
  // in the first row.
  const Case cases[] = {
      {"S-1-5-21-1-2-3-1001", 1}, {"S-1-5-18", 0}, {"S-1-5-19", 0}, {"S-1-2-0", 0},
      {"S-1-5-20", 1},
  };
  ClientWindow window(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    const std::string token = std::string("user=") + c.user;
    testsupport::ScopedEnvironment environment(platform::kTokenVariable, token.c_str());
    // A new provider for every case, because a provider keeps the first identity it has read; one
    // shared by all cases would repeat the first answer.
    zandrel::StyleProviderGlimra provider;
    EXPECT_EQ(provider.GetWizardStyle(window.Get())->movable, c.movable);
  }
}

// One provider serves all the calls, as the point is what it remembers: a failed read must leave
// nothing behind, and a successful one must stick.
TEST(StyleProviderTest, AnUnreadableTokenIsReadAgainOnTheNextCall) {
  ClientWindow window(300);
  zandrel::StyleProviderGlimra provider;
  {
    // The inner scope takes the malformed token away again before the next call reads the
    // variable.
    testsupport::ScopedEnvironment broken(platform::kTokenVariable, "user=not-a-sid");
    EXPECT_ANY_THROW(provider.GetWizardStyle(window.Get()));
  }
  testsupport::ScopedEnvironment system(platform::kTokenVariable, "user=S-1-5-18");
  EXPECT_EQ(provider.GetWizardStyle(window.Get())->movable, 0);
  // Cached: a later change of identity does not move the page.
  testsupport::ScopedEnvironment user(platform::kTokenVariable, "user=S-1-5-21-1-2-3-1001");
  // The token now names an ordinary account, which gives 1 in a new provider; the 0 shows that the
  // answer came from the earlier read.
  EXPECT_EQ(provider.GetWizardStyle(window.Get())->movable, 0);
}

// Every bitmap a record names, as pointers to the record's bitmaps.
std::vector<const StyleBitmap*> BitmapsOf(zandrel::StyleProvider& provider, HWND window,
                                          std::vector<std::shared_ptr<const void>>& keep) {
  // The pointers collected here point into the style records, so the caller must hold on to `keep`
  // for as long as it uses them.
  std::vector<const StyleBitmap*> bitmaps;
  // The three helpers differ in which images a record has: one background, four check states or
  // four button states. Each also puts its record into `keep`, without which the pointers could
  // dangle once the helper's own copy is gone.
  auto dialog = [&](zandrel::DialogStyle style) {
    bitmaps.push_back(&style->background);
    keep.push_back(style);
  };
  auto state = [&](zandrel::StateButtonStyle style) {
    for (const StyleBitmap* image : {&style->checkedImage, &style->uncheckedImage,
                                     &style->checkedDisabledImage, &style->uncheckedDisabledImage})
      bitmaps.push_back(image);
    keep.push_back(style);
  };
  auto command = [&](zandrel::CmdButtonStyle style) {
    for (const StyleBitmap* image :
         {&style->normalImage, &style->hotImage, &style->pressedImage, &style->disabledImage})
      bitmaps.push_back(image);
    keep.push_back(style);
  };
  // These five take the window because their records are sized to it; the button styles below need
  // none. A style getter added to the provider is covered by the loading test only once it is
  // listed here.
  dialog(provider.GetDialogStyle(window));
  dialog(provider.GetWizardStyle(window));
  dialog(provider.GetCaptureDialogStyle(window));
  dialog(provider.GetTileStyle(window));
  dialog(provider.GetTileHoverStyle(window));
  state(provider.GetOptionButtonStyle());
  state(provider.GetLevelFirstButtonStyle());
  state(provider.GetLevelMiddleButtonStyle());
  state(provider.GetLevelLastButtonStyle());
  state(provider.GetCheckBoxStyle());
  state(provider.GetWrapCheckBoxStyle());
  state(provider.GetTopicButtonStyle());
  command(provider.GetCommandButtonStyle());
  command(provider.GetHelpButtonStyle());
  command(provider.GetBackButtonStyle());
  command(provider.GetNextButtonStyle());
  command(provider.GetStartButtonStyle());
  command(provider.GetManageButtonStyle());
  command(provider.GetTileButtonStyle());
  return bitmaps;
}

TEST(StyleProviderTest, EveryNamedBitmapLoadsInBothLanguages) {
  ClientWindow window(300);
  for (Language language : {Language::kEnglish, Language::kGerman}) {
    SCOPED_TRACE(NameOf(language));
    RegisteredResources resources(language);
    // Bitmaps are looked up through the module's resource handle, so it is pointed at this
    // language's table before the provider is created and put back at the end of the pass.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(resources.Module());
    zandrel::StyleProviderGlimra provider;
    // Declared inside the loop, so one language's records are released before the next language is
    // registered.
    std::vector<std::shared_ptr<const void>> keep;
    int named = 0;
    for (const StyleBitmap* bitmap : BitmapsOf(provider, window.Get(), keep)) {
      // Number 0 means that the record names no bitmap for that state, so there is nothing to
      // load.
      if (bitmap->Number() == 0) continue;
      ++named;
      EXPECT_NE(bitmap->Get(), nullptr) << "bitmap " << bitmap->Number();
    }
    // Guards against a pass in which every number was 0 and nothing was loaded at all.
    EXPECT_GT(named, 0);
    // Put back while `resources` is still registered, so the current handle does not name a table
    // that is already gone.
    AfxSetResourceHandle(previous);
  }
}

TEST(StyleProviderTest, RecordsCarryTheirFonts) {
  zandrel::StyleProviderGlimra provider;
  EXPECT_NE(provider.GetEditBoxStyle()->font.Get(), nullptr);
  EXPECT_NE(provider.GetFixedFontEditBoxStyle()->font.Get(), nullptr);
  EXPECT_NE(provider.GetWizardTextStyle()->font.Get(), nullptr);
  EXPECT_NE(provider.GetListBoxStyle()->font.Get(), nullptr);
}

}  // namespace
}  // namespace logonuitest
