// The pages of a face logon after the face: the choice among the accounts
// one face matched, the new password, and the welcome page.
#include "fakepages/SamplePageData.h"
#include "shots/PageRun.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"
#include "stage/StepScript.h"
#include "ui/UiDriver.h"

namespace uigallery {

namespace {

constexpr int kAccountList = 1019;

// Clicks the list's item as a user picks an account.
void PickAccount(HWND page, int item) {
  const HWND list = GetDlgItem(page, kAccountList);
  RECT row{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row));
  platform::ui::Click(list, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
}

// One face matched three accounts; the service has a picture of the face
// in the first two, none in the third, whose choice shows the page's empty
// picture.
void ShootAccountChoice(Gallery& gallery, const Variant& variant, GalleryController& app,
                        const GalleryFaces& faces) {
  zandrel::SelectAccountForLogonData choice;
  choice.accounts = fakepages::SampleAccounts(3);
  for (const int photo : {1, 2}) {
    choice.pictures.push_back(faces.Picture(GalleryFaces::Person::kManyAccounts, photo));
  }
  const auto page = app.HoldPage(app.GetLogonUIProvider()->CreateSelectAccountForLogon(&choice, &app));
  RunPage(*page, {[&] {
                    gallery.Shoot(variant, "logon_select_account",
                                  "Account choice: one face matched three accounts");
                    PickAccount(NewestPage(), 2);
                  },
                  [&] {
                    gallery.Shoot(variant, "logon_select_account_no_picture",
                                  "Account choice: the third account, of which the service has "
                                  "no picture");
                  }});
}

}  // namespace

void ShootLogonPages(Gallery& gallery, const Variant& variant, const GalleryFaces& faces) {
  GalleryController app;
  zandrel::LogonUIProvider& pages = *app.GetLogonUIProvider();
  ShootAccountChoice(gallery, variant, app, faces);

  zandrel::LogonCredentials credentials;
  credentials.displayName = L"Anna Berg (anna)";
  credentials.password.text = L"old secret";
  const auto passwordPage = app.HoldPage(pages.CreateSetNewPassword(&credentials, &app));
  RunPage(*passwordPage, {[&] {
    gallery.Shoot(variant, "logon_new_password", "New password for the account");
  }});

  zandrel::StartUpData welcome{1};
  const auto welcomePage = app.HoldPage(pages.CreateStartUp(&welcome, &app));
  RunPage(*welcomePage, {[&] { gallery.Shoot(variant, "welcome", "Welcome page"); }});
}

}  // namespace uigallery
