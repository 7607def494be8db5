// The pages of a face logon after the face: the choice among the accounts
// one face matched, the new password, and the welcome page.
#include "fakepages/SamplePageData.h"
#include "shots/PageRun.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"

namespace uigallery {

void ShootLogonPages(Gallery& gallery, const Variant& variant) {
  GalleryController app;
  zandrel::LogonUIProvider& pages = *app.GetLogonUIProvider();

  zandrel::SelectAccountForLogonData choice;
  choice.accounts = fakepages::SampleAccounts(3);
  for (const COLORREF colour : {RGB(190, 150, 120), RGB(120, 150, 190), RGB(150, 190, 120)}) {
    choice.pictures.push_back(fakepages::SolidPicture(120, 160, colour));
  }
  const auto accountPage = app.HoldPage(pages.CreateSelectAccountForLogon(&choice, &app));
  RunPage(*accountPage, {[&] {
    gallery.Shoot(variant, "logon_select_account",
                  "Account choice: one face matched three accounts");
  }});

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
