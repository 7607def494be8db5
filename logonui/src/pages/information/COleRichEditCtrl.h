// The rich edit of the help pages, with the OLE callback that hands it the
// storages embedded objects would need.
#pragma once

#include "platform/RichOle.h"
#include "platform/mfc/RichEditCtrl.h"

namespace zandrel {

class COleRichEditCtrl : public CRichEditCtrl {
 public:
  // The callback the control holds. Its storages are sub-storages of one
  // temporary compound file, named "REOLEStorage1", "REOLEStorage2" and so
  // on. No error leaves it as an exception.
  class IExRichEditOleCallback final : public IRichEditOleCallback {
   public:
    // A callback with no references yet, or null with the failure in
    // *result when its compound file cannot be made.
    static IExRichEditOleCallback* Create(HRESULT* result);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetNewStorage(LPSTORAGE* storage) override;
    HRESULT GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                              LPOLEINPLACEFRAMEINFO frameInfo) override;
    HRESULT ShowContainerUI(BOOL show) override;
    HRESULT QueryInsertObject(CLSID* classId, LPSTORAGE storage, LONG position) override;
    HRESULT DeleteObject(LPOLEOBJECT object) override;
    HRESULT QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD operation, BOOL really,
                            HGLOBAL metaPicture) override;
    HRESULT ContextSensitiveHelp(BOOL enterMode) override;
    HRESULT GetClipboardData(CHARRANGE* range, DWORD operation, LPDATAOBJECT* data) override;
    HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) override;
    HRESULT GetContextMenu(WORD selectionType, LPOLEOBJECT object, CHARRANGE* range,
                           HMENU* menu) override;

    // The compound file the storages are made in.
    IStorage* RootStorage() const { return root_; }

   private:
    explicit IExRichEditOleCallback(IStorage* root) : root_(root) {}
    ~IExRichEditOleCallback();

    ULONG references_ = 0;
    int storages_ = 0;
    IStorage* root_;
  };

  // Makes the control in `rect` of `parent` and hands it its callback.
  // FALSE when the callback's compound file or the window cannot be made.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The callback handed to the control; null before Create and after the
  // window is gone (the control's reference was the last).
  IExRichEditOleCallback* Callback() const { return callback_; }

 protected:
  int OnCreate(CREATESTRUCTW* creation);
  void PostNcDestroy() override;

 private:
  IExRichEditOleCallback* callback_ = nullptr;
  BOOL callbackSet_ = FALSE;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
