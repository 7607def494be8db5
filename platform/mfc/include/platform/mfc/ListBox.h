// CListBox and CComboBox: thin wrappers over the list controls' messages.
// Owner-drawn ones draw and measure their items themselves: their parent's
// WM_DRAWITEM and WM_MEASUREITEM reach DrawItem and MeasureItem.
#pragma once

#include <string>

#include "platform/WinUserControls.h"
#include "platform/mfc/Wnd.h"

// Both classes turn calls into messages to the control, which holds the items, the selection and
// the item data; the objects store nothing themselves. Items are addressed by zero-based index,
// and failures come back as the control's negative codes. For owner drawing, OnChildNotify is the
// way in from the parent, and a derived class overrides DrawItem and MeasureItem, which do nothing
// here.
class AFX_API CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  int GetCount() const { return Int(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(LB_GETCURSEL)); }
  // An index of -1 clears the selection, and the answer is then LB_ERR although nothing failed.
  // The parent gets no selection-change notification for a change made this way.
  int SetCurSel(int index) { return Int(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  int GetTopIndex() const { return Int(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return Int(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  // A sorted list places the item by its text, so use the returned index for SetItemData rather
  // than assuming the item is last.
  int AddString(LPCWSTR item) { return Int(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item))); }
  // Index -1 appends. The item goes exactly where asked, even in a sorted list.
  int InsertString(int index, LPCWSTR item) {
    return Int(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  // Later items move down by one, so a loop that deletes several must run from the highest index
  // to the lowest. Returns the number of items left.
  int DeleteString(UINT index) { return Int(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  // The item's text; empty for an index out of range.
  std::wstring GetText(int index) const;
  // A bad index gives LB_ERR, which here reads as all bits set and cannot be told from such a
  // value stored on purpose.
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  int GetItemHeight(int index) const {
    return Int(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
  }
  int SetItemHeight(int index, UINT height) {
    return Int(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
  }
  int GetItemRect(int index, LPRECT rect) const {
    return Int(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }

  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // Narrows the pointer-sized answer; the negative codes LB_ERR (-1) and LB_ERRSPACE (-2) keep
  // their value.
  static int Int(LRESULT value) { return static_cast<int>(value); }
};

// The same scheme over the CB_ messages, whose numbers differ from the LB_ ones, so the two
// families must not be mixed.
class AFX_API CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  int GetCount() const { return Int(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return Int(SendMessage(CB_GETCURSEL)); }
  // Index -1 clears the selection and the text shown in the box. As with the list box, the parent
  // is not notified.
  int SetCurSel(int index) { return Int(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  int AddString(LPCWSTR item) { return Int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item))); }
  int InsertString(int index, LPCWSTR item) {
    return Int(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  int DeleteString(UINT index) { return Int(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  // The item's text; empty for an index out of range.
  std::wstring GetLBText(int index) const;
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return Int(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  // Index -1 asks for the height of the selection field instead of a list item; SetItemHeight
  // takes -1 in the same sense.
  int GetItemHeight(int index) const {
    return Int(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
  }
  int SetItemHeight(int index, UINT height) {
    return Int(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
  }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }

  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  static int Int(LRESULT value) { return static_cast<int>(value); }
};
