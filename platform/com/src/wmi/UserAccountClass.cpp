#include "wmi/UserAccountClass.h"

#include "platform/AccountDatabase.h"

namespace platform::com::wmi {

namespace {

constexpr Property kProperties[] = {
    {L"AccountType", CIM_UINT32},
    {L"Caption", CIM_STRING},
    {L"Description", CIM_STRING},
    {L"Disabled", CIM_BOOLEAN},
    {L"Domain", CIM_STRING},
    {L"FullName", CIM_STRING},
    {L"InstallDate", CIM_DATETIME},
    {L"LocalAccount", CIM_BOOLEAN},
    {L"Lockout", CIM_BOOLEAN},
    {L"Name", CIM_STRING},
    {L"PasswordChangeable", CIM_BOOLEAN},
    {L"PasswordExpires", CIM_BOOLEAN},
    {L"PasswordRequired", CIM_BOOLEAN},
    {L"SID", CIM_STRING},
    {L"SIDType", CIM_UINT8},
    {L"Status", CIM_STRING},
};

constexpr std::int64_t kNormalAccount = 512;
constexpr std::int64_t kSidTypeUser = 1;

// Every user of the database is a local account, disabled and locked out
// as its flags say, with a password that the user may change and that does
// not expire.
Instance InstanceOf(const LocalUserAccount& user) {
  return {kNormalAccount,
          user.domain + L'\\' + user.name,
          std::wstring(),
          user.disabled,
          user.domain,
          user.fullName,
          std::monostate(),
          true,
          user.lockedOut,
          user.name,
          true,
          false,
          true,
          user.sid,
          kSidTypeUser,
          std::wstring(L"OK")};
}

std::optional<std::vector<Instance>> ReadUserAccounts() {
  const std::optional<std::vector<LocalUserAccount>> users = ReadLocalUserAccounts();
  if (!users) return std::nullopt;
  std::vector<Instance> instances;
  for (const LocalUserAccount& user : *users) instances.push_back(InstanceOf(user));
  return instances;
}

}  // namespace

const WmiClass kUserAccountClass = {L"Win32_UserAccount", kProperties, &ReadUserAccounts};

}  // namespace platform::com::wmi
