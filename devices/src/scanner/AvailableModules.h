// The scanner modules present: "A;BC" for FPSmmA.so and FPSmmBC.so in the
// "FPSmm" folder, in search order.
#pragma once

#include <string>

#include "NErrors.h"

namespace sensorhub {

inline constexpr const wchar_t* kScannerFolder = L"FPSmm";

NResult AvailableScannerModules(std::u16string* text);

}  // namespace sensorhub
