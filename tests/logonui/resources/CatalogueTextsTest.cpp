// The texts given with the message catalogue and the logon tile, read back
// through LoadStringW and the tile's template: the English texts verbatim,
// and the German ones where they are given.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "logonui/resources/RegisteredResources.h"

namespace logonuitest {
namespace {

// One expected row: a string number and the exact text the resource table must hold for it. The
// text is the stored form, before the pages fill anything in, so placeholders such as %1% and line
// breaks are written here just as they stand in the table.
struct NumberedText {
  UINT id;
  // A view of a string literal, which lives as long as the program, so the tables below can be
  // copied or moved without the texts going stale.
  std::wstring_view text;
};

// Captions and texts of the catalogue rows ("Glimra" stands for the
// product's name).
const std::vector<NumberedText> kEnglishCatalogue = {
    {111, L"No face profile registered on this computer. To register a face profile click ‘Start’"},
    {112, L"No face profile registered"},
    {115, L"Glimra cannot find a webcam. Please install a webcam with latest driver."},
    {116, L"No webcam installed"},
    {117, L"Unpredictable error"},
    {118, L"Please close this window. If you face any problem with Glimra application please restart your computer.\n%1%\nParameters:"},
    {120, L"Please enter the current password for the chosen user account."},
    {121, L"Please renew/change your password in Windows"},
    {122, L"Your Windows user account has no password. Please create a password for your Windows user account. Click on Start>Control Panel>User Accounts and select the desired task (such as: change password, create new password, etc.)and follow the instructions."},
    {123, L"This user account cannot be used for Windows Logon due to Windows restrictions."},
    {124, L"Unhandled exception occured:\n%1%"},
    {125, L"Incorrect password"},
    {126, L"Windows password has expired"},
    {127, L"No password available"},
    {128, L"Windows error"},
    {129, L"Windows error"},
    {130, L"If you use your webcam currently in another application, close the application and/or choose a different webcam in the camera box."},
    {131, L"Webcam is engaged with other application"},
    {132, L"Possible causes are: Bad lighting conditions, poor image of webcam or wrong behavior during face registration.\nFor help, please click on the yellow question mark (?) or click 'Ok' to start the registration process again."},
    {133, L"Registration failed"},
    {134, L"Windows error"},
    {136, L"Your face profile was successfully registered and has been added to the Windows user account. Now you can use your face for Windows Logon instead of your password."},
    {137, L"Congratulations!"},
    {138, L"Help for face registration"},
    {142, L"Windows error"},
    {151, L"You were successfully identified but you are not registered for this user account."},
    {152, L"Wrong user account"},
    {153, L"The face was successfully deleted from your database."},
    {154, L"Confirmation"},
    {157, L"Help for LogOn process"},
    {160, L"The user account %1% was deleted in Windows and cannot be used further."},
    {163, L"Hint"},
    {168, L"Start administration"},
    {169, L"In order to work in the administration of Glimra, all other applications will be closed temporarily on your computer.\nAfter completion your work in Glimra, click on „Unlock with face“ to unlock your computer. You can continue working in other applications.\nPlease confirm that you want to work in Glimra administration."},
    {170, L"Due to a Windows error you have no access to the database. Please register your face profile again for face LogOn or use your password for Windows LogOn."},
    {171, L"Windows error"},
    {172, L"Due to a Windows error, live detection cannot be used right now. Please reactivate the live detection in Glimra administration."},
    {173, L"Windows error"},
    {174, L"%2% Windows function error: (%1%) %3%It is possible that this Windows error can be corrected by restarting your computer."},
    {175, L"Windows error"},
    {176, L"Windows error %1%. It is possible that this Windows error can be corrected by restarting your computer."},
    {182, L"Informationen to live detection"},
    {183, L"Access denied"},
    {184, L"You do not have administrator rights"},
    {217, L"Error"},
    {218, L"Glimra service has not yet started.\nPlease try again a bit later."},
    {221, L"Webcam is not identificable"},
    {222, L"Your webcam is not supported by your operating system. Please use another webcam with latest driver."},
    {223, L"Internet error"},
    {224, L"No Internet connection (%2%: %1%). Please check your Internet connection and try again."},
    {114, L"Recognition failed"},
    {177, L"\n  $(%1%) = %2%"},
};

// The German captions of the catalogue rows, and the tile's texts.
const std::vector<NumberedText> kGermanGiven = {
    {112, L"Kein Gesichtsprofil registriert"},
    {114, L"Sie wurden leider nicht erkannt"},
    {116, L"Keine Webkamera installiert"},
    {117, L"Unvorhersehbare Fehler"},
    {125, L"Falsche Passworteingabe"},
    {126, L"Windows Passwort ist abgelaufen"},
    {127, L"Kein Passwort vorhanden"},
    {128, L"Windows Fehler"},
    {129, L"Windows Fehler"},
    {131, L"Webkamera wird gerade anerweitig genutzt"},
    {133, L"Registrierung fehlgeschlagen"},
    {134, L"Windows Fehler"},
    {137, L"Herzlichen Glückwunsch!"},
    {138, L"Hilfe für Gesichtsregistrierung"},
    {142, L"Windows Fehler"},
    {152, L"Falsches Benutzerkonto"},
    {154, L"Bestätigung"},
    {157, L"Hilfe für LogOn-Vorgang"},
    {163, L"Hinweis"},
    {168, L"Start Verwaltung"},
    {171, L"Windows Fehler"},
    {173, L"Windows Fehler"},
    {175, L"Windows Fehler"},
    {182, L"Informationen zur Lebenderkennung"},
    {183, L"Zugriff verweigert"},
    {217, L"Fehler"},
    {221, L"Nicht identifizierbare Webkamera"},
    {223, L"Fehler Internetverbindung"},
    {161, L"LogOn mit Gesicht"},
    {162, L"Entsperren mit Gesicht"},
    // The same in both variants.
    {177, L"\n  $(%1%) = %2%"},
    // In English words in the German variant, as given, and unlike the
    // English variant's "has not yet started".
    {218, L"Glimra service is not yet started.\nPlease try again a bit later."},
};

// Registers one language's table, then looks up each row by number and compares it with the
// expected text. The rows may stand in any order, since each is looked up on its own; 114 and 177
// close the English list for that reason without harm. Numbers that are not in the list are not
// looked at.
void ExpectTexts(Language language, const std::vector<NumberedText>& expected) {
  // The registration ends with this object, on a normal return as well as when an ASSERT leaves
  // the function early. It has to outlive the loop, because String looks the text up through the
  // module handle and returns a view, not a copy.
  const RegisteredResources resources(language);
  for (const NumberedText& row : expected) {
    const auto text = resources.String(row.id);
    // Guards the dereference below. A missing string ends this function, so the rows after it go
    // unchecked in that run, while a text that merely differs is reported and the loop goes on.
    // ASSERT macros need a function returning void, so a helper like this one cannot return a
    // result.
    ASSERT_TRUE(text.has_value()) << NameOf(language) << " string " << row.id;
    // Compares length and every character, so a prefix is not enough: the text of 111 begins with
    // the whole text of 112, yet would fail in its place. Typographic quotes, double spaces and
    // odd spellings count too, and a correction in the resources needs the same change in the
    // list.
    EXPECT_EQ(*text, row.text) << NameOf(language) << " string " << row.id;
  }
}

TEST(CatalogueTextsTest, EnglishTextsAreTheGivenOnes) { ExpectTexts(Language::kEnglish, kEnglishCatalogue); }

// The list is shorter than the English one. 111, for example, has no row here, so its German
// wording is free; CompletenessTest.cpp still requires that the string exists, is not empty and
// has the same placeholders as the English one.
TEST(CatalogueTextsTest, GermanTextsAreTheGivenOnesWhereGiven) {
  ExpectTexts(Language::kGerman, kGermanGiven);
}

// These captions come from the controls of dialog template 103, not from the string table. German
// string 161 has the same words as the German logon button but is stored apart, so rewording one
// does not change the other.
TEST(CatalogueTextsTest, TheTileButtonsAreNamedInEachLanguage) {
  const struct {
    Language language;
    // The expected captions of controls 1026 and 1029, in that order.
    std::wstring_view logon, administration;
  } kCases[] = {{Language::kEnglish, L"LogOn with face", L"Administration"},
                {Language::kGerman, L"LogOn mit Gesicht", L"Verwaltung"}};
  for (const auto& expected : kCases) {
    // Made anew for each case, so one language is unregistered before the next is registered.
    const RegisteredResources resources(expected.language);
    const platform::DialogTemplate* tile = resources.Dialog(103);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(FindControl(*tile, 1026)->text, expected.logon) << NameOf(expected.language);
    EXPECT_EQ(FindControl(*tile, 1029)->text, expected.administration) << NameOf(expected.language);
  }
}

}  // namespace
}  // namespace logonuitest
