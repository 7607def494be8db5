/*
 * Keeps the bitmap and the brush selected into a device context, and counts on each object that is
 * not stock how many selections hold it. Both Select overloads go through Replace, which moves the
 * counts, and ReleaseSelections takes them back. None of these lock anything themselves, so the
 * caller holds SelectionMutex around them.
 */
#include "DeviceContext.h"

#include <utility>

#include "StockObjects.h"

namespace platform::gdi {
namespace {

constexpr unsigned kScreenBitsPerPixel = 32;

// Stock objects may be selected anywhere, so only the others are counted.
void Count(GdiObject* object, int change) {
  if (object != nullptr && !object->IsStock()) object->selections += change;
}

template <typename T>
std::shared_ptr<GdiObject> Replace(std::shared_ptr<T>& slot, std::shared_ptr<T> object) {
  // Counting up first keeps the count from touching zero when the selected object is selected
  // again: 1 goes to 2 and back to 1.
  Count(object.get(), 1);
  Count(slot.get(), -1);
  std::shared_ptr<GdiObject> previous = std::move(slot);
  slot = std::move(object);
  return previous;
}

}  // namespace

DeviceContext::DeviceContext(Kind kind)
    : kind_(kind),
      bitmap_(kind == Kind::kMemory ? StockBitmap() : nullptr),
      brush_(StockBrush(WHITE_BRUSH)) {}

void DeviceContext::ReleaseSelections() {
  // Only the counts drop; the pointers stay, so a second call would subtract twice.
  Count(bitmap_.get(), -1);
  Count(brush_.get(), -1);
}

std::shared_ptr<GdiObject> DeviceContext::Select(std::shared_ptr<Bitmap> bitmap) {
  return Replace(bitmap_, std::move(bitmap));
}

std::shared_ptr<GdiObject> DeviceContext::Select(std::shared_ptr<Brush> brush) {
  return Replace(brush_, std::move(brush));
}

PixelFormat DeviceContext::CompatibleFormat() const {
  return bitmap_ != nullptr ? bitmap_->Pixels().Format() : DeviceFormat(kScreenBitsPerPixel);
}

std::mutex& SelectionMutex() {
  // Never destroyed, so it can still be locked while static objects are torn down at exit.
  static std::mutex* const mutex = new std::mutex;
  return *mutex;
}

HDC NewDeviceContext(DeviceContext::Kind kind) {
  return Register<HDC>(std::make_shared<DeviceContext>(kind));
}

std::shared_ptr<DeviceContext> FindContext(HDC dc) { return FindObjectOf<DeviceContext>(dc); }

}  // namespace platform::gdi
