// The class object of both of the module's class identifiers: what it
// builds depends only on the interface asked for, the provider for
// ICredentialProvider and the filter for ICredentialProviderFilter.
#pragma once

#include "com/ReferenceCounted.h"
#include "platform/ObjIdl.h"

namespace zandrel {

class CClassFactory final : public ReferenceCounted<CClassFactory, IClassFactory> {
 public:
  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  HRESULT CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override;
  // Holds or lets go of the module through its object count.
  HRESULT LockServer(BOOL lock) override;
};

}  // namespace zandrel
