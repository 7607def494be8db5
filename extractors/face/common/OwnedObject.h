// An object the library made and still owns while a step that may fail
// runs; released once it is handed on.
#pragma once

#include <memory>

#include "NObject.h"

namespace nle {

struct ObjectFree {
  void operator()(HNObject hObject) const { NObjectFree(hObject); }
};
using OwnedObject = std::unique_ptr<NObject, ObjectFree>;

}  // namespace nle
