// The common controls the logon pages use: the list view (an icon view over
// a virtual list whose items the owner describes on demand) and the image
// lists it draws from, and the notification header every common control
// sends its parent with WM_NOTIFY.
#pragma once

#include "platform/User32Api.h"
#include "platform/WinDef.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"
#include "platform/WinUser.h"
#include "platform/WinUserControls.h"

// ---- Initialisation -----------------------------------------------------------

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
inline constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;

// Registers the common control classes; the window manager registers them
// with its system classes, so this only checks its argument.
extern "C" WINUSERAPI BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- Notifications ------------------------------------------------------------

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

inline constexpr UINT NM_FIRST = 0U;
inline constexpr UINT NM_CLICK = NM_FIRST - 2U;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3U;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7U;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8U;

// ---- Image lists --------------------------------------------------------------

struct ImageListObject;
using HIMAGELIST = ImageListObject*;

// ImageList_Create's flags: colour depth and whether images carry a mask.
inline constexpr UINT ILC_MASK = 0x00000001;
inline constexpr UINT ILC_COLOR = 0x00000000;
inline constexpr UINT ILC_COLOR24 = 0x00000018;
inline constexpr UINT ILC_COLOR32 = 0x00000020;

// ImageList_Draw's styles.
inline constexpr UINT ILD_NORMAL = 0x00000000;
inline constexpr UINT ILD_TRANSPARENT = 0x00000001;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

extern "C" {
WINUSERAPI HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
WINUSERAPI BOOL ImageList_Destroy(HIMAGELIST list);
WINUSERAPI int ImageList_GetImageCount(HIMAGELIST list);
// Grows or shrinks the list to count images; new images are blank.
WINUSERAPI BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
WINUSERAPI int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// FALSE for an index outside the list.
WINUSERAPI BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
WINUSERAPI BOOL ImageList_Remove(HIMAGELIST list, int index);
WINUSERAPI BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
WINUSERAPI BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
}

// ---- List view ----------------------------------------------------------------

inline constexpr const wchar_t* WC_LISTVIEWW = L"SysListView32";

inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr DWORD LVS_NOLABELWRAP = 0x0080;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_ALIGNTOP = 0x0000;
inline constexpr DWORD LVS_ALIGNLEFT = 0x0800;
inline constexpr DWORD LVS_OWNERDATA = 0x1000;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;

inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
inline constexpr DWORD LVS_EX_FLATSB = 0x00000100;
inline constexpr DWORD LVS_EX_INFOTIP = 0x00000400;

inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETICONSPACING = LVM_FIRST + 53;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
inline constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
inline constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;

// LVM_SETIMAGELIST's and LVM_GETIMAGELIST's list kinds.
inline constexpr WPARAM LVSIL_NORMAL = 0;
inline constexpr WPARAM LVSIL_SMALL = 1;
inline constexpr WPARAM LVSIL_STATE = 2;

// LVM_GETNEXTITEM's search flags.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// LVM_SETITEMCOUNT's flags for a virtual list.
inline constexpr LPARAM LVSICF_NOINVALIDATEALL = 0x00000001;
inline constexpr LPARAM LVSICF_NOSCROLL = 0x00000002;

// LVITEMW's mask and state bits.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;

inline constexpr int I_IMAGECALLBACK = -1;

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
using LPLVITEMW = LVITEMW*;

inline constexpr UINT LVN_FIRST = 0U - 100U;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1U;
inline constexpr UINT LVN_ODCACHEHINT = LVN_FIRST - 13U;
inline constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77U;

// LVN_GETDISPINFOW: the owner of a virtual list fills in what item.mask
// asks for.
struct NMLVDISPINFOW {
  NMHDR hdr;
  LVITEMW item;
};

// LVN_ITEMCHANGED and the item notifications.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
