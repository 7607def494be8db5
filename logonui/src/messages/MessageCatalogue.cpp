#include "messages/MessageCatalogue.h"

#include <map>

namespace zandrel {

namespace {

using enum DisplayRoutine;

struct CatalogueRow {
  std::string_view key;
  CatalogueEntry entry;
};

// Every message the user interface can show; texts and RTF numbers are the
// resources' own (logonui/resources).
constexpr CatalogueRow kRows[] = {
    {"", {kMessagePage, 181, 117, kFallbackTextId, "", 0}},
    {"Exception", {kExceptionPage, 218, 129, 124, "", 0}},
    {"Exception::Win32APIError", {kExceptionPage, 218, 173, 174, "", 0}},
    {"Exception::Win32APIError::Internet", {kExceptionPage, 218, 223, 224, "", 0}},
    {"Exception::WrongWindowsUserNameOrPassword", {kMessagePage, 183, 125, 120, "", 0}},
    {"Exception::PasswordExpiredForWindowsUserAccount", {kMessagePage, 183, 126, 121, "", 0}},
    {"Exception::EmptyPasswordNotAllowed", {kMessagePage, 183, 127, 122, "", 0}},
    {"Exception::AccountRestrictionsOnWindowsUser", {kMessagePage, 183, 128, 123, "", 0}},
    {"Exception::WinAccountNotFoundBySID", {kMessagePage, 183, 142, 160, "", 0}},
    {"Exception::WinAccountNotFoundByName", {kMessagePage, 183, 142, 160, "", 0}},
    {"Exception::TavrelBioException", {kMessagePage, 183, 175, 176, "", 0}},
    {"Exception::LogonException::FaceCameraNotFound", {kMessagePage, 183, 116, 115, "", 0}},
    {"Exception::LogonException::FaceCameraInitializeFailed",
     {kMessagePage, 183, 131, 130, "", 0}},
    {"Exception::LogonException::TemplateStoreCorruptedAndReset",
     {kMessagePage, 182, 134, 170, "", 0}},
    {"Exception::LogonException::SettingsCorruptedAndReset",
     {kMessagePage, 182, 171, 172, "", 0}},
    {"Exception::LogonException::FaceEnrollmentCaptureTimeout",
     {kMessagePage, 183, 133, 132, "LogonHelp_FaceCaptureEnroll", 1}},
    // The not-recognised page has its template, caption and texts fixed.
    {"Exception::LogonException::FaceRecognitionCaptureTimeout",
     {kRecognitionHelpPage, 241, 114, 248, "LogonHelp_FaceCaptureRecog", 1}},
    {"Exception::LogonException::AccessDenied", {kMessagePage, 183, 183, 184, "", 0}},
    {"Exception::LogonException::ServiceNotStarted", {kMessagePage, 183, 217, 218, "", 0}},
    {"Exception::TavrelBioException::-1::CameraCaptureFailed",
     {kMessagePage, 221, 221, 222, "", 0}},
    {"LogonInfo_RunManagerFromStartMenu", {kMessagePage, 221, 168, 169, "", 0}},
    {"LogonInfo_NoFaceProfilesRegisteredForLogon", {kMessagePage, 181, 112, 111, "", 0}},
    {"LogonInfo_CongratulateFaceProfileEnrolled", {kMessagePage, 181, 137, 136, "", 0}},
    {"LogonInfo_CongratulateFaceDeleted", {kMessagePage, 181, 154, 153, "", 0}},
    {"LogonInfo_FaceNotVerifiedForMgrLogon", {kMessagePage, 181, 152, 151, "", 0}},
    {"LogonHelp_FaceCaptureRecog", {kHelpPage, 212, 157, 225, "", 0}},
    {"LogonHelp_FaceCaptureEnroll", {kHelpPage, 212, 138, 224, "", 0}},
    {"LogonHelp_SelectAccountProfile", {kHelpPage, 212, 163, 227, "", 0}},
    {"LogonHelp_FaceSettingsBasic", {kHelpPage, 212, 182, 226, "", 0}},
};

using Catalogue = std::map<std::string_view, const CatalogueEntry*>;

// Built on first use; the initialisation of a local static is safe when two
// threads show their first messages at once.
const Catalogue& TheCatalogue() {
  static const Catalogue catalogue = [] {
    Catalogue rows;
    for (const CatalogueRow& row : kRows) rows.emplace(row.key, &row.entry);
    return rows;
  }();
  return catalogue;
}

// The key one step shorter: "A::B::C" gives "A::B"; a key whose last ':'
// has nothing before it, or a single ':' ("A:B"), gives the empty key.
std::string_view ShorterKey(std::string_view key) {
  const std::size_t colon = key.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  return key.substr(0, colon - 1);
}

}  // namespace

const CatalogueEntry& FindCatalogueEntry(std::string_view key) {
  const Catalogue& catalogue = TheCatalogue();
  for (;;) {
    if (const auto found = catalogue.find(key); found != catalogue.end()) return *found->second;
    if (key.empty()) return *catalogue.at({});
    key = ShorterKey(key);
  }
}

}  // namespace zandrel
