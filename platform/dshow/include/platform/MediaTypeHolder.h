// A media type handed over by pointer (a stream capability, a stream's
// format, an enumerator's next type): the holder deletes it with its format
// block and its held object when it goes, on every path, so that no caller
// keeps flags of which types are still to be freed.
#pragma once

#include <utility>

#include "platform/MediaTypes.h"

namespace platform::dshow {

class MediaTypeHolder {
 public:
  MediaTypeHolder() = default;
  // Takes over a type made with CreateMediaType.
  explicit MediaTypeHolder(AM_MEDIA_TYPE* type) : type_(type) {}
  MediaTypeHolder(const MediaTypeHolder&) = delete;
  MediaTypeHolder& operator=(const MediaTypeHolder&) = delete;
  MediaTypeHolder(MediaTypeHolder&& other) noexcept : type_(std::exchange(other.type_, nullptr)) {}
  // The type held before goes with `taken`; a holder moved to itself keeps
  // its type.
  MediaTypeHolder& operator=(MediaTypeHolder&& other) noexcept {
    MediaTypeHolder taken(std::move(other));
    std::swap(type_, taken.type_);
    return *this;
  }
  ~MediaTypeHolder() { Reset(); }

  void Reset() { DeleteMediaType(std::exchange(type_, nullptr)); }

  AM_MEDIA_TYPE* Get() const { return type_; }
  AM_MEDIA_TYPE* operator->() const { return type_; }
  AM_MEDIA_TYPE& operator*() const { return *type_; }
  explicit operator bool() const { return type_ != nullptr; }

  // The out-parameter of a call that hands over a type; the type held
  // before is deleted first.
  [[nodiscard]] AM_MEDIA_TYPE** Put() {
    Reset();
    return &type_;
  }

 private:
  AM_MEDIA_TYPE* type_ = nullptr;
};

}  // namespace platform::dshow
