/*
 * Looks up classes and properties by name, in table order. A property is answered as its position,
 * because the same number indexes the class's properties and the values of an Instance.
 */
#include "wmi/WmiClass.h"

#include "wmi/UserAccountClass.h"
#include "platform/WinText.h"

namespace platform::com::wmi {

namespace {

const WmiClass* const kClasses[] = {&kUserAccountClass};

}  // namespace

bool SameName(std::wstring_view first, std::wstring_view second) {
  // Lengths are passed because a view cut from a query has no terminator.
  return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

const WmiClass* FindClass(std::wstring_view name) {
  for (const WmiClass* wmiClass : kClasses) {
    if (SameName(wmiClass->name, name)) return wmiClass;
  }
  return nullptr;
}

std::optional<std::size_t> FindProperty(const WmiClass& wmiClass, std::wstring_view name) {
  for (std::size_t i = 0; i < wmiClass.properties.size(); ++i) {
    if (SameName(wmiClass.properties[i].name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace platform::com::wmi
