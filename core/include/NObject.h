// Objects and their type records.
//
// Every object a library hands out is a heap block that starts with a
// two-field header and is described by a static NType record of its library;
// a handle is the object's address. Type records, part tables, parameter sets
// and parameter descriptors are constant static data that the core reads
// across library boundaries, so their field order and widths are fixed.
#pragma once

#include <cstddef>

#include "NDefs.h"

struct NType;

// The header of every object.
struct NObject {
  const NType* type{};
  // NULL for a free-standing object, the owning object for an owned one, or
  // the object's own address for a static object that is never freed.
  NObject* owner{};
};

typedef NObject* HNObject;
typedef const NType* HNType;

typedef HNType (*NTypeOfProc)(void);
typedef void (*NDisposeProc)(HNObject hObject);

// A named sub-component of an object whose parameters are addressed by part id.
struct NTypePart {
  NInt id{};
  const NWChar* name{};
};

// Value types of parameters: the low byte of NParameterDescriptor::valueType.
#define N_VALUE_TYPE_GROUP 0
#define N_VALUE_TYPE_BYTE 1
#define N_VALUE_TYPE_INT16 4
#define N_VALUE_TYPE_UINT32 5
#define N_VALUE_TYPE_INT32 6
#define N_VALUE_TYPE_BOOL 10
#define N_VALUE_TYPE_FLOAT 30
#define N_VALUE_TYPE_DOUBLE 31
#define N_VALUE_TYPE_STRING 100
// Marks a parameter that holds arrayLength values.
#define N_VALUE_TYPE_ARRAY_FLAG 0x400
#define N_VALUE_TYPE_CODE_MASK 0xFF

// Bytes one value of a type occupies in its object (a string is a pointer to
// a wide string the object owns); 0 for a group or an unknown code.
constexpr std::size_t NValueTypeSize(NUInt valueType) {
  switch (valueType & N_VALUE_TYPE_CODE_MASK) {
    case N_VALUE_TYPE_BYTE: return 1;
    case N_VALUE_TYPE_INT16: return 2;
    case N_VALUE_TYPE_UINT32:
    case N_VALUE_TYPE_INT32:
    case N_VALUE_TYPE_BOOL:
    case N_VALUE_TYPE_FLOAT: return 4;
    case N_VALUE_TYPE_DOUBLE: return 8;
    case N_VALUE_TYPE_STRING: return sizeof(NWChar*);
    default: return 0;
  }
}

// Computes, validates and stores, or enumerates a parameter's value. groupBase
// is the address of the enclosing group's block inside the object.
typedef NResult (*NParameterGetProc)(void* groupBase, void* pValue);
typedef NResult (*NParameterSetProc)(void* groupBase, const void* pValue);
typedef NResult (*NParameterEnumerateProc)(NInt index, void* pValue, NWChar* nameBuffer);

// One parameter or group of parameters of a type.
struct NParameterDescriptor {
  NInt id{};
  // Low byte the value type, N_VALUE_TYPE_ARRAY_FLAG for an array; 0 for a group.
  NUInt valueType{};
  NBool isStatic{};
  NBool isReadOnly{};
  const NWChar* name{};
  // Offset of the value (or of a group's block) from the enclosing group's base.
  NUInt place{};
  void* staticValue{};
  NInt arrayLength{};
  const void* minValue{};
  const void* maxValue{};
  NParameterGetProc getter{};
  NParameterSetProc setter{};
  NParameterEnumerateProc enumerateValues{};
  NInt childCount{};
  const NParameterDescriptor* children{};
};

typedef NResult (*NObjectProc)(HNObject hObject);
typedef NResult (*NCanModifyParameterProc)(HNObject hObject, NInt partId, NInt parameterId);
typedef NResult (*NGetPartParameterProc)(HNObject hObject, NInt partId, NUInt parameterKey,
                                         void* pValue);
typedef NResult (*NSetPartParameterProc)(HNObject hObject, NInt partId, NUInt parameterKey,
                                         const void* pValue);
typedef NResult (*NCopyParametersProc)(HNObject hDestination, HNObject hSource);

// The parameters of a type and the type-level operations on them.
struct NParameterSet {
  // A nameless group whose children are the type's top-level parameters.
  const NParameterDescriptor* root{};
  NObjectProc reset{};
  NCanModifyParameterProc canModify{};
  NGetPartParameterProc getParameterA{};
  NGetPartParameterProc getParameterW{};
  NSetPartParameterProc setParameterA{};
  NSetPartParameterProc setParameterW{};
  NCopyParametersProc copyParameters{};
  const void* reserved{};
};

// The static record of a type. A type may append fields of its own after
// these (the streams append their operations); the object functions read
// only these.
struct NType {
  const NWChar* name{};
  // NULL only for NObject; every chain of parents ends there.
  NTypeOfProc parentTypeOf{};
  NUInt flags{};
  NUInt instanceSize{};
  // Parameter places count from the instance address minus this value.
  NUInt parameterBaseOffset{};
  // Releases what an object owns and ends with NObjectFreeInstance. NULL for
  // types never freed free-standing (abstract, always owned or static).
  NDisposeProc dispose{};
  const void* reserved1{};
  const void* reserved2{};
  NInt partCount{};
  const NTypePart* parts{};
  const NParameterSet* parameters{};
  const void* reserved3{};
  const void* reserved4{};
};

static_assert(offsetof(NObject, owner) == sizeof(void*));
static_assert(offsetof(NType, dispose) == 4 * sizeof(void*));
static_assert(offsetof(NType, parameters) == 9 * sizeof(void*));
static_assert(sizeof(NType) == 12 * sizeof(void*));
static_assert(offsetof(NParameterDescriptor, children) == 12 * sizeof(void*));
static_assert(sizeof(NParameterSet) == 9 * sizeof(void*));

NBASE_API NResult NObjectCreate(HNType pType, HNObject* ppObject);
NBASE_API void NObjectFree(HNObject hObject);
NBASE_API void NObjectFreeInstance(HNObject hObject);
NBASE_API HNType NObjectTypeOf(void);
NBASE_API NResult NObjectGetType(HNObject hObject, HNType* pValue);
NBASE_API NResult NTypeIsBaseOf(HNType hType, HNType hOtherType, NBool* pValue);
NBASE_API NResult NTypeIsInstanceOfType(HNType hType, HNObject hObject, NBool* pValue);
NBASE_API NBool NTypeIsInstanceOfTypeInternal(HNType hType, HNObject hObject);
