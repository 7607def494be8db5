// A working object of one call (an image, a record) freed with NObjectFree
// on every path out of the scope that made it.
#pragma once

#include <memory>

#include "NObject.h"

namespace nfeatures {

struct ObjectFree {
  void operator()(HNObject hObject) const { NObjectFree(hObject); }
};
using ObjectOwner = std::unique_ptr<NObject, ObjectFree>;

}  // namespace nfeatures
