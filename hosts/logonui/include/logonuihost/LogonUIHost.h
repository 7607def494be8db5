// The stand-in for LogonUI: loads a credential-provider module by name,
// takes its provider and filter class objects, and drives them as the logon
// screen does: the filter, then SetUsageScenario, Advise, the field
// descriptors and GetCredentialCount; again on CredentialsChanged; and on a
// default tile with auto-logon, that tile's GetSerialization. At the end it
// releases everything, asks DllCanUnloadNow and frees the module.
//
// All calls into the module are made on the thread that made the host, as
// LogonUI makes them on its own; only CredentialsChanged may come from
// another thread, and it merely wakes WaitForCredentialsChanged.
#pragma once

#include <string>
#include <vector>

#include "platform/ComRef.h"
#include "platform/CredentialProvider.h"
#include "platform/WinModule.h"

namespace logonuihost {

class HostProviderEvents;
class HostTileEvents;

// The class identifiers under which the installation registers the module's
// provider and filter.
inline constexpr CLSID kModuleProviderClass = {
    0x5B07B2D6, 0x02B6, 0x4297, {0xB3, 0xA0, 0x14, 0xF4, 0x51, 0x0F, 0xE9, 0x59}};
inline constexpr CLSID kModuleFilterClass = {
    0x0B59419D, 0x5540, 0x4CC1, {0xA0, 0x02, 0x0A, 0x42, 0x34, 0x03, 0xFE, 0x83}};

class LogonUIHost {
 public:
  // The outcome of one enumeration.
  struct Enumeration {
    HRESULT result = E_FAIL;
    DWORD count = 0;
    DWORD defaultTile = CREDENTIAL_PROVIDER_NO_DEFAULT;
    BOOL autoLogon = FALSE;
    // Tiles whose GetCredentialAt succeeded.
    DWORD tilesTaken = 0;
    // Set when the default tile was asked for its serialisation.
    bool serialised = false;
    HRESULT serialisationResult = E_FAIL;
  };

  LogonUIHost();
  // Finishes first, when Finish was not called.
  ~LogonUIHost();
  LogonUIHost(const LogonUIHost&) = delete;
  LogonUIHost& operator=(const LogonUIHost&) = delete;

  // Loads the module and takes both class objects.
  HRESULT Load(const std::wstring& moduleName);
  // The filter over the password provider and a second, foreign provider,
  // both allowed: the allow flags it leaves.
  HRESULT RunFilter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, std::vector<BOOL>& allow);
  // Creates the provider and sets it up for the scenario: SetUsageScenario,
  // Advise and the field descriptors.
  HRESULT Start(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario);
  // GetCredentialCount and every tile; the default tile's serialisation when
  // the provider asks for auto-logon.
  Enumeration Enumerate();
  // Waits up to `milliseconds` (platform clock) for CredentialsChanged;
  // false when it did not come.
  bool AwaitCredentialsChanged(DWORD milliseconds);
  // The same, and the enumeration that follows when it came.
  bool WaitForCredentialsChanged(DWORD milliseconds, Enumeration& enumeration);
  // Releases everything, asks DllCanUnloadNow (its answer is returned) and
  // frees the module.
  HRESULT Finish();

  // What the last serialisation carried; the password is wiped with the
  // host or the next serialisation.
  const std::wstring& SerialisedUser() const { return serialisedUser_; }
  const std::wstring& SerialisedPassword() const { return serialisedPassword_; }
  // The loaded module, whose resources name the pages it shows.
  HMODULE Module() const { return module_; }
  // The provider as the host holds it, for tests that call it directly.
  ICredentialProvider* Provider() const { return provider_.Get(); }
  ICredentialProviderCredential* Tile(DWORD index) const;
  UINT_PTR AdviseContext() const;
  int CredentialsChangedCount() const;

 private:
  void ReleaseTiles();
  HRESULT Serialise(ICredentialProviderCredential& tile);
  void ForgetSerialisation();

  HMODULE module_ = nullptr;
  HRESULT (*canUnloadNow_)() = nullptr;
  platform::ComRef<IClassFactory> providerClass_;
  platform::ComRef<IClassFactory> filterClass_;
  platform::ComRef<ICredentialProvider> provider_;
  platform::ComRef<HostProviderEvents> providerEvents_;
  platform::ComRef<HostTileEvents> tileEvents_;
  std::vector<platform::ComRef<ICredentialProviderCredential>> tiles_;
  std::wstring serialisedUser_;
  std::wstring serialisedPassword_;
};

}  // namespace logonuihost
