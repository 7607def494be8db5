// The callback through which a rich edit control asks its owner for what
// embedded objects need: storages, in-place frames, menus and the answers
// of drag and drop and the clipboard. The owner hands it to the control
// with EM_SETOLECALLBACK (platform/RichEdit.h).
#pragma once

#include "platform/Storage.h"
#include "platform/WinResources.h"

struct IOleObject;
struct IDataObject;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct OLEINPLACEFRAMEINFO;
struct CHARRANGE;
struct HMENU__;

using LPOLEOBJECT = IOleObject*;
using LPDATAOBJECT = IDataObject*;
using LPOLEINPLACEFRAME = IOleInPlaceFrame*;
using LPOLEINPLACEUIWINDOW = IOleInPlaceUIWindow*;
using LPOLEINPLACEFRAMEINFO = OLEINPLACEFRAMEINFO*;
using CLIPFORMAT = WORD;
// As User32 declares it; the COM layer sits below User32.
using HMENU = HMENU__*;

inline constexpr IID IID_IRichEditOleCallback = {
    0xDBE70894, 0xC14F, 0x49B1, {0x92, 0x5F, 0xF5, 0x29, 0xD3, 0x84, 0x69, 0x69}};

struct IRichEditOleCallback : IUnknown {
  // A new storage for an object that is inserted or read from a stream.
  virtual HRESULT GetNewStorage(LPSTORAGE* storage) = 0;
  virtual HRESULT GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                    LPOLEINPLACEFRAMEINFO frameInfo) = 0;
  virtual HRESULT ShowContainerUI(BOOL show) = 0;
  // S_OK lets the object of class `classId` be inserted at `position`.
  virtual HRESULT QueryInsertObject(CLSID* classId, LPSTORAGE storage, LONG position) = 0;
  virtual HRESULT DeleteObject(LPOLEOBJECT object) = 0;
  virtual HRESULT QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD operation,
                                  BOOL really, HGLOBAL metaPicture) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* range, DWORD operation, LPDATAOBJECT* data) = 0;
  virtual HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) = 0;
  virtual HRESULT GetContextMenu(WORD selectionType, LPOLEOBJECT object, CHARRANGE* range,
                                 HMENU* menu) = 0;
};
