/*
 * Fills a combo box in vector order, so that in a combo that does not sort, a position is also an
 * account index.
 */
#include "pages/manager/AccountCombo.h"

#include "pages/logon/AccountIndex.h"

namespace zandrel {

void FillAccountCombo(CComboBox& combo, const std::vector<LogonAccount>& accounts,
                      std::int32_t selected) {
  for (const LogonAccount& account : accounts) combo.AddString(account.displayName.c_str());
  const int initial = InitialAccountIndex(selected, accounts.size());
  if (initial >= 0) combo.SetCurSel(initial);
}

}  // namespace zandrel
