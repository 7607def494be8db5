// CDialog: a dialog from a template of the current resource module, run
// modally by DoModal. The dialog's window is bound to the object from
// WM_INITDIALOG on. Exceptions pass through: one thrown by a handler leaves
// DoModal after the dialog's window is destroyed.
#pragma once

#include <string>

#include "platform/mfc/Wnd.h"

class CDialog;

// What UpdateData moves between the controls and the object's members.
class AFX_API CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  // TRUE: from the controls into the members.
  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  // Set by an exchange that failed; UpdateData then answers FALSE.
  BOOL m_bFailed = FALSE;
};

// Binds `control` to the dialog's item `id` the first time.
AFX_API void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
AFX_API void DDX_Text(CDataExchange* exchange, int id, std::wstring& value);
// BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE.
AFX_API void DDX_Check(CDataExchange* exchange, int id, int& value);

class AFX_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

  // Runs the dialog and gives EndDialog's value; -1 when the template is
  // missing or the window could not be made.
  virtual INT_PTR DoModal();
  void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
  // Moves data between controls and members; FALSE when an exchange failed.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  virtual BOOL OnInitDialog();

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK();
  virtual void OnCancel();

  LPCWSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

 private:
  LRESULT HandleInitDialog(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
};
