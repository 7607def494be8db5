/*
 * Owns one GDI object handle and deletes it when the wrapper ends or takes another through Keep;
 * Detach hands it out undeleted.
 */
#include "platform/mfc/GdiObjects.h"

#include <utility>

#include "platform/mfc/ModuleState.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (m_hObject != nullptr || object == nullptr) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  return ::DeleteObject(Detach());
}

// A failed creation leaves the present object in place, because the old one goes after the new one
// is known to exist.
BOOL CGdiObject::Keep(HGDIOBJ made) {
  if (made == nullptr) return FALSE;
  DeleteObject();
  m_hObject = made;
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  return Keep(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(resourceId))));
}
