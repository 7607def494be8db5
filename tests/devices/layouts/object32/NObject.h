// A stand-in for the core's NObject.h in the 32-bit layout check: the core's
// type records assert their 64-bit layout, while the device records need
// only the object header, two pointers, which is all this declares.
#pragma once

#include "NDefs.h"

typedef struct NType NType;
typedef struct NObject NObject;

struct NObject {
  const NType* type;
  NObject* owner;
};

typedef NObject* HNObject;
typedef const NType* HNType;
