/*
 * Holds the objects selected into a context and keeps their selection counts in step. Each
 * selection and each save adds one to an object's count, and replacing, restoring or releasing
 * takes it away again, with stock objects left out. The counts are plain shared state, so callers
 * hold SelectionMutex around these changes. Destroying a context does not lower them:
 * ReleaseSelections must run first.
 */
#include "contexts/DeviceContext.h"

#include <utility>

#include "objects/StockObjects.h"
#include "platform/GdiDrawing.h"

namespace platform::gdi {
namespace {

constexpr unsigned kScreenBitsPerPixel = 32;

// Stock objects may be selected anywhere, so only the others are counted.
void Count(GdiObject* object, int change) {
  // Null occurs for the bitmap slot of a screen context, which stays empty.
  if (object != nullptr && !object->IsStock()) object->selections += change;
}

template <typename T>
std::shared_ptr<GdiObject> Replace(std::shared_ptr<T>& slot, std::shared_ptr<T> object) {
  // Counting the new object first keeps the count above zero when the same object is selected
  // again: 1, 2, then 1.
  Count(object.get(), 1);
  Count(slot.get(), -1);
  std::shared_ptr<GdiObject> previous = std::move(slot);
  slot = std::move(object);
  return previous;
}

// A save holds its objects as a selection does, so that they cannot be
// deleted while a restore could select them again.
void CountObjects(const DrawingState& state, int change) {
  Count(state.brush.get(), change);
  Count(state.pen.get(), change);
  Count(state.font.get(), change);
}

}  // namespace

DeviceContext::DeviceContext(Kind kind)
    : kind_(kind), bitmap_(kind == Kind::kMemory ? StockBitmap() : nullptr) {
  state_.brush = StockBrush(WHITE_BRUSH);
  state_.pen = StockPen(BLACK_PEN);
  state_.font = StockFont();
}

// The current pointers stay in place after their counts are lowered, so this may run only once for
// a context.
void DeviceContext::ReleaseSelections() {
  Count(bitmap_.get(), -1);
  CountObjects(state_, -1);
  for (const DrawingState& saved : saved_) CountObjects(saved, -1);
  saved_.clear();
}

int DeviceContext::Save() {
  saved_.push_back(state_);
  // Counted after push_back, so that a failed allocation leaves the counts as they were.
  CountObjects(state_, 1);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
  const auto depth = static_cast<int>(saved_.size());
  // Negative levels count back from the newest save: with three saves, -1 becomes 3 and -3 becomes
  // 1. Zero and anything beyond the depth are refused.
  if (level < 0) level += depth + 1;
  if (level < 1 || level > depth) return false;
  for (int drop = depth; drop > level; --drop) CountObjects(saved_[drop - 1], -1);
  CountObjects(state_, -1);
  // The save's counts pass to the current state, so nothing is added. Restoring level 2 of 3 drops
  // save 3, takes over save 2 and leaves only save 1.
  state_ = std::move(saved_[level - 1]);
  saved_.resize(level - 1);
  return true;
}

std::shared_ptr<GdiObject> DeviceContext::Select(std::shared_ptr<Bitmap> bitmap) {
  return Replace(bitmap_, std::move(bitmap));
}

std::shared_ptr<GdiObject> DeviceContext::Select(std::shared_ptr<Brush> brush) {
  return Replace(state_.brush, std::move(brush));
}

std::shared_ptr<GdiObject> DeviceContext::Select(std::shared_ptr<Pen> pen) {
  return Replace(state_.pen, std::move(pen));
}

std::shared_ptr<GdiObject> DeviceContext::Select(std::shared_ptr<Font> font) {
  return Replace(state_.font, std::move(font));
}

PixelFormat DeviceContext::CompatibleFormat() const {
  return bitmap_ != nullptr ? bitmap_->Pixels().Format() : DeviceFormat(kScreenBitsPerPixel);
}

std::mutex& SelectionMutex() {
  // Never deleted, so it can still be locked while static objects are destroyed at exit.
  static std::mutex* const mutex = new std::mutex;
  return *mutex;
}

HDC NewDeviceContext(DeviceContext::Kind kind) {
  return Register<HDC>(std::make_shared<DeviceContext>(kind));
}

std::shared_ptr<DeviceContext> FindContext(HDC dc) { return FindObjectOf<DeviceContext>(dc); }

}  // namespace platform::gdi
