// Typed reads and writes of parameters for assertions.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "NMemory.h"
#include "NParameters.h"

namespace testsupport {

// The value of a parameter of an object, or of the type's defaults when
// hObject is NULL.
template <typename T>
T GetParameter(HNType hType, HNObject hObject, NInt id, NInt partId = 0) {
  T value{};
  EXPECT_EQ(NTypeGetParameterW(hType, hObject, partId, static_cast<NUInt>(id), &value), 0) << id;
  return value;
}

template <typename T>
T GetParameter(HNObject hObject, NInt id) {
  return GetParameter<T>(hObject->type, hObject, id);
}

template <typename T>
NResult SetParameter(HNObject hObject, NInt id, T value) {
  return NObjectSetParameterW(hObject, id, &value);
}

// A string parameter as the caller receives it; nullopt for an unset one.
template <typename Char>
std::optional<std::basic_string<Char>> TakeString(Char* text) {
  if (text == nullptr) return std::nullopt;
  std::basic_string<Char> copy(text);
  NFree(text);
  return copy;
}

inline std::optional<std::u16string> GetTextW(HNType hType, HNObject hObject, NInt id,
                                              NInt partId = 0) {
  NWChar* text = nullptr;
  EXPECT_EQ(NTypeGetParameterW(hType, hObject, partId, static_cast<NUInt>(id), &text), 0) << id;
  return TakeString(text);
}

inline std::optional<std::string> GetTextA(HNType hType, HNObject hObject, NInt id,
                                           NInt partId = 0) {
  NAChar* text = nullptr;
  EXPECT_EQ(NTypeGetParameterA(hType, hObject, partId, static_cast<NUInt>(id), &text), 0) << id;
  return TakeString(text);
}

}  // namespace testsupport
