// The credential provider LogonUI talks to: it wraps the system password
// provider, passes every call on, and hands each system tile out wrapped in
// a GlimraCredential. As the controller's current logon provider it takes
// the credentials of a recognised face, tells LogonUI that its credentials
// changed, and on the next enumeration fills the password into that user's
// tile and asks for an auto-logon with it. Credentials that no tile of that
// enumeration takes are forgotten. While nothing is pending, every
// enumeration keeps the UI thread with the face-logon tile running.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "com/ComObjectCount.h"
#include "com/GlimraCredential.h"
#include "com/ReferenceCounted.h"
#include "controller/IGlimraLogonProvider.h"
#include "platform/ComRef.h"
#include "platform/CredentialProvider.h"

namespace zandrel {

class GlimraProvider final : public ReferenceCounted<GlimraProvider, ICredentialProvider>,
                             public IGlimraLogonProvider {
 public:
  GlimraProvider() = default;
  ~GlimraProvider() override;
  GlimraProvider(const GlimraProvider&) = delete;
  GlimraProvider& operator=(const GlimraProvider&) = delete;

  // Only IUnknown and ICredentialProvider: the logon-provider base is the
  // controller's, not LogonUI's.
  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  HRESULT SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags) override;
  HRESULT SetSerialization(
      const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization) override;
  HRESULT Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) override;
  HRESULT UnAdvise() override;
  HRESULT GetFieldDescriptorCount(DWORD* count) override;
  HRESULT GetFieldDescriptorAt(DWORD index,
                               CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) override;
  // Reports only the tiles it could wrap.
  HRESULT GetCredentialCount(DWORD* count, DWORD* defaultCredential,
                             BOOL* autoLogonWithDefault) override;
  HRESULT GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) override;

  // On the UI thread: the account's user name, domain and password become
  // pending, and LogonUI hears that the credentials changed. An account
  // that cannot be resolved throws to the controller's flow.
  void OnLogonCredentials(LogonCredentials credentials) override;

  // The current provider keeps itself alive by a reference of its own until
  // another takes its place; the module lets go of it here when it unloads.
  static void ReleaseCurrent() noexcept;

 private:
  // The credentials a recognised face delivered, waiting for their tile.
  struct Pending {
    LPWSTR userName = nullptr;
    LPWSTR domain = nullptr;
    LPWSTR password = nullptr;
    // Tells this delivery from a later one; 0 while nothing is pending.
    std::uint64_t delivery = 0;
  };

  void BecomeCurrent();
  void ReleaseWrappers() noexcept;
  // Wraps the system tiles; answers the tiles wrapped, the default and the
  // auto-logon flag through the references.
  void WrapTiles(DWORD tiles, DWORD& defaultTile, BOOL& autoLogon);
  // Whether the pending credentials were for this tile's user, whose
  // password it now holds; clears them after a match.
  bool FillPendingPassword(GlimraCredential& tile, LPCWSTR userName);
  // Forgets the pending credentials when they are still the delivery
  // offered to the enumeration that just ended; whether it did.
  bool ForgetUntaken(std::uint64_t offered) noexcept;
  static void Forget(Pending& pending) noexcept;

  CountedComObject counted_;
  std::vector<platform::ComRef<GlimraCredential>> wrappers_;
  platform::ComRef<ICredentialProvider> wrapped_;
  DWORD fieldCount_ = 0;
  DWORD userNameField_ = 0;
  DWORD passwordField_ = 0;
  // The UI thread delivers and reads the events while LogonUI's thread
  // enumerates and advises: both under this lock.
  std::mutex lock_;
  Pending pending_;
  std::uint64_t deliveries_ = 0;
  platform::ComRef<ICredentialProviderEvents> events_;
  UINT_PTR adviseContext_ = 0;
};

}  // namespace zandrel
