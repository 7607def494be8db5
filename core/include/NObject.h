// Objects and their type records.
//
// Every object a library hands out is a heap block that starts with a
// two-field header and is described by a static NType record of its library;
// a handle is the object's address. Type records, part tables, parameter sets
// and parameter descriptors are constant static data that the core reads
// across library boundaries, so their field order and widths are fixed.
#pragma once

#include <assert.h>
#include <stddef.h>

#include "NDefs.h"

// Tag and type names alike, so C code can name the structures as C++ does.
typedef struct NType NType;
typedef struct NObject NObject;
typedef struct NTypePart NTypePart;
typedef struct NParameterDescriptor NParameterDescriptor;
typedef struct NParameterSet NParameterSet;

// The header of every object.
struct NObject {
  const NType* type N_ZERO_INIT;
  // NULL for a free-standing object, the owning object for an owned one, or
  // the object's own address for a static object that is never freed.
  NObject* owner N_ZERO_INIT;
};

typedef NObject* HNObject;
typedef const NType* HNType;

typedef HNType (*NTypeOfProc)(void);
typedef void (*NDisposeProc)(HNObject hObject);

// A named sub-component of an object whose parameters are addressed by part id.
struct NTypePart {
  NInt id N_ZERO_INIT;
  const NWChar* name N_ZERO_INIT;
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
N_CONSTEXPR_FUNCTION size_t NValueTypeSize(NUInt valueType) {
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
  NInt id N_ZERO_INIT;
  // Low byte the value type, N_VALUE_TYPE_ARRAY_FLAG for an array; 0 for a group.
  NUInt valueType N_ZERO_INIT;
  NBool isStatic N_ZERO_INIT;
  NBool isReadOnly N_ZERO_INIT;
  const NWChar* name N_ZERO_INIT;
  // Offset of the value (or of a group's block) from the enclosing group's base.
  NUInt place N_ZERO_INIT;
  void* staticValue N_ZERO_INIT;
  NInt arrayLength N_ZERO_INIT;
  const void* minValue N_ZERO_INIT;
  const void* maxValue N_ZERO_INIT;
  NParameterGetProc getter N_ZERO_INIT;
  NParameterSetProc setter N_ZERO_INIT;
  NParameterEnumerateProc enumerateValues N_ZERO_INIT;
  NInt childCount N_ZERO_INIT;
  const NParameterDescriptor* children N_ZERO_INIT;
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
  const NParameterDescriptor* root N_ZERO_INIT;
  NObjectProc reset N_ZERO_INIT;
  NCanModifyParameterProc canModify N_ZERO_INIT;
  NGetPartParameterProc getParameterA N_ZERO_INIT;
  NGetPartParameterProc getParameterW N_ZERO_INIT;
  NSetPartParameterProc setParameterA N_ZERO_INIT;
  NSetPartParameterProc setParameterW N_ZERO_INIT;
  NCopyParametersProc copyParameters N_ZERO_INIT;
  const void* reserved N_ZERO_INIT;
};

// The static record of a type. A type may append fields of its own after
// these (the streams append their operations); the object functions read
// only these.
struct NType {
  const NWChar* name N_ZERO_INIT;
  // NULL only for NObject; every chain of parents ends there.
  NTypeOfProc parentTypeOf N_ZERO_INIT;
  NUInt flags N_ZERO_INIT;
  NUInt instanceSize N_ZERO_INIT;
  // Parameter places count from the instance address minus this value.
  NUInt parameterBaseOffset N_ZERO_INIT;
  // Releases what an object owns and ends with NObjectFreeInstance. NULL for
  // types never freed free-standing (abstract, always owned or static).
  NDisposeProc dispose N_ZERO_INIT;
  const void* reserved1 N_ZERO_INIT;
  const void* reserved2 N_ZERO_INIT;
  NInt partCount N_ZERO_INIT;
  const NTypePart* parts N_ZERO_INIT;
  const NParameterSet* parameters N_ZERO_INIT;
  const void* reserved3 N_ZERO_INIT;
  const void* reserved4 N_ZERO_INIT;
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
