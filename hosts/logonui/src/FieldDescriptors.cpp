/*
 * Fetches a provider's field descriptors in order and frees each at once, the label before the
 * block that points to it; the first failure ends the walk and is returned.
 */
#include "logonuihost/FieldDescriptors.h"

#include "platform/ObjIdl.h"

namespace logonuihost {

HRESULT ReadFieldDescriptors(ICredentialProvider& provider) {
  DWORD fields = 0;
  if (const HRESULT result = provider.GetFieldDescriptorCount(&fields); FAILED(result))
    return result;
  for (DWORD index = 0; index < fields; ++index) {
    CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* descriptor = nullptr;
    if (const HRESULT result = provider.GetFieldDescriptorAt(index, &descriptor); FAILED(result))
      return result;
    // A provider that reports success but gives no descriptor counts as failed.
    if (descriptor == nullptr) return E_POINTER;
    CoTaskMemFree(descriptor->pszLabel);
    CoTaskMemFree(descriptor);
  }
  return S_OK;
}

}  // namespace logonuihost
