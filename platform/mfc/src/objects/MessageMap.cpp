/*
 * Finds the row that handles a message by searching a class's message map and then those of its
 * bases. The message is first turned into a lookup key; commands and notifications must also match
 * the row's code and, unless reflected, its range of control ids. The first match wins, so a
 * derived class's row comes before a base's.
 */
#include "platform/mfc/MessageMap.h"

namespace {

bool IsColourRequest(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The seven WM_CTLCOLOR* messages share one row, reflected or not.
UINT LookupKey(UINT message) {
  if (IsColourRequest(message)) return WM_CTLCOLOR;
  // The comparison comes first, because the unsigned subtraction would wrap for smaller messages.
  if (message >= WM_REFLECT_BASE && IsColourRequest(message - WM_REFLECT_BASE))
    return WM_REFLECT_BASE + WM_CTLCOLOR;
  return message;
}

// Both ends belong to the range, so a row for a single id has nID equal to nLastID.
bool InRange(const AFX_MSGMAP_ENTRY& row, UINT id) { return id >= row.nID && id <= row.nLastID; }

bool Matches(const AFX_MSGMAP_ENTRY& row, UINT key, const AfxMessage& message) {
  if (row.nMessage != key) return false;
  switch (key) {
    case WM_COMMAND:
      return row.nCode == HIWORD(message.wParam) && InRange(row, LOWORD(message.wParam));
    // A reflected command is looked up in the control's own map, so its id need not be compared.
    case WM_REFLECT_BASE + WM_COMMAND:
      return row.nCode == HIWORD(message.wParam);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
      return header != nullptr && row.nCode == header->code &&
             InRange(row, static_cast<UINT>(header->idFrom));
    }
    case WM_REFLECT_BASE + WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
      return header != nullptr && row.nCode == header->code;
    }
    default:
      return true;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root of the chain holds just the terminator: a null pfn ends a list of rows, and a null
  // base getter ends the walk.
  static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static constexpr AFX_MSGMAP map{nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AfxMessage& message) const {
  const UINT key = LookupKey(message.message);
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap == nullptr ? nullptr : map->pfnGetBaseMap()) {
    for (const AFX_MSGMAP_ENTRY* row = map->lpEntries; row->pfn != nullptr; ++row) {
      if (Matches(*row, key, message)) return row;
    }
  }
  return nullptr;
}
