// Compound files exist only as temporary files in memory: the one user, a
// rich edit's OLE callback, keeps its objects for the life of the control.
#include <memory>

#include "objects/ComObject.h"
#include "storage/MemoryStorage.h"
#include "storage/StorageRules.h"

HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved, IStorage** storage) {
  if (storage == nullptr) return E_POINTER;
  *storage = nullptr;
  if (name != nullptr) return E_NOTIMPL;
  if (reserved != 0) return STG_E_INVALIDPARAMETER;
  if (HRESULT checked = platform::com::storage::CheckDocfileMode(mode); FAILED(checked))
    return checked;
  return platform::com::WithoutExceptions(STG_E_INSUFFICIENTMEMORY, [&] {
    return platform::com::storage::OpenMemoryStorage(
        std::make_shared<platform::com::storage::StorageNode>(), mode, storage);
  });
}
