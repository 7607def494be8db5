/*
 * Fills a list with the account names of the data block and shows the picture stored for the
 * selected one. List position, account index and picture index are one and the same number, so the
 * names have to stay in block order. The block's selection is first brought into range and then
 * sets both the list and the picture. Later selection changes only swap the picture; the final
 * choice is written back when the window is destroyed.
 */
#include "pages/logon/CLogonUIMFC_SelectAccountForLogon.h"

#include "controls/TransparencyMessages.h"
#include "messages/ResourceStrings.h"
#include "pages/logon/AccountIndex.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kAccountChoiceTemplate = 143;
constexpr int kPicture = 1016;
constexpr int kAccountList = 1019;
constexpr unsigned kChooseText = 146;
constexpr unsigned kAccountChoiceTitle = 145;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_SelectAccountForLogon, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
ON_CONTROL(LBN_SELCHANGE, kAccountList, OnSelectionChange)
END_MESSAGE_MAP()

CLogonUIMFC_SelectAccountForLogon::CLogonUIMFC_SelectAccountForLogon(
    SelectAccountForLogonData* data, LogonAppController* controller)
    : LogonUIPage(controller, kAccountChoiceTemplate), data_(data) {}

BOOL CLogonUIMFC_SelectAccountForLogon::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  backButton_.SetStyle(styles.GetCommandButtonStyle());
  accounts_.SetStyle(styles.GetListBoxStyle());
  picture_.SubclassDlgItem(kPicture, this);
  accounts_.SubclassDlgItem(kAccountList, this);
  mainText_.SetWindowText(LoadResourceString(kChooseText).c_str());
  SetWindowText(LoadResourceString(kAccountChoiceTitle).c_str());
  for (const LogonAccount& account : data_->accounts) {
    accounts_.AddString(account.displayName.c_str());
  }
  // The corrected index goes back into the block: with 3 accounts a stored 7 becomes 0, and an
  // empty list gives -1, which skips both the selection and the picture.
  data_->selected = InitialAccountIndex(data_->selected, data_->accounts.size());
  if (data_->selected >= 0) {
    accounts_.SetCurSel(data_->selected);
    // Selecting by code sends no LBN_SELCHANGE, so the first picture has to be shown explicitly.
    ShowPictureOf(data_->selected);
  }
  return TRUE;
}

void CLogonUIMFC_SelectAccountForLogon::OnSelectionChange() {
  const int index = accounts_.GetCurSel();
  if (index >= 0) ShowPictureOf(index);
}

void CLogonUIMFC_SelectAccountForLogon::ShowPictureOf(int index) {
  const auto slot = static_cast<std::size_t>(index);
  if (slot < data_->pictures.size()) {
    picture_.SetPicture(data_->pictures[slot]);
    return;
  }
  // The picture box repaints without erasing and its etched frame paints no
  // inside, which would leave the previous account's face standing beside
  // this account's name: the skin goes under it first.
  {
    CClientDC dc(&picture_);
    SendMessage(kPaintBackgroundMessage, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                reinterpret_cast<LPARAM>(picture_.m_hWnd));
  }
  picture_.SetPicture(SharedBitmap());
}

void CLogonUIMFC_SelectAccountForLogon::OnDestroy() {
  // Stores -1 when nothing is selected, so the index needs a check before it is used on the
  // accounts.
  data_->selected = accounts_.GetCurSel();
  Default();
}

}  // namespace zandrel
