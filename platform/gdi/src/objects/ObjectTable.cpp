/*
 * Maps handles to shared objects through one table of reusable slots for the whole process.
 * Registering puts an object into a slot and builds its handle from the slot number and a reuse
 * count; finding checks the whole handle and returns a shared pointer, so the object outlives a
 * removal meanwhile. One mutex guards slots, free list and live count. The free functions wrap the
 * table and turn its failures into last errors.
 */
#include "objects/ObjectTable.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "platform/GdiObjects.h"

namespace platform::gdi {
namespace {

constexpr std::uintptr_t kSlotBits = 16;
// The mask also sets the limit: slots 1 to 65535 can hold objects.
constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << kSlotBits) - 1;
// Slot 0 is never used, so that no handle is NULL.
constexpr std::size_t kSlotLimit = kSlotMask + 1;

}  // namespace

class ObjectTable {
 public:
  HGDIOBJ Add(std::shared_ptr<GdiObject> object, bool stock) {
    std::lock_guard lock(mutex_);
    std::size_t index = 0;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else if (slots_.size() < kSlotLimit) {
      index = slots_.size();
      // Room for every slot to be freed, so that deleting never allocates.
      free_.reserve(index + 1);
      // Added after the reserve, so a failed reserve leaves no slot behind that the free list has
      // no room for.
      slots_.emplace_back();
    } else {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    Slot& slot = slots_[index];
    // Slot 5 gives 0x10005 on its first use and 0x20005 on its second. The count wraps from 65535
    // to 0, and the handle is still not null because the slot number is not 0.
    slot.reuse = static_cast<std::uint16_t>(slot.reuse + 1);
    const auto value = static_cast<std::uintptr_t>(slot.reuse) << kSlotBits | index;
    object->handle_ = reinterpret_cast<HGDIOBJ>(value);
    object->stock_ = stock;
    slot.object = std::move(object);
    // Stock objects stay out of the live count; Remove makes the same distinction.
    if (!stock) ++live_;
    return slot.object->handle_;
  }

  std::shared_ptr<GdiObject> Find(HGDIOBJ handle) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = SlotOf(handle);
    return slot != nullptr ? slot->object : nullptr;
  }

  void Remove(const GdiObject& object) {
    std::shared_ptr<GdiObject> removed;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    Slot* slot = SlotOf(object.handle_);
    // An object never entered, or already removed, is left alone, so a slot cannot be put on the
    // free list twice.
    if (slot == nullptr || slot->object.get() != &object) return;
    // Moved out rather than reset, because object is still read below and this may be its last
    // reference.
    removed = std::move(slot->object);
    free_.push_back(reinterpret_cast<std::uintptr_t>(object.handle_) & kSlotMask);
    if (!object.stock_) --live_;
  }

  std::size_t Live() const {
    std::lock_guard lock(mutex_);
    return live_;
  }

 private:
  struct Slot {
    std::shared_ptr<GdiObject> object;
    std::uint16_t reuse = 0;
  };

  const Slot* SlotOf(HGDIOBJ handle) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const std::size_t index = value & kSlotMask;
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    // The whole handle is compared, so one with an old reuse count fails even when its slot is in
    // use again.
    return slot.object != nullptr && slot.object->handle_ == handle ? &slot : nullptr;
  }
  Slot* SlotOf(HGDIOBJ handle) {
    return const_cast<Slot*>(static_cast<const ObjectTable*>(this)->SlotOf(handle));
  }

  mutable std::mutex mutex_;
  // Starts with the unused slot 0 in place, so the first object gets slot 1.
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  std::vector<std::size_t> free_;
  std::size_t live_ = 0;
};

namespace {

// Never destroyed, so that objects deleted by other static destructors at
// process exit still find it.
ObjectTable& Table() {
  static ObjectTable* const table = new ObjectTable;
  return *table;
}

HGDIOBJ Add(std::shared_ptr<GdiObject> object, bool stock) {
  try {
    // Running out of memory while the table grows ends here as a null handle, so registering does
    // not throw it on to callers.
    return Table().Add(std::move(object), stock);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

}  // namespace

HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object) { return Add(std::move(object), false); }

HGDIOBJ RegisterStockObject(std::shared_ptr<GdiObject> object) {
  return Add(std::move(object), true);
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> object = Table().Find(handle);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

void RemoveObject(const GdiObject& object) { Table().Remove(object); }

std::size_t LiveGdiObjectCount() { return Table().Live(); }

}  // namespace platform::gdi
