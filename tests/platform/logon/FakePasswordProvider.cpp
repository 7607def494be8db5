/*
 * Implements an in-process COM password provider and the class object that makes it.
 * CreateInstance builds a provider holding one reference, lets QueryInterface add the caller's,
 * then drops its own, so a refused interface destroys the new object at once. Field queries are
 * answered from a constant table, with results copied into COM task memory that the caller frees.
 * Constructors, destructors and SetUsageScenario write to one process-wide log, through which a
 * test sees what reached the provider.
 */
#include "platform/logon/FakePasswordProvider.h"

#include <atomic>
#include <new>

namespace testsupport {

namespace {

// The field type is held by reference, so the constant table can name only GUIDs with static
// storage.
struct FieldRow {
  CREDENTIAL_PROVIDER_FIELD_TYPE type;
  const wchar_t* label;
  const GUID& fieldType;
};

// A row's position is also its field id: GetFieldDescriptorAt writes the index into the
// descriptor. Reordering rows therefore changes the ids callers see.
constexpr FieldRow kFields[] = {
    {CPFT_LARGE_TEXT, L"User name", CPFG_LOGON_USERNAME},
    {CPFT_PASSWORD_TEXT, L"Password", CPFG_LOGON_PASSWORD},
};

// The terminator is counted too: "Password" takes 8 + 1 characters. The caller owns the copy, and
// a failed allocation gives null.
LPWSTR TaskMemoryCopy(const wchar_t* text) {
  const std::size_t bytes = (std::char_traits<wchar_t>::length(text) + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (copy != nullptr) std::char_traits<wchar_t>::copy(copy, text, bytes / sizeof(wchar_t));
  return copy;
}

class FakePasswordProvider final : public ICredentialProvider {
 public:
  FakePasswordProvider() { ++FakePasswordProviderState().providersAlive; }
  ~FakePasswordProvider() { --FakePasswordProviderState().providersAlive; }

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The output is already null here, so a refused interface leaves no stale pointer with the
    // caller.
    if (interfaceId != IID_IUnknown && interfaceId != IID_ICredentialProvider) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<ICredentialProvider*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD) override {
    FakePasswordProviderState().scenario = scenario;
    return S_OK;
  }
  HRESULT SetSerialization(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*) override {
    return E_NOTIMPL;
  }
  HRESULT Advise(ICredentialProviderEvents*, UINT_PTR) override { return S_OK; }
  HRESULT UnAdvise() override { return S_OK; }
  HRESULT GetFieldDescriptorCount(DWORD* count) override {
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<DWORD>(std::size(kFields));
    return S_OK;
  }
  HRESULT GetFieldDescriptorAt(DWORD index,
                               CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) override {
    // The index is unsigned, so the upper bound is the whole range check: 0 and 1 pass, 2 is
    // refused.
    if (descriptor == nullptr || index >= std::size(kFields)) return E_INVALIDARG;
    *descriptor = static_cast<CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR*>(
        CoTaskMemAlloc(sizeof(CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR)));
    if (*descriptor == nullptr) return E_OUTOFMEMORY;
    const FieldRow& row = kFields[index];
    **descriptor = {index, row.type, TaskMemoryCopy(row.label), row.fieldType};
    return S_OK;
  }
  HRESULT GetCredentialCount(DWORD* count, DWORD* defaultCredential,
                             BOOL* autoLogonWithDefault) override {
    if (count == nullptr || defaultCredential == nullptr || autoLogonWithDefault == nullptr)
      return E_INVALIDARG;
    *count = 0;
    *defaultCredential = 0;
    *autoLogonWithDefault = FALSE;
    return S_OK;
  }
  HRESULT GetCredentialAt(DWORD, ICredentialProviderCredential** credential) override {
    // There are no tiles, so each index is out of range; the output is still cleared for callers
    // that read it after a failure.
    if (credential != nullptr) *credential = nullptr;
    return E_INVALIDARG;
  }

 private:
  // Starts at 1 for the creator, which must call Release once it has passed the object on.
  std::atomic<ULONG> references_{1};
};

}  // namespace

HRESULT FakePasswordProviderFactory::QueryInterface(REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // No reference is added when the factory hands itself out, since its AddRef and Release return
  // fixed numbers.
  if (interfaceId != IID_IUnknown && interfaceId != IID_IClassFactory) return E_NOINTERFACE;
  *object = static_cast<IClassFactory*>(this);
  return S_OK;
}

HRESULT FakePasswordProviderFactory::CreateInstance(IUnknown* outer, REFIID interfaceId,
                                                    void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  auto* provider = new (std::nothrow) FakePasswordProvider;
  if (provider == nullptr) return E_OUTOFMEMORY;
  // On success the count goes from 1 to 2, and the Release below leaves 1 for the caller. On
  // E_NOINTERFACE it goes from 1 to 0 and the provider is deleted.
  const HRESULT result = provider->QueryInterface(interfaceId, object);
  provider->Release();
  return result;
}

// The log is created at first use and shared by all providers, so a scenario stays recorded after
// its provider is gone.
FakePasswordProviderLog& FakePasswordProviderState() {
  static FakePasswordProviderLog log;
  return log;
}

}  // namespace testsupport
