// Where the items of an icon view lie: a grid of equal cells, each an image
// centred over a label line, that flows down the columns (LVS_ALIGNLEFT) or
// along the rows and is scrolled along that flow.
#pragma once

#include "controls/listview/ListView.h"

namespace platform::user32::controls {

class ListViewLayout {
 public:
  ListViewLayout(HWND window, const ListViewState& state);

  SIZE Cell() const { return cell_; }
  SIZE Icon() const { return icon_; }
  // The item's cell, its image and its label, in client coordinates.
  RECT Bounds(int index) const;
  RECT IconRect(int index) const;
  RECT LabelRect(int index) const;
  // The item under the point; -1 for none.
  int ItemAt(POINT point) const;
  // The cells that may show, [first, end), whether items fill them or not.
  int FirstShown() const;
  int ShownEnd() const;
  // The scroll that brings the item's cell wholly into view.
  int ScrollToShow(int index) const;

 private:
  bool columns_;  // flows down the columns
  int count_;
  int scroll_;
  SIZE client_{};
  SIZE icon_{};
  SIZE cell_{};
  int perLine_ = 1;  // cells in a column (or row)
};

// The default spacing of an icon view's cells around its images.
inline constexpr int kCellMargin = 4;

}  // namespace platform::user32::controls
