// How an owner-drawn control takes its parent's drawing requests: the
// WM_DRAWITEM and WM_MEASUREITEM that the parent received for it come to
// the control's DrawItem and MeasureItem, and the parent answers TRUE.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::mfc {

template <typename Control>
bool TakeDrawItem(Control& control, UINT message, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return false;
  control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result != nullptr) *result = TRUE;
  return true;
}

template <typename Control>
bool TakeDrawOrMeasureItem(Control& control, UINT message, LPARAM lParam, LRESULT* result) {
  if (TakeDrawItem(control, message, lParam, result)) return true;
  if (message != WM_MEASUREITEM) return false;
  control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  if (result != nullptr) *result = TRUE;
  return true;
}

}  // namespace platform::mfc
