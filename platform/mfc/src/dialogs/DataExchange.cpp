/*
 * Moves values between a dialog's controls and variables, in the direction that m_bSaveAndValidate
 * gives. A missing control or a failed binding sets m_bFailed, which CDialog::UpdateData turns
 * into its FALSE answer.
 */
#include "platform/mfc/Dialog.h"

namespace {

HWND ItemOf(CDataExchange* exchange, int id) {
  const HWND item = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
  if (item == nullptr) exchange->m_bFailed = TRUE;
  return item;
}

}  // namespace

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  // Exchanges run again with each UpdateData; a control bound by an earlier one is left alone,
  // since binding it twice would fail.
  if (control.m_hWnd != nullptr) return;
  if (!control.SubclassDlgItem(static_cast<UINT>(id), exchange->m_pDlgWnd))
    exchange->m_bFailed = TRUE;
}

void DDX_Text(CDataExchange* exchange, int id, std::wstring& value) {
  const HWND item = ItemOf(exchange, id);
  if (item == nullptr) return;
  if (exchange->m_bSaveAndValidate) {
    value = CWnd::FromHandle(item)->GetWindowText();
  } else {
    ::SetWindowTextW(item, value.c_str());
  }
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
  const HWND item = ItemOf(exchange, id);
  if (item == nullptr) return;
  if (exchange->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(item, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}
