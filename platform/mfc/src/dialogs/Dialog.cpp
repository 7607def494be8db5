/*
 * Runs a modal dialog from a template. DoModal passes the object along as the dialog parameter,
 * DialogProcedure binds it to the window, and WM_INITDIALOG then fills the controls through
 * UpdateData. OnOK reads them back before it closes.
 */
#include "platform/mfc/Dialog.h"

#include "dialogs/DialogBinding.h"
#include "platform/mfc/ModuleState.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(static_cast<WORD>(templateId))), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
  // The answer is the value given to EndDialog, or -1 when the object refused its creation in
  // DialogProcedure.
  return ::DialogBoxParamW(AfxGetResourceHandle(), m_lpszTemplateName,
                           m_pParentWnd == nullptr ? nullptr : m_pParentWnd->m_hWnd, &platform::mfc::DialogProcedure,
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
  // A failed exchange keeps the dialog open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return !exchange.m_bFailed;
}
