/*
 * Deletes a GDI object, returning 0 for null, DeleteObject's nonzero result on success and the
 * last error otherwise.
 */
#include "controller/GdiHolders.h"

#include "platform/WinError.h"
#include "platform/WinGdi.h"

namespace zandrel {

std::uint32_t DeleteGdiObject(void* object) noexcept {
  if (object == nullptr) return 0;
  const BOOL deleted = ::DeleteObject(object);
  return deleted != FALSE ? static_cast<std::uint32_t>(deleted) : ::GetLastError();
}

}  // namespace zandrel
