// The WQL that the namespace answers (platform/WbemCli.h tells its form).
#pragma once

#include <optional>
#include <string_view>

#include "wmi/WmiClass.h"

namespace platform::com::wmi {

struct WqlQuery {
  struct Condition {
    std::size_t property;
    Value literal;
  };

  const WmiClass* wmiClass = nullptr;
  std::optional<Condition> condition;

  bool Matches(const Instance& instance) const;
};

// WBEM_E_INVALID_QUERY for text outside the form, WBEM_E_INVALID_CLASS for
// an unknown class.
HRESULT ParseWql(std::wstring_view text, WqlQuery& query);

}  // namespace platform::com::wmi
