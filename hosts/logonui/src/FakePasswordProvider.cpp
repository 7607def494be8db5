/*
 * Serves as the class object for the password provider and as the shared record behind the objects
 * it creates. Once Register has run, COM can hand out this object, and CreateInstance makes a
 * FakeProvider that refers back to it. The provider and its tiles report their calls to Enter,
 * which logs them and fires armed failures, and the tiles leave their events pointers here for
 * TileEvents to return.
 */
#include "logonuihost/FakePasswordProvider.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/ComRef.h"
#include "platform/ObjIdl.h"
#include "src/FakeProvider.h"

namespace logonuihost {

// The copy includes the terminator: "Password" takes 8 + 1 characters. The caller frees it with
// CoTaskMemFree; null means that memory ran out.
LPWSTR TaskMemoryText(const std::wstring& text) {
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy != nullptr) std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
  return copy;
}

// The size is read from tileUsers_ because the parameter has been moved from by then, so
// tileUsers_ must be declared before tileEvents_.
FakePasswordProvider::FakePasswordProvider(std::vector<std::wstring> tileUsers)
    : tileUsers_(std::move(tileUsers)), tileEvents_(tileUsers_.size(), nullptr) {}

FakePasswordProvider::~FakePasswordProvider() {
  // A zero cookie means there is no registration to take back. Otherwise COM would keep a pointer
  // to a destroyed object.
  if (cookie_ != 0) CoRevokeClassObject(cookie_);
}

HRESULT FakePasswordProvider::Register() {
  return CoRegisterClassObject(CLSID_PasswordCredentialProvider, this, CLSCTX_INPROC_SERVER,
                               REGCLS_MULTIPLEUSE, &cookie_);
}

ICredentialProviderCredentialEvents* FakePasswordProvider::TileEvents(DWORD tile) const {
  return tile < tileEvents_.size() ? tileEvents_[tile] : nullptr;
}

void FakePasswordProvider::SetTileEvents(DWORD tile, ICredentialProviderCredentialEvents* events) {
  if (tile < tileEvents_.size()) tileEvents_[tile] = events;
}

// Logs the call before looking for a failure, so failed calls are logged too. For example,
// "GetFieldState" on tile 1 with argument "2" becomes "GetFieldState tile 1 2".
HRESULT FakePasswordProvider::Enter(const char* call, DWORD tile, const std::string& arguments) {
  std::string line = call;
  if (tile != kAnyTile) line += " tile " + std::to_string(tile);
  if (!arguments.empty()) line += " " + arguments;
  calls_.push_back(std::move(line));
  const auto armed = std::find_if(failures_.begin(), failures_.end(), [&](const FakeFailure& f) {
    return f.call == call && (f.tile == kAnyTile || f.tile == tile);
  });
  if (armed == failures_.end()) return S_OK;
  // Copied out because the erase destroys the entry. Each armed failure fires once, and when
  // several match, the earliest in the list goes first.
  const FakeFailure failure = *armed;
  failures_.erase(armed);
  if (failure.throws) throw std::runtime_error(std::string("fake provider failed in ") + call);
  return failure.result;
}

HRESULT FakePasswordProvider::QueryInterface(REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (interfaceId != IID_IUnknown && interfaceId != IID_IClassFactory) return E_NOINTERFACE;
  *object = static_cast<IClassFactory*>(this);
  return S_OK;
}

HRESULT FakePasswordProvider::CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // An armed failure comes before the aggregation check, but a null output pointer is refused
  // without being recorded.
  if (const HRESULT result = Enter("CreateInstance", kAnyTile, {}); FAILED(result)) return result;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // The creation's reference goes once the caller has its own.
  const auto provider =
      platform::ComRef<FakeProvider>::Adopt(new (std::nothrow) FakeProvider(*this));
  if (!provider) return E_OUTOFMEMORY;
  // If the interface is refused, no other reference was taken and the provider is destroyed on
  // return.
  return provider->QueryInterface(interfaceId, object);
}

}  // namespace logonuihost
