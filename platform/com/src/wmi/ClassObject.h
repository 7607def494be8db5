// The objects that a query's enumerator hands out.
#pragma once

#include <memory>

#include "wmi/WmiClass.h"

namespace platform::com::wmi {

// One object of the query's answer, sharing the answer; NULL when it cannot
// be had. The caller holds its one reference.
IWbemClassObject* NewClassObject(const WmiClass& wmiClass,
                                 std::shared_ptr<const std::vector<Instance>> answer,
                                 std::size_t index);

}  // namespace platform::com::wmi
