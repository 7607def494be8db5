// The filters that the graph may put between two pins that do not connect
// directly, tried in order.
#pragma once

#include <span>

#include "platform/StrmIf.h"

namespace platform::dshow {

struct ConverterClass {
  LPCWSTR name;
  HRESULT (*create)(IBaseFilter** filter);
};

std::span<const ConverterClass> Converters();

}  // namespace platform::dshow
