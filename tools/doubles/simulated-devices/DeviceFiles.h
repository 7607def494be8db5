// The files that make simulated devices present: one file per device in
// devices/<kind>/ under the platform root, of "key=value" lines.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace simdevices {

using DeviceFile = std::map<std::string, std::string, std::less<>>;

// The readable files devices/<kind>/*<extension>, in name order; a file
// larger than a few kilobytes is passed over.
std::vector<DeviceFile> ReadDeviceFiles(std::string_view kind, std::string_view extension);

}  // namespace simdevices
