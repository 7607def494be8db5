// The information pages as ShowMessage shows them, in both languages: the
// page each message gets, its caption and text, the help it opens, the page
// beneath, and the help texts by topic. Every page shown is written as PNG.
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <string>
#include <vector>

#include "dialogs/OpenDialogStack.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/support/CatalogueAppController.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "messages/MessageCatalogue.h"
#include "messages/MessageText.h"
#include "messages/ResourceStrings.h"
#include "messages/ShowCatalogueMessage.h"
#include "pages/information/HelpTextPlacement.h"
#include "platform/mfc/Wnd.h"
#include "style/GlobalStyleProvider.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace logonuitest {
namespace {

// Each test puts PageResources for a language in place, builds a ModalScript and then shows a
// message. Showing blocks until the page ends, so the script must exist first: its steps run
// against the open page, check it and click the button that closes it. What a step stores is kept
// in locals of the test, captured by reference, so that later steps can compare against it. The
// result of the page and the state left behind are checked once the call has returned.
constexpr int kMainText = 1003;
constexpr int kHelpButtonId = 1057;
constexpr Language kLanguages[] = {Language::kEnglish, Language::kGerman};

std::string Suffix(Language language) { return language == Language::kEnglish ? "en" : "de"; }

std::wstring HelpText(HWND page) { return ControlText(page, static_cast<int>(zandrel::kHelpTextId)); }

// A null page gives false, so a message that opened nothing fails the expectation instead of
// asking for the template of no window.
bool MadeFrom(HWND page, WORD templateNumber) {
  return page != nullptr && platform::TemplateOfDialog(page) == ResourceDialog(templateNumber);
}

// The page tests' clock, screen and styles, with a controller whose page
// factory shows messages on the real pages.
class InformationPagesTest : public PageTest {
 protected:
  // Blocks until the page has closed and gives its result, such as kPageOK or kPageExit. An
  // exception thrown on the way reaches the test.
  std::int32_t Show(const zandrel::Message& message) {
    return zandrel::ShowCatalogueMessage(message, &catalogue_);
  }

  CatalogueAppController catalogue_;
};

TEST_F(InformationPagesTest, EachMessageShowsItsPageCaptionAndText) {
  struct Case {
    const char* name;
    WORD page;
    bool help;
  };
  // The last name stands for a message that gets page 218, whose text is built differently and
  // whose help flag is not looked at below.
  const Case cases[] = {
      {"LogonInfo_CongratulateFaceProfileEnrolled", 181, false},
      {"Exception::LogonException::TemplateStoreCorruptedAndReset", 182, false},
      {"Exception::LogonException::FaceEnrollmentCaptureTimeout", 183, true},
      {"LogonInfo_RunManagerFromStartMenu", 221, false},
      {"Exception::LogonException::SomethingNew", 218, false},
  };
  for (const Language language : kLanguages) {
    // Lives for one language only: it is destroyed at the end of the pass, before the next
    // language's resources are made.
    const PageResources resources(language);
    for (const Case& c : cases) {
      SCOPED_TRACE(NameOf(language) + " " + c.name);
      zandrel::Message message{std::string_view(c.name)};
      message.SetValue(L"Text", L"The camera stopped.");
      // The expected caption and text are taken from this entry and the resources in place, so the
      // same checks serve both languages.
      const zandrel::CatalogueEntry& entry = zandrel::FindCatalogueEntry(c.name);
      ModalScript script({[&] {
        const HWND page = NewestPage();
        EXPECT_TRUE(MadeFrom(page, c.page));
        EXPECT_EQ(platform::ui::TextOf(page),
                  zandrel::LoadResourceString(static_cast<unsigned>(entry.captionId)));
        // Page 218 shows the entry's text filled directly from the message's values; the other
        // pages show what MessagePageText makes of the entry.
        EXPECT_EQ(ControlText(page, kMainText), c.page == 218
                                                    ? zandrel::FillText(entry.textId, message)
                                                    : zandrel::MessagePageText(entry, message));
        if (c.page != 218) {
          EXPECT_EQ(ControlVisible(page, kHelpButtonId), c.help);
        }
        if (c.help) {  // the dot of the yellow question mark the text speaks of
          EXPECT_EQ(platform::ui::PixelOf(GetDlgItem(page, kHelpButtonId), {10, 18}),
                    RGB(0xFF, 0xD2, 0x00));
        }
        platform::ui::SaveScreenshot("logonui",
                                     "message_" + std::to_string(c.page) + "_" + Suffix(language));
        // Last in the step, because the page ends with it and Show then returns kPageOK.
        ClickControl(page, IDOK);
      }});
      EXPECT_EQ(Show(message), zandrel::kPageOK);
    }
  }
}

// Only the help page is closed by a click. No step closes the message page, so Show returns here
// only if that page ends by itself once the help has gone.
TEST_F(InformationPagesTest, TheHelpButtonOpensTheHelpAtThePagesCornerAndClosesThePageAfter) {
  for (const Language language : kLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    // Written by the first step and read by the second, when the help page is already the newest
    // one.
    RECT messagePage{};
    ModalScript script({
        [&] {
          GetWindowRect(NewestPage(), &messagePage);
          ClickControl(NewestPage(), kHelpButtonId);
        },
        [&] {
          const HWND help = NewestPage();
          EXPECT_TRUE(MadeFrom(help, 212));
          EXPECT_EQ(platform::ui::TextOf(help), zandrel::LoadResourceString(138));
          RECT placed{};
          GetWindowRect(help, &placed);
          EXPECT_EQ(placed.left, messagePage.left);
          EXPECT_EQ(placed.top, messagePage.top);
          EXPECT_FALSE(HelpText(help).empty());
          platform::ui::SaveScreenshot("logonui", "help_212_" + Suffix(language));
          ClickControl(help, IDOK);
        },
    });
    const zandrel::Message failure("Exception::LogonException::FaceEnrollmentCaptureTimeout");
    // kPageExit comes from the message page, although the help page above it was left with OK.
    EXPECT_EQ(Show(failure), zandrel::kPageExit);
    // Without this, a help page that never opened would leave the second step and its expectations
    // unrun and unnoticed.
    EXPECT_TRUE(script.Done());
  }
}

TEST_F(InformationPagesTest, AHelpPageWithNoPageOpenIsCentred) {
  const PageResources resources(Language::kEnglish);
  ModalScript script({[&] {
    RECT placed{};
    GetWindowRect(NewestPage(), &placed);
    // A centred position is half of what the page leaves free of the screen, so both numbers
    // change with the screen size of the fixture or the size of the help page.
    EXPECT_EQ(placed.left, 246);
    EXPECT_EQ(placed.top, 222);
    EXPECT_NE(HelpText(NewestPage()).find(L"Live detection"), std::wstring::npos);
    ClickControl(NewestPage(), IDOK);
  }});
  EXPECT_EQ(Show(zandrel::Message("LogonHelp_FaceSettingsBasic")), zandrel::kPageOK);
}

// A titled window as the newest open dialog: the page a message shows over.
class PageBeneath : public CWnd {
 public:
  PageBeneath() {
    // Created with WS_VISIBLE, so that hiding it can be observed. The rectangle holds edges, not a
    // size: the window is 290 wide and 190 high.
    CreateEx(0, nullptr, L"Page beneath", WS_POPUP | WS_VISIBLE, RECT{10, 10, 300, 200}, nullptr,
             0);
  }
  // The body runs before the members are destroyed, so the window goes first and the open-dialog
  // entry after it.
  ~PageBeneath() override { DestroyWindow(); }

 private:
  // Makes this window count as an open dialog for as long as the object lives. It is initialised
  // before the constructor's body, so the entry exists shortly before the window does.
  const zandrel::open_dialogs::Entry openDialog_{this};
};

// Covers two ends with the same window beneath: a page closed by OK, and an exception that leaves
// Show. The inner block destroys the first resources before the malformed ones are made.
TEST_F(InformationPagesTest, ThePageBeneathIsHiddenWhileAMessageShowsAndAfterAnyEnd) {
  const PageBeneath beneath;
  {
    const PageResources resources(Language::kEnglish);
    ModalScript script({[&] {
      EXPECT_FALSE(beneath.IsWindowVisible());
      ClickControl(NewestPage(), IDOK);
    }});
    Show(zandrel::Message("LogonInfo_CongratulateFaceDeleted"));
    EXPECT_TRUE(beneath.IsWindowVisible());
  }
  // A malformed text format fails before any page opens.
  const PageResources malformed(Language::kEnglish, {.strings = {{218, L"Service %1"}}, .rtfTexts = {}, .missingRtfTexts = {}});
  // Emptied first, so that the site found below can only come from the throw that follows.
  zandrel::ClearThrowSiteTrace();
  EXPECT_THROW(Show(zandrel::Message("Exception::LogonException::ServiceNotStarted")),
               boost::io::format_error);
  EXPECT_TRUE(beneath.IsWindowVisible());
  EXPECT_NE(zandrel::ThrowSiteTrace::Format().find(".\\LogonUIMFC_Provider"), std::string::npos);
  // Leaves no trace behind for tests that run later in the same process.
  zandrel::ClearThrowSiteTrace();
}

// Whether any pixel of the window's client rectangle `area` differs from
// `background`.
bool AnyInk(HWND window, const RECT& area, COLORREF background) {
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      if (platform::ui::PixelOf(window, {x, y}) != background) return true;
    }
  }
  return false;
}

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// The width and height DrawText needs for the text in the font and format,
// lines broken within `width`.
SIZE TextBlock(const std::wstring& text, HFONT font, UINT format, LONG width) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT needed{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
  // The font must be out of the device context before that is deleted; the font itself belongs to
  // the caller.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return {needed.right - needed.left, needed.bottom - needed.top};
}

// Whether the control's caption, in the font and format of its style, fits
// the rectangle it is drawn in: the client area less the margins.
void ExpectCaptionFits(HWND page, int id, HFONT font, std::int32_t format, RECT margins) {
  const RECT client = ClientOf(GetDlgItem(page, id));
  const LONG width = client.right - margins.left - margins.right;
  const SIZE needed = TextBlock(ControlText(page, id), font, static_cast<UINT>(format), width);
  EXPECT_LE(needed.cx, width) << "the caption of " << id << " is cut at the right";
  EXPECT_LE(needed.cy, client.bottom - margins.top - margins.bottom)
      << "the caption of " << id << " is cut at the bottom";
}

// The not-recognised page as its template lays it out, whatever the
// language's texts: the help text in the pane's rectangle, ending above the
// pane's lower edge and short of its right one, and the label's and the
// topics' captions whole inside their controls.
void ExpectLaidOutAsTheTemplateSays(HWND page) {
  constexpr int kBlankRows = 4;  // below the last line: a cut line would reach the edge
  // The place holder's (114, 30) and 240 x 140 dialog units at base units
  // 6 x 13.
  constexpr RECT kPane{171, 49, 171 + 360, 49 + 228};
  const HWND text = GetDlgItem(page, static_cast<int>(zandrel::kHelpTextId));
  RECT placed{};
  GetWindowRect(text, &placed);
  // GetWindowRect gives screen coordinates, while the template's are relative to the page. The
  // rectangle is converted as two points, its top-left and bottom-right corners.
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&placed), 2);
  // Horizontal dialog units are quarters of the base width, vertical ones eighths of the base
  // height: 114 * 6 / 4 = 171 and 30 * 13 / 8 = 48.75, rounded to 49. The size is 240 * 6 / 4 =
  // 360 by 140 * 13 / 8 = 227.5, rounded to 228.
  EXPECT_EQ(placed.left, kPane.left);
  EXPECT_EQ(placed.top, kPane.top);
  EXPECT_EQ(placed.right, kPane.right);
  EXPECT_EQ(placed.bottom, kPane.bottom);
  const RECT client = ClientOf(text);
  const COLORREF paper = GetSysColor(COLOR_WINDOW);
  // Needed before the two checks for blank edges, which an empty pane would pass as well.
  EXPECT_TRUE(AnyInk(text, client, paper));
  EXPECT_FALSE(AnyInk(text, {0, client.bottom - kBlankRows, client.right, client.bottom}, paper))
      << "the help text runs under the pane's lower edge";
  EXPECT_FALSE(AnyInk(text, {client.right - 1, 0, client.right, client.bottom}, paper))
      << "the help text runs into the pane's right edge";

  zandrel::StyleProvider& styles = zandrel::GlobalStyleProvider();
  const zandrel::StaticBoxStyle label = styles.GetWizardTextStyle();
  ExpectCaptionFits(page, 1076, label->font.Get(), label->textFormat, {});
  const zandrel::StateButtonStyle topic = styles.GetTopicButtonStyle();
  // The five topic buttons have consecutive ids, the same ones the topics table of the test below
  // clicks.
  for (int id = 1022; id <= 1026; ++id) {
    ExpectCaptionFits(page, id, topic->font.Get(), topic->textFormat,
                      {topic->marginLeft, topic->marginTop, topic->marginRight, topic->marginBottom});
  }
}

TEST_F(InformationPagesTest, TheNotRecognisedPageShowsTheTextOfEachTopic) {
  struct Topic {
    int button;
    WORD rtf;
    const wchar_t* english;
  };
  // The ids of the buttons and the numbers of the texts do not run in the same order. The number
  // only labels failures and names screenshots; the English word is what ties a button to its
  // text.
  const Topic topics[] = {
      {1022, 245, L"registered"}, {1023, 243, L"light"},    {1024, 246, L"sharpness"},
      {1025, 242, L"keep still"},     {1026, 244, L"sensitiv"},
  };
  for (const Language language : kLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    // The text before a topic is chosen, stored by the first step. It has to outlive that step
    // because the later ones compare with it.
    std::wstring start;
    std::vector<ModalScript::Step> steps{[&] {
      const HWND page = NewestPage();
      EXPECT_TRUE(MadeFrom(page, 241));
      EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(114));
      start = HelpText(page);
      if (language == Language::kEnglish) {
        EXPECT_NE(start.find(L"For help, please choose the possible reason!"), std::wstring::npos);
      }
      ExpectLaidOutAsTheTemplateSays(page);
      platform::ui::SaveScreenshot("logonui", "not_recognised_start_" + Suffix(language));
      ClickControl(page, topics[0].button);
    }};
    // Step i checks the topic that the step before it clicked, then clicks the next: i = 0 checks
    // 1022 and clicks 1023, i = 4 checks 1026 and clicks OK. With the opening step that makes six
    // steps for five topics.
    for (std::size_t i = 0; i < std::size(topics); ++i) {
      // `i` is captured by value because the steps run only after this loop has ended.
      steps.push_back([&, i] {
        const HWND page = NewestPage();
        const std::wstring shown = HelpText(page);
        // In German this is the only check of the text itself: it must have changed from the
        // opening one.
        EXPECT_NE(shown, start) << topics[i].rtf;
        if (language == Language::kEnglish) {
          EXPECT_NE(shown.find(topics[i].english), std::wstring::npos) << topics[i].rtf;
        }
        ExpectLaidOutAsTheTemplateSays(page);
        platform::ui::SaveScreenshot("logonui", "not_recognised_" + std::to_string(topics[i].rtf) +
                                                    "_" + Suffix(language));
        if (i + 1 < std::size(topics)) {
          ClickControl(page, topics[i + 1].button);
        } else {
          ClickControl(page, IDOK);
        }
      });
    }
    ModalScript script(std::move(steps));
    EXPECT_EQ(Show(zandrel::Message("Exception::LogonException::FaceRecognitionCaptureTimeout")),
              zandrel::kPageOK);
  }
}

TEST_F(InformationPagesTest, AMissingHelpTextLeavesTheTextEmptyAndAGarbledOneShowsWhatReads) {
  // The \bin word announces 9999 bytes, but two follow, and the outer group is never closed. The
  // reader therefore meets the end of the data early, after the readable words.
  static constexpr char kGarbled[] = "{\\rtf1 Readable {\\b part}\\par \\bin9999 \x01\x02";
  // Text 224 is replaced by the garbled bytes, counted without the terminating zero, and 225 is
  // made missing. Both are set up together, one for each case below.
  const PageResources resources(
      Language::kEnglish,
      {.strings = {},
       .rtfTexts = {{L"RTF", WORD{224}, kGarbled, sizeof(kGarbled) - 1}},
       .missingRtfTexts = {225}});
  const struct {
    const char* help;
    const wchar_t* shown;
  } cases[] = {{"LogonHelp_FaceCaptureRecog", L""}, {"LogonHelp_FaceCaptureEnroll", L"Readable"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.help);
    ModalScript script({[&] {
      const std::wstring shown = HelpText(NewestPage());
      // Emptiness needs its own comparison: searching for an empty string succeeds in any text, so
      // find() would accept a page that shows something.
      if (*c.shown == L'\0') {
        EXPECT_EQ(shown, L"");
      } else {
        EXPECT_NE(shown.find(c.shown), std::wstring::npos) << std::string(shown.begin(), shown.end());
      }
      ClickControl(NewestPage(), IDOK);
    }});
    Show(zandrel::Message(std::string_view(c.help)));
  }
}

TEST_F(InformationPagesTest, ThePendingFailureOfAFlowShowsOnARealMessagePage) {
  const PageResources resources(Language::kEnglish);
  // The failure is stored in the controller first and shown later without being passed again, as
  // when a flow fails before its message can appear.
  catalogue_.KeepFailure("Exception::LogonException::ServiceNotStarted");
  ModalScript script({[&] {
    const HWND page = NewestPage();
    EXPECT_TRUE(MadeFrom(page, 183));
    EXPECT_EQ(platform::ui::TextOf(page), L"Error");
    ClickControl(page, IDOK);
  }});
  catalogue_.ShowPendingException();
  EXPECT_TRUE(script.Done());
  // The cast relies on the catalogue controller's provider being a RecordingPageFactory, which
  // lists the messages shown by name.
  EXPECT_EQ(static_cast<RecordingPageFactory&>(*catalogue_.GetLogonUIProvider()).Messages(),
            std::vector<std::string>{"Exception::LogonException::ServiceNotStarted"});
  // Showing the failure also uses it up, so it cannot appear a second time.
  EXPECT_EQ(catalogue_.GetPendingException(), nullptr);
}

}  // namespace
}  // namespace logonuitest
