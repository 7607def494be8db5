// What the profile manager wizard's tests keep in the double, whether they
// run the wizard over the fake pages or over the real ones: the identity
// the test process runs as, two accounts, bob and ann, in that order, their
// face profiles, and the operations the wizard asked of the service.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "servicedouble/LogonServiceDouble.h"

namespace servicedouble {

// An administrator's token: the double creates global objects.
inline constexpr char kAdministratorToken[] =
    "user=S-1-5-21-1-2-3-500;group=WD;group=BA;group=S-1-5-5-0-42:0xC0000007;"
    "privilege=SeCreateGlobalPrivilege";
// A standard user: no administrators group, no right to create global
// objects.
inline constexpr char kStandardUserToken[] =
    "user=S-1-5-21-1-2-34;group=WD;group=S-1-5-5-0-42:0xC0000007";
// The account database lines behind the users of the two tokens and bob.
inline constexpr char kTokenAccounts[] =
    "user:GLIMRA-PC:ann:S-1-5-21-1-2-34::\n"
    "user:GLIMRA-PC:bob:S-1-5-21-1-2-345::\n"
    "user:GLIMRA-PC:admin:S-1-5-21-1-2-3-500:Administrators:\n";

inline constexpr wchar_t kBobSid[] = L"S-1-5-21-1-2-345";
inline constexpr wchar_t kAnnSid[] = L"S-1-5-21-1-2-34";
// Ann's place in the account lists.
inline constexpr std::int32_t kAnnIndex = 1;

// An account whose password is "pw-<userName>".
Account WizardAccount(const std::wstring& sid, const std::wstring& userName);
// The double knows bob and ann, in that order.
void KeepBobAndAnn(LogonServiceDouble& service);
// The face profiles, ids from 1, one per owner's SID, each with `picture`
// (the bytes of a picture file) as what ExportPicture hands out.
void SetFaces(LogonServiceDouble& service, const std::vector<std::wstring>& owners,
              const std::vector<std::uint8_t>& picture = {});
std::vector<std::int32_t> FaceIds(LogonServiceDouble& service);
// The operations the double was asked for, without the registration, in
// the order asked.
std::vector<std::string> Operations(const LogonServiceDouble& service);
// Those among `kept`.
std::vector<std::string> OperationsAmong(const LogonServiceDouble& service,
                                         const std::set<std::string>& kept);

}  // namespace servicedouble
