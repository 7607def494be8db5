/*
 * Answers type questions and makes objects at run time, through records that link a class to its
 * base and end at CObject.
 */
#include "platform/mfc/RuntimeClass.h"

const CRuntimeClass CObject::classCObject{"CObject", nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const {
  // Null for a class without a creator, which AfxBeginThread tests for.
  return m_pfnCreateObject == nullptr ? nullptr : m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // Starts at the class itself, which therefore counts as derived from itself.
  for (const CRuntimeClass* each = this; each != nullptr; each = each->m_pBaseClass) {
    if (each == base) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
