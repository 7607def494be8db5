// The colours and modes of a context, and saving and restoring its state.
#include "contexts/DeviceContext.h"
#include "exports/Guarded.h"
#include "platform/GdiDrawing.h"

namespace gdi = platform::gdi;
using platform::gdi::DrawingState;

namespace {

// Runs the change on the state of a live context and returns what it
// returns; `failure` with ERROR_INVALID_HANDLE for any other handle.
template <typename Result, typename Body>
Result Change(HDC dc, Result failure, Body change) {
  // The shared_ptr keeps the context alive if its handle is deleted before the lock is taken. The
  // change runs under the lock, so it must not take SelectionMutex itself.
  const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return failure;
  std::lock_guard lock(gdi::SelectionMutex());
  return change(context->State());
}

// Gives the setters their result: the value that was in the slot before.
template <typename Value>
Value Exchange(Value& slot, Value value) {
  const Value previous = slot;
  slot = value;
  return previous;
}

// The modes a setter takes, from first to last; 0 with
// ERROR_INVALID_PARAMETER for another.
int SetMode(HDC dc, int DrawingState::*slot, int mode, int first, int last) {
  // The mode is checked before the handle, so a bad mode reports ERROR_INVALID_PARAMETER even for
  // a dead context. Both ranges in use start at 1, which leaves 0 free to mean failure.
  if (mode < first || mode > last) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Change(dc, 0, [&](DrawingState& state) { return Exchange(state.*slot, mode); });
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  // The colour is stored as given; no conversion to a pixel format takes place here.
  return Change(dc, CLR_INVALID,
                [&](DrawingState& state) { return Exchange(state.textColor, color); });
}

COLORREF GetTextColor(HDC dc) {
  return Change(dc, CLR_INVALID, [](DrawingState& state) { return state.textColor; });
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Change(dc, CLR_INVALID,
                [&](DrawingState& state) { return Exchange(state.backgroundColor, color); });
}

COLORREF GetBkColor(HDC dc) {
  return Change(dc, CLR_INVALID, [](DrawingState& state) { return state.backgroundColor; });
}

int SetBkMode(HDC dc, int mode) {
  // The range is 1 to 2, so a mode of 3 returns 0 and leaves the background mode unchanged.
  return SetMode(dc, &DrawingState::backgroundMode, mode, TRANSPARENT, OPAQUE);
}

int GetBkMode(HDC dc) {
  return Change(dc, 0, [](DrawingState& state) { return state.backgroundMode; });
}

int SetStretchBltMode(HDC dc, int mode) {
  return SetMode(dc, &DrawingState::stretchMode, mode, BLACKONWHITE, HALFTONE);
}

int GetStretchBltMode(HDC dc) {
  return Change(dc, 0, [](DrawingState& state) { return state.stretchMode; });
}

int SaveDC(HDC dc) {
  // Saving allocates, hence Guarded, with 0 as the failure value; real levels start at 1.
  return gdi::Guarded<int>(0, [&]() -> int {
    const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
    if (context == nullptr) return 0;
    std::lock_guard lock(gdi::SelectionMutex());
    return context->Save();
  });
}

// A positive level is one that SaveDC returned, and -1 means the newest save. The restored save
// and those above it are used up. The selected bitmap and the origin are not part of the saved
// state and stay as they are.
BOOL RestoreDC(HDC dc, int savedLevel) {
  const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return FALSE;
  std::lock_guard lock(gdi::SelectionMutex());
  if (context->Restore(savedLevel)) return TRUE;
  // Restore refuses a level before changing anything, so the context keeps its state and its
  // saves.
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
