// The accounts the XP wrap window lists: the filter over the system's local
// accounts, their display names, and an account gone between the query and
// its look-up, which is logged and left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logonui/support/WrapAccounts.h"
#include "pages/xpwrap/InteractiveAccounts.h"
#include "platform/FaultSeams.h"
#include "support/AccountDatabaseFile.h"
#include "support/LogRecordCapture.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace logonuitest {
namespace {

TEST(InteractiveAccountsTest, OnlyUsableLocalAccountsAreListedInTheSystemsOrder) {
  const struct {
    const char* name;
    bool annGone;
    std::vector<std::wstring> displayNames;
  } cases[] = {
      {"every account found", false, {L"Ann Lee (ann)", L"bob", L"iusr_kim", L"Pat Roe (pat)"}},
      {"ann gone before her look-up", true, {L"bob", L"iusr_kim", L"Pat Roe (pat)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::ScopedPlatformRoot root;
    testsupport::SeedAccounts(root.Path(), kWrapAccounts);
    const testsupport::LogRecordCapture log(root.Path() + "/records.log");
    // Ann is the first account looked up: the ones before her are disabled
    // or locked out.
    if (c.annGone) platform::ArmFaultSeam(platform::FaultSeam::kAccountSidGone, {});

    const std::vector<zandrel::LogonAccount> accounts = zandrel::GetInteractiveAccounts();
    platform::DisarmFaultSeam(platform::FaultSeam::kAccountSidGone);

    std::vector<std::wstring> displayNames;
    for (const zandrel::LogonAccount& account : accounts) displayNames.push_back(account.displayName);
    EXPECT_EQ(displayNames, c.displayNames);
    const std::string notFound =
        "[CLogonUIMFC_XPLogonWrap::GetInteractiveAccounts]: Account not found = "
        "S-1-5-21-4-4-4-1001";
    bool logged = false;
    for (const std::string& record : log.Records()) {
      logged = logged || record.find(notFound) != std::string::npos;
    }
    EXPECT_EQ(logged, c.annGone);
    EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  }
}

TEST(InteractiveAccountsTest, AListedAccountCarriesItsRowsTexts) {
  const testsupport::ScopedPlatformRoot root;
  testsupport::SeedAccounts(root.Path(), kWrapAccounts);
  const std::vector<zandrel::LogonAccount> accounts = zandrel::GetInteractiveAccounts();
  ASSERT_FALSE(accounts.empty());
  const zandrel::LogonAccount ann{L"S-1-5-21-4-4-4-1001", true, L"Ann Lee (ann)", L"PC", L"ann"};
  EXPECT_EQ(accounts.front(), ann);
}

}  // namespace
}  // namespace logonuitest
