// Finding parameters in a type's descriptor tree and walking the values that
// the engine keeps itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "NObject.h"

namespace nbase::parameters {

// A parameter and the offset of its enclosing group's block from the
// instance address. The offset is signed: with a parameterBaseOffset the
// root group starts below the instance.
struct Located {
  const NParameterDescriptor* descriptor{};
  std::int64_t groupOffset{};
};

// The first parameter with this id in depth-first descriptor order. Groups
// carry ids too, but they hold no value and are never found.
bool FindParameter(const NType& type, NInt id, Located* found);

// Values a parameter holds: arrayLength for an array, else one.
NInt ElementCount(const NParameterDescriptor& descriptor);
// Bytes of a value, or 0 for a descriptor without a known value type or with
// an array length below one.
std::size_t ValueSize(const NParameterDescriptor& descriptor);
bool IsString(const NParameterDescriptor& descriptor);

// Refuses with -10 a descriptor of an unknown value type or with an array
// length below one.
NResult CheckValueShape(const NParameterDescriptor& descriptor);

// A value that the engine itself stores, zeroes on reset and copies: held in
// the object, writable, with neither getter nor setter. Values with a hook
// are the type's to reset and copy.
bool IsPlain(const NParameterDescriptor& descriptor);

// The address of the enclosing group's block, handed to getters and setters.
void* GroupBase(HNObject object, const Located& at);

// Where the value lies: staticValue for a static parameter, else its place
// in the object, which must lie after the header and inside the instance.
// A descriptor whose value cannot be placed is refused with -10.
NResult ValueSlot(const NType& type, const Located& at, HNObject object, NByte** ppSlot);

// One plain value of a type, at offset bytes from the instance address.
struct PlainValue {
  std::int64_t offset{};
  std::size_t size{};
  NInt count{};
  bool isString{};
};

using PlainValueVisitor = NResult (*)(const PlainValue& value, void* context);

// Checks that every plain value of the type lies inside its instance, then
// visits them in descriptor order; stops at the first failure.
NResult WalkPlainValues(const NType& type, PlainValueVisitor visit, void* context);

template <typename Visit>
NResult ForEachPlainValue(const NType& type, Visit&& visit) {
  return WalkPlainValues(
      type,
      [](const PlainValue& value, void* context) {
        return (*static_cast<std::remove_reference_t<Visit>*>(context))(value);
      },
      &visit);
}

}  // namespace nbase::parameters
