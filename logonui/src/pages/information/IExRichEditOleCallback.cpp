/*
 * Implements the COM object that a rich edit asks for storages to keep embedded objects in. Create
 * makes a compound file and wraps it in a callback whose reference count starts at zero; the
 * Release that brings the count back to zero deletes the callback, and its destructor releases the
 * file. GetNewStorage makes numbered sub-storages in that file, while the remaining rich edit
 * calls give fixed answers.
 */
#include <cstdio>
#include <new>

#include "pages/information/COleRichEditCtrl.h"

namespace zandrel {

using Callback = COleRichEditCtrl::IExRichEditOleCallback;

namespace {

constexpr DWORD kRootMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kStorageMode =
    STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE;

}  // namespace

Callback* Callback::Create(HRESULT* result) {
  // Given no name, StgCreateDocfile makes a temporary file with a unique one.
  IStorage* root = nullptr;
  *result = StgCreateDocfile(nullptr, kRootMode, 0, &root);
  if (FAILED(*result) || root == nullptr) {
    // A success without a storage becomes a failure, so a null return never comes with a success
    // code.
    if (SUCCEEDED(*result)) *result = E_FAIL;
    return nullptr;
  }
  auto* callback = new (std::nothrow) IExRichEditOleCallback(root);
  if (callback == nullptr) {
    // No callback has taken over the root, so it is released here.
    root->Release();
    *result = E_OUTOFMEMORY;
  }
  return callback;
}

Callback::~IExRichEditOleCallback() { root_->Release(); }

HRESULT Callback::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IRichEditOleCallback) {
    *object = static_cast<IRichEditOleCallback*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// The count is a plain integer, so references must be taken and given back on one thread.
ULONG Callback::AddRef() { return ++references_; }

ULONG Callback::Release() {
  // The result is kept in a local because the object is gone after the delete. A Release at count
  // zero would wrap to 4294967295 and delete nothing, which is why a callback nobody took needs an
  // AddRef before its Release.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT Callback::GetNewStorage(LPSTORAGE* storage) {
  if (storage == nullptr) return E_POINTER;
  // At most "REOLEStorage" and ten digits: well within an element name's 31.
  wchar_t name[32];
  // The first name is REOLEStorage1. The number moves on even when CreateStorage fails, so names
  // do not repeat; with STGM_CREATE a repeated name would replace the earlier storage.
  std::swprintf(name, std::size(name), L"REOLEStorage%d", ++storages_);
  return root_->CreateStorage(name, kStorageMode, 0, 0, storage);
}

// The rich edit reads the outputs only after S_OK; they are nulled all the
// same, and the calls refuse, as no help text embeds an object.
HRESULT Callback::GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                    LPOLEINPLACEFRAMEINFO) {
  if (frame != nullptr) *frame = nullptr;
  if (document != nullptr) *document = nullptr;
  return E_NOTIMPL;
}

HRESULT Callback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data) {
  if (data != nullptr) *data = nullptr;
  return E_NOTIMPL;
}

HRESULT Callback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* menu) {
  if (menu != nullptr) *menu = nullptr;
  return E_NOTIMPL;
}

// These agree to whatever the control asks and leave their arguments as they came;
// GetDragDropEffect, for one, does not change the effect.
HRESULT Callback::ShowContainerUI(BOOL) { return S_OK; }
HRESULT Callback::QueryInsertObject(CLSID*, LPSTORAGE, LONG) { return S_OK; }
HRESULT Callback::DeleteObject(LPOLEOBJECT) { return S_OK; }
HRESULT Callback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return S_OK; }
HRESULT Callback::ContextSensitiveHelp(BOOL) { return S_OK; }
HRESULT Callback::GetDragDropEffect(BOOL, DWORD, LPDWORD) { return S_OK; }

}  // namespace zandrel
