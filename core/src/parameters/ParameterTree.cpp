/*
 * Locates parameters in a type's descriptor tree and turns the places of groups and children into
 * offsets from the instance. FindParameter yields a descriptor with its group's offset, which
 * ValueSlot turns into a checked address. WalkPlainValues runs over the same tree for reset and
 * copy, handing out only the values the engine keeps itself. The values are read and written by
 * the callers, not here.
 */
#include "parameters/ParameterTree.h"

#include "nbase/NCheck.h"

namespace nbase::parameters {

namespace {

// Places add up on the way down. With parameterBaseOffset 16, a group at place 24 and a child at
// place 8, the root is at -16, groupOffset becomes 8 and the value lies at 16.
bool FindInGroup(const NParameterDescriptor& group, std::int64_t groupOffset, NInt id,
                 Located* found) {
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    if (child.valueType == N_VALUE_TYPE_GROUP) {
      if (FindInGroup(child, groupOffset + child.place, id, found)) return true;
    } else if (child.id == id) {
      *found = {&child, groupOffset};
      return true;
    }
  }
  return false;
}

// The root group's block starts parameterBaseOffset bytes below the instance.
std::int64_t RootOffset(const NType& type) { return -std::int64_t{type.parameterBaseOffset}; }

NResult InvalidDescriptor() {
  return Fail(N_E_ARGUMENT, u"The parameter's descriptor does not fit its type");
}

// Sizes in 64 bits: offsets are signed and a size may reach 2^34.
NResult CheckPlacement(const NType& type, const NParameterDescriptor& descriptor,
                       std::int64_t offset, std::size_t* pSize) {
  const std::size_t size = ValueSize(descriptor);
  // A value may end exactly where the instance ends: in one of 48 bytes, 8 bytes at offset 40 stay
  // within the upper limit, at offset 44 they do not.
  if (size == 0 || offset < static_cast<std::int64_t>(sizeof(NObject)) ||
      offset + static_cast<std::int64_t>(size) > std::int64_t{type.instanceSize}) {
    return InvalidDescriptor();
  }
  *pSize = size;
  return N_OK;
}

template <typename Visit>
NResult WalkGroup(const NParameterDescriptor& group, std::int64_t groupOffset, Visit& visit) {
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    const std::int64_t offset = groupOffset + child.place;
    NResult result = N_OK;
    if (child.valueType == N_VALUE_TYPE_GROUP) {
      result = WalkGroup(child, offset, visit);
    } else if (IsPlain(child)) {
      result = visit(child, offset);
    }
    if (NFailed(result)) return result;
  }
  return N_OK;
}

template <typename Visit>
NResult WalkTree(const NType& type, Visit&& visit) {
  const NParameterSet* parameters = type.parameters;
  if (parameters == nullptr || parameters->root == nullptr) return N_OK;
  return WalkGroup(*parameters->root, RootOffset(type), visit);
}

}  // namespace

bool FindParameter(const NType& type, NInt id, Located* found) {
  const NParameterSet* parameters = type.parameters;
  return parameters != nullptr && parameters->root != nullptr &&
         FindInGroup(*parameters->root, RootOffset(type), id, found);
}

NInt ElementCount(const NParameterDescriptor& descriptor) {
  return (descriptor.valueType & N_VALUE_TYPE_ARRAY_FLAG) != 0 ? descriptor.arrayLength : 1;
}

std::size_t ValueSize(const NParameterDescriptor& descriptor) {
  const NInt count = ElementCount(descriptor);
  // The count is tested before the cast, since a negative length would turn into a huge size_t.
  return count < 1 ? 0 : NValueTypeSize(descriptor.valueType) * static_cast<std::size_t>(count);
}

bool IsString(const NParameterDescriptor& descriptor) {
  return (descriptor.valueType & N_VALUE_TYPE_CODE_MASK) == N_VALUE_TYPE_STRING;
}

bool IsPlain(const NParameterDescriptor& descriptor) {
  return !descriptor.isStatic && !descriptor.isReadOnly && descriptor.getter == nullptr &&
         descriptor.setter == nullptr;
}

void* GroupBase(HNObject object, const Located& at) {
  // A static parameter's hook can run without an object; it then gets NULL instead of an offset
  // from NULL.
  if (object == nullptr) return nullptr;
  return reinterpret_cast<NByte*>(object) + at.groupOffset;
}

NResult CheckValueShape(const NParameterDescriptor& descriptor) {
  return ValueSize(descriptor) == 0 ? InvalidDescriptor() : N_OK;
}

NResult ValueSlot(const NType& type, const Located& at, HNObject object, NByte** ppSlot) {
  const NParameterDescriptor& descriptor = *at.descriptor;
  if (descriptor.isStatic) {
    if (descriptor.staticValue == nullptr) return InvalidDescriptor();
    *ppSlot = static_cast<NByte*>(descriptor.staticValue);
    return N_OK;
  }
  // From here on an object is required: GetValue has put a scratch instance in place of NULL, and
  // SetParameter has refused it.
  const std::int64_t offset = at.groupOffset + descriptor.place;
  std::size_t size = 0;
  N_CHECK(CheckPlacement(type, descriptor, offset, &size));
  *ppSlot = reinterpret_cast<NByte*>(object) + offset;
  return N_OK;
}

NResult WalkPlainValues(const NType& type, PlainValueVisitor visit, void* context) {
  // The checking pass covers the whole tree before the first visit, so a misplaced value cannot
  // stop a reset or an exchange halfway, with some values already changed.
  N_CHECK(WalkTree(type, [&type](const NParameterDescriptor& descriptor, std::int64_t offset) {
    std::size_t size = 0;
    return CheckPlacement(type, descriptor, offset, &size);
  }));
  return WalkTree(type, [&](const NParameterDescriptor& descriptor, std::int64_t offset) {
    const PlainValue value = {.offset = offset, .size = ValueSize(descriptor),
                              .count = ElementCount(descriptor), .isString = IsString(descriptor)};
    return visit(value, context);
  });
}

}  // namespace nbase::parameters
