/*
 * Serves IStorage over a tree of shared nodes. An open storage is an object that holds one node
 * and the mode it was opened with; creating or opening a child checks the request, searches the
 * node's children and wraps the chosen node in a new storage object. A linked child is kept by its
 * parent node, so it can be closed and opened again with its own children intact.
 */
#include "storage/MemoryStorage.h"

#include <algorithm>

#include "objects/ComObject.h"
#include "platform/WinText.h"
#include "storage/StorageRules.h"

namespace platform::com::storage {

namespace {

bool SameName(const std::wstring& element, LPCOLESTR name) {
  // The element's length is passed and -1 has the API measure the terminated `name`. The last TRUE
  // ignores case, so "Data" and "DATA" are one element.
  return CompareStringOrdinal(element.c_str(), static_cast<int>(element.size()), name, -1, TRUE) ==
         CSTR_EQUAL;
}

class MemoryStorage final : public ComObject<IStorage, IID_IStorage> {
 public:
  MemoryStorage(std::shared_ptr<StorageNode> node, DWORD mode)
      : node_(std::move(node)), mode_(mode) {}

  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                        IStorage** storage) override {
    if (storage == nullptr) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (HRESULT checked = CheckRequest(name, mode, true); FAILED(checked)) return checked;
    if (reserved1 != 0 || reserved2 != 0) return STG_E_INVALIDPARAMETER;
    // The right to create comes from the mode this storage was opened with, not from the mode
    // asked for the child.
    if (!AllowsWriting(mode_)) return STG_E_ACCESSDENIED;
    return WithoutExceptions(STG_E_INSUFFICIENTMEMORY, [&] {
      auto made = std::make_shared<StorageNode>(StorageNode{name, {}});
      const auto existing = Find(name);
      if (existing == node_->children.end()) {
        node_->children.push_back(made);
      } else if ((mode & STGM_CREATE) != 0) {
        *existing = made;
      } else {
        // Without STGM_CREATE the existing child is left untouched; with it, the new empty node
        // takes over the same slot.
        return STG_E_FILEALREADYEXISTS;
      }
      return OpenMemoryStorage(std::move(made), mode, storage);
    });
  }

  HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                      IStorage** storage) override {
    if (storage == nullptr) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (HRESULT checked = CheckRequest(name, mode, false); FAILED(checked)) return checked;
    if (priority != nullptr || exclude != nullptr || reserved != 0) return STG_E_INVALIDPARAMETER;
    const auto found = Find(name);
    if (found == node_->children.end()) return STG_E_FILENOTFOUND;
    return OpenMemoryStorage(*found, mode, storage);
  }

 private:
  // The mode is judged before the name, so a call wrong in both gets STG_E_INVALIDFLAG. A null
  // name stops here, before it reaches the string of a new node or the comparison in Find.
  static HRESULT CheckRequest(LPCOLESTR name, DWORD mode, bool creating) {
    if (HRESULT checked = CheckElementMode(mode, creating); FAILED(checked)) return checked;
    return CheckElementName(name);
  }

  std::vector<std::shared_ptr<StorageNode>>::iterator Find(LPCOLESTR name) {
    return std::find_if(node_->children.begin(), node_->children.end(),
                        [&](const auto& child) { return SameName(child->name, name); });
  }

  const std::shared_ptr<StorageNode> node_;
  const DWORD mode_;
};

}  // namespace

HRESULT OpenMemoryStorage(std::shared_ptr<StorageNode> node, DWORD mode, IStorage** storage) {
  return MakeObject<MemoryStorage>(IID_IStorage, reinterpret_cast<void**>(storage),
                                   std::move(node), mode);
}

}  // namespace platform::com::storage
