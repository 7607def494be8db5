// The standard controls' side of the window manager: the messages, styles,
// notifications and owner-draw records of BUTTON, STATIC, EDIT, LISTBOX and
// COMBOBOX, and the messages a control sends its parent for colours and
// drawing. Numbers are the ones the system's dialog templates and callers
// already carry.
#pragma once

#include "platform/WinDef.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"
#include "platform/WinUser.h"

// ---- Messages every control may receive or send --------------------------------

inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;

// A control asks its parent for the colours and the brush it paints with;
// the wParam is the control's device context, the lParam the control.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
// These seven messages run without a gap from 0x0132 to 0x0138, so one range test can recognise a
// colour request. The number is what names the kind of control, since wParam and lParam have the
// same shape in each.
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

// ---- Scroll bars ----------------------------------------------------------------

// A control with WS_VSCROLL draws its own vertical bar at its right edge
// (the window manager draws no frames) while its content is taller than it.
inline constexpr DWORD WS_VSCROLL = 0x00200000;

// WM_VSCROLL's low word; SB_THUMBPOSITION and SB_THUMBTRACK carry the
// position in the high word.
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
// The high word holds only 16 bits, so a position above 65535 does not survive the trip: 65536
// would arrive as 0.
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// The wheel turned by the signed high word of wParam, WHEEL_DELTA a notch,
// away from the user when positive.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Finer wheels may report less than a full notch. A receiver that divides each delta by 120 loses
// those turns (40 / 120 is 0), so it has to keep the remainder: three deltas of 40 make one notch.
inline constexpr int WHEEL_DELTA = 120;
// The cast to short restores the sign that HIWORD drops. With 0xFF88 in the high word HIWORD gives
// 65416, and the cast turns that into -120, one notch towards the user. The low word, which
// carries key state, is ignored.
inline constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM value) {
  return static_cast<short>(HIWORD(value));
}

// WM_GETDLGCODE's answers: which keys a control keeps from the dialog.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// The answers are separate bits and are joined with OR: a control keeping the arrows and typed
// characters returns 0x0001 | 0x0080 = 0x0081.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Virtual keys the controls handle beyond the dialog's own.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
// These are key codes for WM_KEYDOWN, not characters. 0x25 to 0x28 are also the characters % & '
// and (, and VK_DELETE is the full stop, so testing WM_CHAR against them would swallow ordinary
// typing.
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_F4 = 0x73;

// ---- Owner drawing ------------------------------------------------------------

// DRAWITEMSTRUCT's CtlType and MEASUREITEMSTRUCT's CtlType.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;

// What the owner is asked to draw.
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;

// The item's state while it is drawn.
inline constexpr UINT ODS_SELECTED = 0x0001;
// State bits combine, so test each with a mask rather than comparing the whole value: a selected
// item with the focus arrives as 0x0001 | 0x0010 = 0x0011.
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
inline constexpr UINT ODS_HOTLIGHT = 0x0040;
// Marks a draw of the combo box's own selection field rather than of a row in its list, which lets
// one handler lay the two out differently.
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// Travels by pointer in WM_DRAWITEM's lParam, so sender and receiver must agree on field order and
// sizes. With 4-byte UINTs and 8-byte handles the five leading UINTs fill 20 bytes and hwndItem
// starts at 24 after padding. Reordering or resizing a field breaks callers built against this
// layout.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // The field is unsigned, so a test such as itemID >= 0 passes for the no-item value too. Compare
  // with (UINT)-1 before using it as an index.
  UINT itemID;  // (UINT)-1 when the control has no items to draw
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Travels by pointer in WM_MEASUREITEM's lParam, and the answer comes back in the same record: the
// owner writes itemWidth and itemHeight. It has no window handle, so the owner tells controls
// apart by CtlID.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---- BUTTON -------------------------------------------------------------------

inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
// The low four bits hold one number, not flags. Mask first, then compare: 0x2006 & 0x000F is 6,
// BS_AUTO3STATE with BS_MULTILINE. Testing style & BS_3STATE alone would also match BS_GROUPBOX,
// because 7 contains both bits of 5.
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;
inline constexpr DWORD BS_BITMAP = 0x0080;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_RIGHT = 0x0200;
// Equals BS_LEFT | BS_RIGHT, so mask with BS_CENTER and compare the result; a plain test for
// BS_LEFT is also true of a centred button.
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD BS_VCENTER = 0x0C00;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr DWORD BS_FLAT = 0x8000;

inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;

// BM_GETSTATE's bits beyond the check state.
inline constexpr WPARAM BST_INDETERMINATE = 0x0002;
// The check state, BST_INDETERMINATE included, sits in the two bits below this one. A state of
// 0x000E is therefore indeterminate (0x000E & 3 is 2), pushed and focused at once.
inline constexpr WPARAM BST_PUSHED = 0x0004;
inline constexpr WPARAM BST_FOCUS = 0x0008;

// Notification codes are unique only within one control class: 5 is also LBN_KILLFOCUS and
// CBN_EDITCHANGE. A parent has to know which control sent the WM_COMMAND before reading the code.
inline constexpr WORD BN_DBLCLK = 5;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// ---- STATIC -------------------------------------------------------------------

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BLACKRECT = 0x0004;
inline constexpr DWORD SS_GRAYRECT = 0x0005;
inline constexpr DWORD SS_WHITERECT = 0x0006;
inline constexpr DWORD SS_BLACKFRAME = 0x0007;
inline constexpr DWORD SS_SIMPLE = 0x000B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_ETCHEDHORZ = 0x0010;
inline constexpr DWORD SS_ETCHEDVERT = 0x0011;
inline constexpr DWORD SS_ETCHEDFRAME = 0x0012;
// As with buttons, the type is a number under the mask: 0x020E & 0x001F is 0x0E, SS_BITMAP with
// SS_CENTERIMAGE. SS_LEFT is 0, so it can only be found by masking and comparing.
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_REALSIZEIMAGE = 0x0800;
inline constexpr DWORD SS_SUNKEN = 0x1000;

// Set comes before get here, the reverse of BM_GETIMAGE and BM_SETIMAGE, so the two pairs cannot
// be mapped onto each other by adding one offset.
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;

// STM_SETIMAGE's and BM_SETIMAGE's kinds of image.
inline constexpr WPARAM IMAGE_BITMAP = 0;
inline constexpr WPARAM IMAGE_ICON = 1;

inline constexpr WORD STN_CLICKED = 0;

// ---- EDIT ---------------------------------------------------------------------

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

// The packed result gives the start and the end 16 bits each. Long text needs the two optional
// DWORD pointers in wParam and lParam.
inline constexpr UINT EM_GETSEL = 0x00B0;
// A start of 0 with an end of -1 selects all the text; a start of -1 removes the selection.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETRECT = 0x00B2;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_SETLIMITTEXT = 0x00C5;
// Same number under a second name, so a switch may have a case for only one of the two; listing
// both is a duplicate case and does not compile.
inline constexpr UINT EM_LIMITTEXT = EM_SETLIMITTEXT;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
// Sent before the changed text is shown, while EN_CHANGE follows the redraw, so the numeric order
// is not the order of arrival.
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// ---- LISTBOX ------------------------------------------------------------------

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
// An owner-drawn list without this bit stores only each item's data value, and LB_GETTEXT then
// yields that value instead of a string.
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_NODATA = 0x2000;
inline constexpr DWORD LBS_NOSEL = 0x4000;

inline constexpr UINT LB_ADDSTRING = 0x0180;
// Puts the string at the given index even under LBS_SORT, so mixing it with LB_ADDSTRING can leave
// a sorted list out of order. An index of -1 appends.
inline constexpr UINT LB_INSERTSTRING = 0x0181;
// Later items move down by one: after item 2 goes, the old item 3 is item 2. Delete several from
// the highest index down.
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
// Carries no buffer size. Ask LB_GETTEXTLEN first and allow one more character for the terminator.
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// The answer packs the nearest item's index in the low word and, in the high word, 1 when the
// point lies outside the client area.
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;

inline constexpr LRESULT LB_OKAY = 0;
// Also the answer of LB_GETCURSEL when nothing is selected, so check for it before using a result
// as an index. From LB_GETITEMDATA it cannot be told apart from a stored value of -1.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;

inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SELCANCEL = 3;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// ---- COMBOBOX -----------------------------------------------------------------

inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
// Contains the bits of both CBS_SIMPLE and CBS_DROPDOWN, so style & CBS_DROPDOWN is also true of a
// drop-down list. Compare style & 3 with the wanted type.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
// Combo box bits do not all match the list box ones: LBS_HASSTRINGS is 0x0040, which here means
// CBS_AUTOHSCROLL. Only the two owner-draw bits carry over unchanged, so styles for an inner list
// must be translated one by one.
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
// A wParam of -1 addresses the selection field instead of a list item.
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;

inline constexpr LRESULT CB_OKAY = 0;
// Has the same value as LB_ERR, as CB_ERRSPACE has of LB_ERRSPACE, so a list box's error result
// can be passed on as it is.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
// From here the codes part from the list box's: 3 is LBN_SELCANCEL and 4 is LBN_SETFOCUS there,
// but CBN_KILLFOCUS here. Only the selection change and double click codes agree.
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;
