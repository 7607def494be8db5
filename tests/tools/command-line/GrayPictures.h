// Small generated pictures for the tools' inputs, written as PNG through
// RasterLib.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace toolstest {

// A width x height 8-bit grey picture whose pixel (x, y) is value(x, y).
void WriteGrayPng(const std::string& path, int width, int height,
                  const std::function<std::uint8_t(int x, int y)>& value);

}  // namespace toolstest
