// CImageList and CListCtrl: thin wrappers over the image lists and the list
// view's messages.
#pragma once

#include <utility>

#include "platform/CommCtrl.h"
#include "platform/mfc/Wnd.h"

// Owns its image list and destroys it when it ends, unless detached.
class AFX_API CImageList : public CObject {
 public:
  CImageList() = default;
  ~CImageList() override { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // Null while no list is held; Create fills it, and Detach and DeleteImageList empty it.
  HIMAGELIST m_hImageList = nullptr;

  operator HIMAGELIST() const { return m_hImageList; }
  // Refuses to replace a list already held, which would otherwise leak; call DeleteImageList
  // first.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (m_hImageList != nullptr) return FALSE;
    m_hImageList = ::ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != nullptr;
  }
  BOOL DeleteImageList() {
    // Detach clears the member before the list is destroyed, so a second call, or the destructor
    // after an explicit one, finds null and answers FALSE without destroying twice.
    return m_hImageList != nullptr && ::ImageList_Destroy(Detach());
  }
  // The caller now has to destroy the returned list.
  HIMAGELIST Detach() { return std::exchange(m_hImageList, nullptr); }
  int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT count) { return ::ImageList_SetImageCount(m_hImageList, count); }
  // The index of the first new image, or -1 on failure. The bitmaps are copied, so the caller
  // still owns both.
  int Add(HBITMAP image, HBITMAP mask) { return ::ImageList_Add(m_hImageList, image, mask); }
  BOOL Replace(int index, HBITMAP image, HBITMAP mask) {
    return ::ImageList_Replace(m_hImageList, index, image, mask);
  }
  BOOL Draw(CDC* dc, int index, POINT at, UINT style) {
    return ::ImageList_Draw(m_hImageList, index, dc->m_hDC, at.x, at.y, style);
  }
};

// Messages to a list view that holds the items itself or, in a virtual list, only their number and
// state.
class AFX_API CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  // The list the view drew from before, of the kind LVSIL_NORMAL or another.
  HIMAGELIST SetImageList(CImageList* list, int kind) {
    // The list pointer is read here, so it must not be null; an empty CImageList removes the
    // view's list. Only the handle is passed on. A view without LVS_SHAREIMAGELISTS destroys its
    // image list when it ends, so the CImageList must then be detached or both would destroy it.
    return reinterpret_cast<HIMAGELIST>(SendMessage(
        LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list->m_hImageList)));
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  // The number of items of a virtual (LVS_OWNERDATA) list.
  BOOL SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL) {
    // The default flag keeps the view from repainting everything when the count changes, so
    // visible items whose content changed need RedrawItems.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), static_cast<LPARAM>(flags)));
  }
  // The search begins after `start`, so -1 includes item 0. To walk the selection, pass
  // LVNI_SELECTED and feed each result back in until -1 comes back.
  int GetNextItem(int start, UINT flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  BOOL SetItemState(int index, UINT state, UINT mask);
  UINT GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
  }
  BOOL EnsureVisible(int index, BOOL partialOk) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
  }
  // Both ends are included. The items are only marked for repainting and are drawn with the next
  // WM_PAINT.
  BOOL RedrawItems(int first, int last) {
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
  }
  // The zero is the mask, and a zero mask means all extended styles are replaced: a bit missing
  // from `style` is turned off. Returns the previous styles.
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
  }
  // The spacing replaced, packed as width and height.
  DWORD SetIconSpacing(int cx, int cy) {
    // Each value gets 16 bits, width in the low half: 80 by 100 is sent as 0x00640050.
    return static_cast<DWORD>(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
  }
};
