// The process's one table of GDI objects. A handle is a slot number in its
// low 16 bits and the slot's reuse count in the next 16, so that a deleted
// object's handle does not name the object that takes its slot next.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/WinError.h"
#include "platform/WinGdi.h"

namespace platform::gdi {

class ObjectTable;

class GdiObject {
 public:
  GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  virtual ~GdiObject() = default;

  HGDIOBJ Handle() const { return handle_; }
  // Stock objects live as long as the process; deleting them does nothing.
  bool IsStock() const { return stock_; }

  // The device contexts the object is selected into. Guarded by the
  // selection lock (DeviceContext.h).
  int selections = 0;

 private:
  friend class ObjectTable;
  HGDIOBJ handle_ = nullptr;
  bool stock_ = false;
};

// Enters the object and returns its handle; NULL with ERROR_NOT_ENOUGH_MEMORY
// when the table is full.
HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object);
HGDIOBJ RegisterStockObject(std::shared_ptr<GdiObject> object);

// The object of a live handle; NULL with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);

// The object when it is a T; NULL with ERROR_INVALID_HANDLE otherwise.
template <typename T>
std::shared_ptr<T> FindObjectOf(HGDIOBJ handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(FindObject(handle));
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Takes a live object out of the table.
void RemoveObject(const GdiObject& object);

// Enters a new T and returns its handle as the handle type the caller names.
template <typename Handle, typename T>
Handle Register(std::shared_ptr<T> object) {
  return static_cast<Handle>(RegisterObject(std::move(object)));
}

}  // namespace platform::gdi
