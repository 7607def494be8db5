// The one deleter of every shared GDI holder (the controller's pictures,
// the capture page's brushes), so that a picture handed from the controller
// to a page is released the same way whichever side lets it go last.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace zandrel {

// Nothing for a null handle (0); otherwise DeleteObject's non-zero result,
// or the thread's last-error code when DeleteObject fails.
std::uint32_t DeleteGdiObject(void* object) noexcept;

// A GDI handle shared by its copies; the last copy deletes it. When the
// count cannot be allocated the handle is deleted at once and the failure
// passes on (std::shared_ptr calls the deleter before it throws).
template <typename Handle>
std::shared_ptr<std::remove_pointer_t<Handle>> ShareGdiObject(Handle object) {
  return std::shared_ptr<std::remove_pointer_t<Handle>>(
      object, [](Handle owned) { DeleteGdiObject(owned); });
}

}  // namespace zandrel
