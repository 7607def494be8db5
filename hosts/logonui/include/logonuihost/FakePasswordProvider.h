// A stand-in for the system's password credential provider, registered in
// the process's class table under CLSID_PasswordCredentialProvider so that
// CoCreateInstance finds it as a module would find the real one.
//
// Its tiles come from a list of user names; each tile has a user-name, a
// password and a submit field, and serialises its user name and password.
// Every call to a provider or credential is recorded as one line of text
// (never with a password in it), and any call can be made to fail on demand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CredentialProvider.h"

namespace logonuihost {

// The field identifiers of every tile, in the order of the descriptors.
inline constexpr DWORD kUserNameField = 0;
inline constexpr DWORD kPasswordField = 1;
inline constexpr DWORD kSubmitField = 2;
inline constexpr DWORD kFieldCount = 3;

// Every tile, or only the one of this index.
inline constexpr DWORD kAnyTile = 0xFFFFFFFF;

// A call made to fail: by name ("CreateInstance", "SetUsageScenario",
// "GetStringValue", ...), on one tile or any, once. It answers `result`, or
// throws when `throws` is set, as a faulty system component might.
struct FakeFailure {
  std::string call;
  DWORD tile = kAnyTile;
  HRESULT result = E_FAIL;
  bool throws = false;
};

// The class object, its tiles and its record. Providers and credentials
// point back to it, so it must outlive them and its registration.
class FakePasswordProvider final : public IClassFactory {
 public:
  explicit FakePasswordProvider(std::vector<std::wstring> tileUsers);
  ~FakePasswordProvider();
  FakePasswordProvider(const FakePasswordProvider&) = delete;
  FakePasswordProvider& operator=(const FakePasswordProvider&) = delete;

  // Registers the class object; the destructor revokes it.
  HRESULT Register();

  void Fail(FakeFailure failure) { failures_.push_back(std::move(failure)); }
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  const std::vector<std::wstring>& TileUsers() const { return tileUsers_; }
  // Providers and credentials alive: what a leak would leave above zero.
  int LiveObjects() const { return liveObjects_; }
  // The events a tile was last advised with, null when none.
  ICredentialProviderCredentialEvents* TileEvents(DWORD tile) const;

  // IClassFactory; the object is owned by its creator, not by references.
  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override;
  HRESULT LockServer(BOOL) override { return S_OK; }

  // For the provider and its credentials: records the call and answers the
  // armed failure's result (throwing where armed), or S_OK.
  HRESULT Enter(const char* call, DWORD tile, const std::string& arguments);
  void ObjectMade() { ++liveObjects_; }
  void ObjectDeleted() { --liveObjects_; }
  void SetTileEvents(DWORD tile, ICredentialProviderCredentialEvents* events);

 private:
  std::vector<std::wstring> tileUsers_;
  std::vector<ICredentialProviderCredentialEvents*> tileEvents_;
  std::vector<FakeFailure> failures_;
  std::vector<std::string> calls_;
  int liveObjects_ = 0;
  DWORD cookie_ = 0;
};

// Copies `text` into task memory, as providers hand out texts; null when
// the block cannot be had.
LPWSTR TaskMemoryText(const std::wstring& text);

}  // namespace logonuihost
