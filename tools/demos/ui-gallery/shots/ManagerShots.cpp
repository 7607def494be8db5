// The profile manager's pages, each filled as the wizard fills it.
#include <string>

#include "controller/pages/ManagerWizardData.h"

#include "fakepages/SamplePageData.h"
#include "shots/PageRun.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/settings/SettingsMap.h"

namespace uigallery {

namespace {

using Person = GalleryFaces::Person;

// The account's faces in the list; a new profile gets the next photo.
constexpr int kListedFaces = 3;

// The account that the confirmation and the thumbnail page share, so that their pictures belong
// together; a field not set here keeps its default.
zandrel::LogonAccount Anna() {
  zandrel::LogonAccount account;
  account.sid = L"S-1-5-21-7-1001";
  account.userName = L"anna";
  account.displayName = L"Anna Berg (anna)";
  return account;
}

void ShootSelectOperation(Gallery& gallery, const Variant& variant, GalleryController& app) {
  // Gives the four operations four different states, so that one picture shows a chosen, an
  // enabled, a greyed and a hidden option.
  zandrel::OperationChoice choice{zandrel::kOptionSelected, zandrel::kOptionEnabled,
                                  zandrel::kOptionDisabled, zandrel::kOptionHidden};
  const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateProfileMgr_SelectOperation(&choice, &app));
  RunPage(*page, {[&] {
    gallery.Shoot(variant, "manager_select_operation",
                  "Profile manager: choose the operation (face logon chosen, one option greyed, one hidden)");
  }});
}

void ShootLogon(Gallery& gallery, const Variant& variant, GalleryController& app) {
  for (const std::int32_t kind : {0, 1}) {
    zandrel::ProfileMgrLogonData data;
    data.kind = kind;
    data.accounts = fakepages::SampleAccounts(3);
    // The page gets the data by address. RunPage returns only when the page's loop has ended, so
    // data, declared before the page and local to this pass, is there for as long as the loop
    // runs.
    const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateProfileMgr_Logon(&data, &app));
    RunPage(*page, {[&] {
      gallery.Shoot(variant, "manager_logon_kind" + std::to_string(kind),
                    "Profile manager: log on to the account, kind " + std::to_string(kind));
    }});
  }
}

void ShootSelectAccount(Gallery& gallery, const Variant& variant, GalleryController& app) {
  zandrel::ProfileMgrSelectAccountData data;
  data.accounts = fakepages::SampleAccounts(3);
  // The choice and the password are filled in before the page is created, so the picture needs no
  // step that clicks or types. The choice has to stay within the three sample accounts.
  data.selected = 2;
  data.password.text = L"secret";
  const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateProfileMgr_SelectAccount(&data, &app));
  RunPage(*page, {[&] {
    gallery.Shoot(variant, "manager_select_account",
                  "Profile manager: the account of a new face profile, with its password");
  }});
}

// The registration shows the new profile's face, the deletion the first of
// the listed ones.
void ShootConfirm(Gallery& gallery, const Variant& variant, GalleryController& app,
                  const GalleryFaces& faces) {
  for (const std::int32_t kind : {0, 2}) {
    zandrel::ProfileMgrConfirmData data;
    data.kind = kind;
    data.account = Anna();
    // Kind 0 takes photo 3 + 1 = 4, one past those that ShootManage lists; kind 2 takes photo 1.
    data.picture = faces.Picture(Person::kProfileOwner, kind == 0 ? kListedFaces + 1 : 1);
    const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateProfileMgr_Confirm(&data, &app));
    RunPage(*page, {[&] {
      gallery.Shoot(variant, "manager_confirm_kind" + std::to_string(kind),
                    "Profile manager: confirmation, kind " + std::to_string(kind));
    }});
  }
}

void ShootFaceSettings(Gallery& gallery, const Variant& variant, GalleryController& app) {
  const std::wstring key = zandrel::SettingPath(app.settings.GetRegistryRoot(),
                                                zandrel::texts::kSettingLivenessDetectionLevels);
  // The setting is one less than the number of levels the caption names: "3" goes with four and
  // "6" with seven. The chosen level 2 exists in both.
  const struct {
    const wchar_t* setting;
    const char* levels;
  } rows[] = {{L"3", "four"}, {L"6", "seven"}};
  for (const auto& row : rows) {
    // Set before the page is created, so that it holds whenever the page reads it; the second pass
    // overwrites the value of the first.
    app.settings.settings[key] = row.setting;
    zandrel::FaceSettingsBasic level{2};
    const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateFaceSettingsBasic(&level, &app));
    RunPage(*page, {[&] {
      gallery.Shoot(variant, std::string("manager_liveness_") + row.levels,
                    std::string("Profile manager: liveness detection with ") + row.levels +
                        " levels, level 2 chosen");
    }});
  }
  // The controller is shared with the pages shown after this one, which would otherwise run with
  // the "6" of the last row still set.
  app.settings.settings.erase(key);
}

void ShootManage(Gallery& gallery, const Variant& variant, GalleryController& app,
                 const GalleryFaces& faces) {
  zandrel::ProfileMgrManageData data;
  data.account = Anna();
  // Photos are counted from 1: the loop takes 1, 2 and 3 and leaves 4 to the new profile in
  // ShootConfirm. Raising kListedFaces moves both, and the sample photos must then reach one
  // further.
  for (int photo = 1; photo <= kListedFaces; ++photo) {
    data.pictures.push_back(faces.Picture(Person::kProfileOwner, photo));
  }
  const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateProfileMgr_Manage(&data, &app));
  RunPage(*page, {[&] {
    gallery.Shoot(variant, "manager_faces",
                  "Profile manager: the account's faces as thumbnails");
  }});
}

}  // namespace

void ShootManagerPages(Gallery& gallery, const Variant& variant, const GalleryFaces& faces) {
  // One controller serves all the manager's pages, so a change that one function makes to it lasts
  // into the next unless that function takes it back, as ShootFaceSettings does with its setting.
  GalleryController app;
  ShootSelectOperation(gallery, variant, app);
  ShootLogon(gallery, variant, app);
  ShootSelectAccount(gallery, variant, app);
  ShootConfirm(gallery, variant, app, faces);
  ShootFaceSettings(gallery, variant, app);
  ShootManage(gallery, variant, app, faces);
}

}  // namespace uigallery
