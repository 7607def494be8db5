// The account drop-down of the logon and account pages: the accounts'
// display names in block order, the block's account selected.
#pragma once

#include <cstdint>
#include <vector>

#include "controller/LogonRecords.h"
#include "platform/mfc/ListBox.h"

namespace zandrel {

void FillAccountCombo(CComboBox& combo, const std::vector<LogonAccount>& accounts,
                      std::int32_t selected);

}  // namespace zandrel
