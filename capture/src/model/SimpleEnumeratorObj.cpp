/*
 * Adds lookup by name and a Release that deletes the object at once, without a reference count.
 */
#include "model/SimpleEnumeratorObj.h"

#include <cstring>

namespace capture {

void* BSimpleEnumeratorObj::GetInterface(const char* name) {
  if (name != nullptr && std::strcmp(name, "Enumerator") == 0) {
    return static_cast<IBEnumerator*>(this);
  }
  return nullptr;
}

std::int32_t BSimpleEnumeratorObj::Release() {
  delete this;
  return 0;
}

}  // namespace capture
