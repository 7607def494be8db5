#include "com/CClassFactory.h"

#include <new>

#include "com/ComCallGuard.h"
#include "com/ComObjectCount.h"
#include "com/GlimraProvider.h"
#include "com/GlimraProviderFilter.h"
#include "platform/ComRef.h"

namespace zandrel {

namespace {

// A new object handed out through its QueryInterface; the creation's own
// reference is let go either way.
template <typename Object>
HRESULT Build(REFIID interfaceId, void** object) {
  const auto made = platform::ComRef<Object>::Adopt(new (std::nothrow) Object);
  if (!made) return E_OUTOFMEMORY;
  return made->QueryInterface(interfaceId, object);
}

}  // namespace

HRESULT CClassFactory::QueryInterface(REFIID interfaceId, void** object) {
  return AnswerInterface(interfaceId, IID_IClassFactory, object);
}

HRESULT CClassFactory::CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::CClassFactory::CreateInstance"), [&] {
    // A caller may test the pointer rather than the result.
    if (object != nullptr) *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (interfaceId == IID_ICredentialProvider) return Build<GlimraProvider>(interfaceId, object);
    if (interfaceId == IID_ICredentialProviderFilter)
      return Build<GlimraProviderFilter>(interfaceId, object);
    return E_FAIL;
  });
}

HRESULT CClassFactory::LockServer(BOOL lock) {
  if (lock) {
    LockComServer();
  } else {
    UnlockComServer();
  }
  return S_OK;
}

}  // namespace zandrel
