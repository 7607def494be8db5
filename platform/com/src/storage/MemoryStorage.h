// A storage whose elements are kept in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Storage.h"

namespace platform::com::storage {

// One storage element and the sub-storages it holds. An open storage
// shares its node, so an element replaced while it is open stays whole for
// the opener.
struct StorageNode {
  std::wstring name;
  std::vector<std::shared_ptr<StorageNode>> children;
};

// Opens `node` in `mode` as an IStorage with one reference for the caller.
HRESULT OpenMemoryStorage(std::shared_ptr<StorageNode> node, DWORD mode, IStorage** storage);

}  // namespace platform::com::storage
