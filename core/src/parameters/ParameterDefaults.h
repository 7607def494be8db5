// Default values: what reset restores and what a NULL handle reads.
#pragma once

#include "NObject.h"

namespace nbase::parameters {

// Returns every plain value of the object to zero (freeing plain strings),
// then calls the type's reset, which writes the defaults that are not zero.
NResult ResetParameters(const NType& type, HNObject object);

// A scratch instance of a type that holds its defaults: zero-filled by
// NObjectCreate, then reset. Released through the type's dispose, or
// NObjectFreeInstance for a type without one.
class DefaultInstance {
 public:
  DefaultInstance() = default;
  DefaultInstance(const DefaultInstance&) = delete;
  DefaultInstance& operator=(const DefaultInstance&) = delete;
  ~DefaultInstance();

  NResult Create(const NType& type);
  HNObject object() const { return object_; }

 private:
  HNObject object_{};
};

}  // namespace nbase::parameters
