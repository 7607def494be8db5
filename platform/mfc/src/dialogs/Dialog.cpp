#include "platform/mfc/Dialog.h"

#include "platform/mfc/ModuleState.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog procedure of every CDialog. The dialog manager calls it from
// its default handling; it binds the dialog to its object at WM_INITDIALOG
// (the first message it gets) and hands that message to the object. From
// then on the window's messages reach the object first, and this procedure
// leaves everything to the dialog manager.
INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(dialog) != nullptr) return FALSE;
  auto* object = reinterpret_cast<CDialog*>(lParam);
  if (!object->SubclassWindow(dialog)) return FALSE;
  return AfxCallWndProc(object, dialog, message, wParam, lParam);
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(static_cast<WORD>(templateId))), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
  return ::DialogBoxParamW(AfxGetResourceHandle(), m_lpszTemplateName,
                           m_pParentWnd == nullptr ? nullptr : m_pParentWnd->m_hWnd, &AfxDlgProc,
                           reinterpret_cast<LPARAM>(this));
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  Default();
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return !exchange.m_bFailed;
}
