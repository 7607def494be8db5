/*
 * Shows an account's pictures in a virtual list, which holds no item data: the control is told
 * only the number of items and asks for each image by notification. The pictures are turned into
 * thumbnails inside the block and copied into an image list, so that item, picture and image share
 * one index. Both buttons go to the controller, whose result is then applied to the page; for a
 * deletion the selected item is stored in the block first.
 */
#include "pages/manager/CLogonUIMFC_ProfileMgr_Manage.h"

#include <boost/format.hpp>

#include "controller/LogonAppController.h"
#include "dialogs/PageMessages.h"
#include "messages/ResourceStrings.h"
#include "platform/CommCtrl.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kManageFacesTemplate = 155;
constexpr int kFaceList = 1021;
constexpr int kDeleteButton = 9;
constexpr int kRegisterButton = 10;
constexpr unsigned kFacesText = 155;
constexpr unsigned kManageFacesTitle = 156;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_ProfileMgr_Manage, CLogonUIMFC_Wizard)
ON_NOTIFY(LVN_GETDISPINFOW, kFaceList, OnGetDisplayInfo)
ON_BN_CLICKED(kDeleteButton, OnDeleteFace)
ON_BN_CLICKED(kRegisterButton, OnRegisterFace)
END_MESSAGE_MAP()

CLogonUIMFC_ProfileMgr_Manage::CLogonUIMFC_ProfileMgr_Manage(ProfileMgrManageData* data,
                                                             LogonAppController* controller)
    : LogonUIPage(controller, kManageFacesTemplate), data_(data) {}

BOOL CLogonUIMFC_ProfileMgr_Manage::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  registerButton_.SetStyle(styles.GetManageButtonStyle());
  deleteButton_.SetStyle(styles.GetManageButtonStyle());
  faces_.SubclassDlgItem(kFaceList, this);
  registerButton_.SubclassDlgItem(kRegisterButton, this);
  deleteButton_.SubclassDlgItem(kDeleteButton, this);
  mainText_.SetWindowText(
      boost::str(MakeFormat(kFacesText) % data_->account.displayName).c_str());
  SetWindowText(LoadResourceString(kManageFacesTitle).c_str());
  CRect client;
  faces_.GetClientRect(&client);
  // The size follows from the height of the list, so the list has to be attached before this line,
  // and FillImageList needs the result.
  thumbnail_ = ThumbnailSizeFor(client.Height());
  // Fills the images only once, as a second pass would make thumbnails out of thumbnails.
  if (static_cast<HIMAGELIST>(images_) == nullptr) FillImageList();
  faces_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | LVS_EX_INFOTIP);
  faces_.SendMessage(LVM_DELETEALLITEMS);
  // Inserts nothing, but sets how many items the list asks about: 4 pictures give items 0 to 3.
  faces_.SetItemCountEx(static_cast<int>(data_->pictures.size()),
                        LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  for (const int id : {IDCANCEL, IDOK}) {
    DisableControl(id);
    HideControl(id);
  }
  return TRUE;
}

void CLogonUIMFC_ProfileMgr_Manage::FillImageList() {
  const int count = static_cast<int>(data_->pictures.size());
  images_.Create(thumbnail_.width, thumbnail_.height, ILC_COLOR32 | ILC_MASK, count, 1);
  // One image list serves both sizes, so the thumbnails appear in the icon view as well as in the
  // small views.
  faces_.SetImageList(&images_, static_cast<int>(LVSIL_SMALL));
  faces_.SetImageList(&images_, static_cast<int>(LVSIL_NORMAL));
  // Create only reserves room and leaves the list without images; Replace needs an index that
  // exists, so the count is set first.
  images_.SetImageCount(static_cast<UINT>(count));
  for (int i = 0; i < count; ++i) {
    // Taken by reference, so the thumbnail replaces the picture in the block itself.
    SharedBitmap& slot = data_->pictures[static_cast<std::size_t>(i)];
    const HDC dc = ::GetDC(m_hWnd);
    MakeThumbnail(dc, slot, thumbnail_.width, thumbnail_.height);
    ::ReleaseDC(m_hWnd, dc);
    images_.Replace(i, slot.Get(), nullptr);
  }
}

void CLogonUIMFC_ProfileMgr_Manage::OnGetDisplayInfo(NMHDR* header, LRESULT* result) {
  auto* const info = reinterpret_cast<NMLVDISPINFOW*>(header);
  const int item = info->item.iItem;
  // Answers only a request for the image, and only for an item with a picture: with 3 pictures,
  // item 3 is left unanswered.
  if (item >= 0 && static_cast<std::size_t>(item) < data_->pictures.size() &&
      (info->item.mask & LVIF_IMAGE) != 0) {
    info->item.iImage = item;
  }
  *result = 0;
}

void CLogonUIMFC_ProfileMgr_Manage::OnDeleteFace() {
  // Starting at -1 makes the search include item 0; with nothing selected the result is -1, and
  // the handler is called all the same.
  data_->selected = faces_.GetNextItem(-1, LVNI_SELECTED);
  ApplyHandlerResult(*this, Controller()->ProfileMgr_Manage_OnDeleteFace(*this));
}

void CLogonUIMFC_ProfileMgr_Manage::OnRegisterFace() {
  ApplyHandlerResult(*this, Controller()->ProfileMgr_Manage_OnCaptureFace(*this));
}

void CLogonUIMFC_ProfileMgr_Manage::OnCancel() { EndDialog(kExitResult); }

}  // namespace zandrel
