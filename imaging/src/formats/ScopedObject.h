// An object handle that is freed with NObjectFree when it goes out of scope,
// for the streams, images and image files the format code makes on the way.
#pragma once

#include "NObject.h"

namespace nraster {

class ScopedObject {
 public:
  ScopedObject() = default;
  explicit ScopedObject(HNObject object) : object_(object) {}
  ScopedObject(const ScopedObject&) = delete;
  ScopedObject& operator=(const ScopedObject&) = delete;
  ~ScopedObject() { NObjectFree(object_); }

  // The place for a function that hands out an object to store it; the
  // object held so far is freed.
  HNObject* Out() {
    NObjectFree(object_);
    object_ = nullptr;
    return &object_;
  }

  HNObject get() const { return object_; }

  // Hands the object over to the caller.
  HNObject Release() {
    HNObject object = object_;
    object_ = nullptr;
    return object;
  }

 private:
  HNObject object_ = nullptr;
};

}  // namespace nraster
