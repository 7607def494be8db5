// The bind context keeps the objects bound during one binding alive until
// it is released.
#include <algorithm>
#include <vector>

#include "objects/ComObject.h"
#include "platform/ObjIdl.h"

namespace {

class BindContext final : public platform::com::ComObject<IBindCtx, IID_IBindCtx> {
 public:
  BindContext() = default;

  HRESULT RegisterObjectBound(IUnknown* object) override {
    if (object == nullptr) return E_INVALIDARG;
    return platform::com::WithoutExceptions(E_OUTOFMEMORY, [&] {
      // The push comes first because it is the step that may throw: when the list cannot grow, no
      // reference has been taken and there is nothing to undo.
      bound_.push_back(object);
      object->AddRef();
      return S_OK;
    });
  }
  HRESULT RevokeObjectBound(IUnknown* object) override {
    // An object registered twice has two entries and two references; one revoke drops the first
    // entry and one reference.
    const auto found = std::find(bound_.begin(), bound_.end(), object);
    if (found == bound_.end()) return MK_E_NOOBJECT;
    bound_.erase(found);
    object->Release();
    return S_OK;
  }
  HRESULT ReleaseBoundObjects() override {
    // The list is emptied before the releases, so an object that calls back into this context
    // while it is released does not change the list being walked.
    std::vector<IUnknown*> bound;
    bound.swap(bound_);
    for (IUnknown* object : bound) object->Release();
    return S_OK;
  }

 private:
  ~BindContext() override { ReleaseBoundObjects(); }

  std::vector<IUnknown*> bound_;
};

}  // namespace

HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context) {
  if (context == nullptr) return E_POINTER;
  *context = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  return platform::com::MakeObject<BindContext>(IID_IBindCtx, reinterpret_cast<void**>(context));
}
