/*
 * Locks the pixel mutexes of one or two bitmaps, trying first without blocking, and passes a fault
 * seam only when it has to wait.
 */
#include "objects/PixelsHeld.h"

#include "platform/FaultSeams.h"

namespace platform::gdi {

PixelsHeld::PixelsHeld(const Bitmap& first, const Bitmap* second)
    : first_(first.PixelMutex(), std::defer_lock) {
  // Locking one std::mutex twice from a thread is undefined, so a second bitmap that shares the
  // first's mutex adds no lock.
  if (second != nullptr && &second->PixelMutex() != first_.mutex()) {
    second_ = std::unique_lock(second->PixelMutex(), std::defer_lock);
    if (std::try_lock(first_, second_) == -1) return;
    FaultSeamPass(FaultSeam::kGdiPixelsAwaited);
    std::lock(first_, second_);
    return;
  }
  if (first_.try_lock()) return;
  FaultSeamPass(FaultSeam::kGdiPixelsAwaited);
  first_.lock();
}

}  // namespace platform::gdi
