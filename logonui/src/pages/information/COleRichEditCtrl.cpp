#include "pages/information/COleRichEditCtrl.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(COleRichEditCtrl, CRichEditCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL COleRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  HRESULT result = S_OK;
  callback_ = IExRichEditOleCallback::Create(&result);
  if (callback_ == nullptr) return FALSE;
  // WM_CREATE hands the callback over while the window is being made.
  if (!CreateEx(0, RICHEDIT_CLASSW, L"", style, rect, parent, id)) {
    // A callback the control never took is still ours to free; one it took
    // went with its window (PostNcDestroy).
    if (callback_ != nullptr) {
      callback_->AddRef();
      callback_->Release();
      callback_ = nullptr;
    }
    return FALSE;
  }
  if (!callbackSet_) callbackSet_ = SetOLECallback(callback_);
  return TRUE;
}

int COleRichEditCtrl::OnCreate(CREATESTRUCTW*) {
  const LRESULT created = Default();
  if (created != -1 && !callbackSet_) callbackSet_ = SetOLECallback(callback_);
  return static_cast<int>(created);
}

void COleRichEditCtrl::PostNcDestroy() {
  // The control released its reference with its window.
  callback_ = nullptr;
  callbackSet_ = FALSE;
}

}  // namespace zandrel
