// An object handle that is freed when it goes out of scope.
#pragma once

#include <memory>

#include "NObject.h"

namespace nraster {

struct ObjectDeleter {
  void operator()(HNObject object) const { NObjectFree(object); }
};

using OwnedObject = std::unique_ptr<NObject, ObjectDeleter>;

}  // namespace nraster
