/*
 * Turns the result of a WMI account query into the list of accounts to offer. Rows pass through
 * the cheap flag test first, then the SID lookup, then the group and name test, so group
 * membership is read only for accounts that are enabled and found. Nothing is kept between calls.
 */
#include "pages/xpwrap/InteractiveAccounts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dialogs/PageTrace.h"
#include "unmanaged/accounts/WMIUserAccount.h"
#include "unmanaged/accounts/WinAccount.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel {

namespace {

constexpr char kSite[] = "CLogonUIMFC_XPLogonWrap::GetInteractiveAccounts";
constexpr char kAccountNotFound[] = "Account not found = ";

// Users, Administrators and Power Users.
constexpr std::wstring_view kQualifyingGroups[] = {L"S-1-5-32-545", L"S-1-5-32-544",
                                                   L"S-1-5-32-547"};
constexpr std::wstring_view kGuests = L"S-1-5-32-546";
// The accounts that web and database services make for themselves; the
// comparison is case-sensitive, as it has always been.
constexpr std::wstring_view kServicePrefixes[] = {L"ASPNET", L"IUSR_", L"SQLDebugger"};

// Groups are matched by SID, since their names differ between Windows languages. One qualifying
// group is enough, but Guests overrules it: membership of both S-1-5-32-545 and S-1-5-32-546 gives
// false. Prefixes match the start of the name, so IUSR_WEB is refused.
bool IsInteractive(const WinAccount& account) {
  const std::vector<WinAccount> groups = WinAccount::GetMembershipGroups(account);
  const auto isIn = [&groups](std::wstring_view sid) {
    return std::ranges::any_of(groups, [sid](const WinAccount& g) { return g.GetStrSid() == sid; });
  };
  const std::wstring& name = account.GetUserName();
  return std::ranges::any_of(kQualifyingGroups, isIn) && !isIn(kGuests) &&
         std::ranges::none_of(kServicePrefixes,
                              [&name](std::wstring_view prefix) { return name.starts_with(prefix); });
}

}  // namespace

std::vector<LogonAccount> GetInteractiveAccounts() try {
  std::vector<WMIUserAccount> rows;
  ExecWMIQueryOnLocalSystem(rows);
  std::vector<LogonAccount> accounts;
  for (const WMIUserAccount& row : rows) {
    if (row.disabled != 0 || row.lockout != 0) continue;
    // Declared outside the try block so that the handler covers the lookup alone; an
    // ObjectNotFoundException from the group query below is not taken for a missing account.
    WinAccount account;
    try {
      account = WinAccount::LookupSid(row.sid);
    } catch (const ObjectNotFoundException&) {
      LogSiteText(SourceSite{__FILE__, __LINE__, kSite},
                  (std::string(kAccountNotFound) + ToNarrow(row.sid)).c_str());
      // The failure ends here, so its trace is cleared before the next row.
      ClearThrowSiteTrace();
      continue;
    }
    if (!IsInteractive(account)) continue;
    accounts.push_back({row.sid, row.localAccount != 0, row.DisplayName(), row.domain, row.name});
  }
  return accounts;
} LOGONUI_PAGE_TRACE("XPLogonWrap")

}  // namespace zandrel
