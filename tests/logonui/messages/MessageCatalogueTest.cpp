// The catalogue's lookup and the texts it makes, over the English strings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logonui/resources/RegisteredResources.h"
#include "messages/MessageCatalogue.h"
#include "messages/MessageText.h"
#include "messages/ResourceStrings.h"
#include "platform/mfc/ModuleState.h"

namespace logonuitest {
namespace {

using zandrel::DisplayRoutine;

// The English resources as the thread's resource module for one test.
class EnglishStrings {
 public:
  // resources_ is declared before previous_, so the module is registered by the time its handle is
  // made current here.
  EnglishStrings() : previous_(AfxGetResourceHandle()) { AfxSetResourceHandle(resources_.Module()); }
  // The body runs before the members are destroyed, so the old handle is back in place before
  // resources_ goes.
  ~EnglishStrings() { AfxSetResourceHandle(previous_); }

 private:
  RegisteredResources resources_{Language::kEnglish};
  HINSTANCE previous_;
};

// Builds a message from its name and sets the values one at a time in the order given, so a case
// can list them as it expects them to be filled in.
zandrel::Message MakeMessage(const char* name,
                             const std::vector<std::pair<std::wstring, std::wstring>>& values) {
  zandrel::Message message{std::string_view(name)};
  for (const auto& [valueName, value] : values) message.SetValue(valueName, value);
  return message;
}

// The fixed beginning of the text for names that reach the general row. The name itself and a list
// of the parameters follow it, as the expected texts below spell out.
constexpr wchar_t kFallbackHead[] =
    L"Please close this window. If you face any problem with Glimra application please restart "
    L"your computer.\n";

TEST(MessageCatalogueTest, NamesFindTheirRowOrFallBackAndFillTheText) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::wstring, std::wstring>> values;
    DisplayRoutine routine;
    int dialogId, captionId, textId;
    std::wstring text;
  };
  // SomethingNew and Unheard show two kinds of fallback. The first still gets an exception page,
  // dialog 218, with its What value in the text. The second gets the general message page, dialog
  // 181, which prints the name and each value as $(a) = 1.
  const Case cases[] = {
      // The text uses no value.
      {"Exception::LogonException::ServiceNotStarted", {{L"Code", L"7"}},
       DisplayRoutine::kMessagePage, 183, 217, 218,
       L"Glimra service has not yet started.\nPlease try again a bit later."},
      // Neither the name nor Exception::LogonException is a key.
      {"Exception::LogonException::SomethingNew", {{L"What", L"boom"}, {L"Code", L"2"}},
       DisplayRoutine::kExceptionPage, 218, 129, 124, L"Unhandled exception occured:\nboom"},
      // "%3%" with two values shows empty.
      {"Exception::Win32APIError::5", {{L"ErrorCode", L"5"}, {L"Function", L"LoadLibrary"}},
       DisplayRoutine::kExceptionPage, 218, 173, 174,
       L"LoadLibrary Windows function error: (5) It is possible that this Windows error can be "
       L"corrected by restarting your computer."},
      {"Unheard", {{L"a", L"1"}, {L"b", L"2"}}, DisplayRoutine::kMessagePage, 181, 117, 118,
       std::wstring(kFallbackHead) + L"Unheard\nParameters:\n  $(a) = 1\n  $(b) = 2"},
      {"", {}, DisplayRoutine::kMessagePage, 181, 117, 118,
       std::wstring(kFallbackHead) + L"\nParameters:"},
      // A ':' in the first place, or a single ':', leaves nothing to try.
      {":X", {{L"v", L"x"}}, DisplayRoutine::kMessagePage, 181, 117, 118,
       std::wstring(kFallbackHead) + L":X\nParameters:\n  $(v) = x"},
      {"A:B", {}, DisplayRoutine::kMessagePage, 181, 117, 118,
       std::wstring(kFallbackHead) + L"A:B\nParameters:"},
      {"LogonHelp_FaceCaptureEnroll", {}, DisplayRoutine::kHelpPage, 212, 138, 224, {}},
      {"Exception::LogonException::FaceRecognitionCaptureTimeout", {},
       DisplayRoutine::kRecognitionHelpPage, 241, 114, 248, {}},
  };
  // The texts are loaded through the thread's resource module, so this must exist before the first
  // MessagePageText. Finding a row needs no strings, and the next test does without them.
  EnglishStrings strings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zandrel::CatalogueEntry& entry = zandrel::FindCatalogueEntry(c.name);
    EXPECT_EQ(entry.routine, c.routine);
    EXPECT_EQ(entry.dialogId, c.dialogId);
    EXPECT_EQ(entry.captionId, c.captionId);
    EXPECT_EQ(entry.textId, c.textId);
    // The help routines are left out because their cases give no expected text. For those rows
    // only the routine and the three ids are checked.
    if (entry.routine == DisplayRoutine::kMessagePage ||
        entry.routine == DisplayRoutine::kExceptionPage) {
      EXPECT_EQ(zandrel::MessagePageText(entry, MakeMessage(c.name, c.values)), c.text);
    }
  }
}

TEST(MessageCatalogueTest, HelpKeysOfTheRowsAreRowsThemselves) {
  const zandrel::CatalogueEntry& enrolment =
      zandrel::FindCatalogueEntry("Exception::LogonException::FaceEnrollmentCaptureTimeout");
  EXPECT_EQ(enrolment.helpKey, "LogonHelp_FaceCaptureEnroll");
  EXPECT_EQ(enrolment.closeAfterHelp, 1);
  // An unknown key would fall back to a message page, as "Unheard" does above, so getting
  // kHelpPage shows that the help key has a row of its own.
  EXPECT_EQ(zandrel::FindCatalogueEntry(enrolment.helpKey).routine, DisplayRoutine::kHelpPage);
  EXPECT_TRUE(zandrel::FindCatalogueEntry("LogonInfo_CongratulateFaceDeleted").helpKey.empty());
}

TEST(MessageCatalogueTest, AMissingStringNamesItsNumber) {
  EnglishStrings strings;
  EXPECT_EQ(zandrel::LoadResourceString(999), L"Resource 999 not found.");
  // With its string missing, FillText gives the same sentence as the plain load, and the message's
  // value does not appear.
  EXPECT_EQ(zandrel::FillText(999, MakeMessage("X", {{L"a", L"1"}})), L"Resource 999 not found.");
  // A string that does exist shows that the module is in use, so the two results above come from
  // the number 999 and not from absent resources.
  EXPECT_EQ(zandrel::LoadResourceString(217), L"Error");
}

}  // namespace
}  // namespace logonuitest
