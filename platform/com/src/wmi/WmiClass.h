// The classes of the namespace root\cimv2: their properties, and the
// objects that their providers read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/WbemCli.h"

namespace platform::com::wmi {

// A property's value: null, a boolean, a number of any integer type, or a
// text.
using Value = std::variant<std::monostate, bool, std::int64_t, std::wstring>;
// One object: the values in the order of its class's properties.
using Instance = std::vector<Value>;

struct Property {
  const wchar_t* name;
  CIMTYPE type;
};

struct WmiClass {
  const wchar_t* name;
  std::span<const Property> properties;
  // The class's objects as they are now; nullopt when they cannot be read.
  std::optional<std::vector<Instance>> (*instances)();
};

// WMI compares the names of classes, properties and namespaces without
// regard to case.
bool SameName(std::wstring_view first, std::wstring_view second);

const WmiClass* FindClass(std::wstring_view name);
std::optional<std::size_t> FindProperty(const WmiClass& wmiClass, std::wstring_view name);

}  // namespace platform::com::wmi
