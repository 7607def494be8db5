// The answers that the LB_* and CB_* messages share: both kinds keep their
// items in an ItemList and report with the same values (LB_ERR is CB_ERR,
// LB_ERRSPACE is CB_ERRSPACE).
#pragma once

#include "controls/listbox/ItemList.h"

namespace platform::user32::controls {

// An index, or LB_ERR / LB_ERRSPACE for ItemList's kNone / kNoSpace.
LRESULT Answer(int result);

// Copies the item's text and its terminating zero to the buffer, or for a
// list without strings its item data; LB_ERR for a bad index or no buffer.
LRESULT CopyItemText(const ItemList& items, int index, LPARAM buffer);
LRESULT ItemTextLength(const ItemList& items, int index);

}  // namespace platform::user32::controls
