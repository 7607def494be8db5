// The forward-only enumerator of a query's answer.
#pragma once

#include <memory>

#include "wmi/WmiClass.h"

namespace platform::com::wmi {

HRESULT CreateEnumerator(const WmiClass& wmiClass, std::vector<Instance> answer,
                         IEnumWbemClassObject** enumerator);

}  // namespace platform::com::wmi
