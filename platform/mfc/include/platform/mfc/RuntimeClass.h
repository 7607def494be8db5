// Run-time class records: the name, the base and, for classes made with
// DECLARE_DYNCREATE, the factory that AfxBeginThread and other
// class-driven creation use.
#pragma once

#include "platform/WinTypes.h"
#include "platform/mfc/MfcApi.h"

class CObject;

struct AFX_API CRuntimeClass {
  LPCSTR m_lpszClassName;
  // Null for a class that cannot be made from its record.
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when the class has no factory.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class AFX_API CObject {
 public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(className) (const_cast<CRuntimeClass*>(&className::class##className))

#define DECLARE_DYNAMIC(className)                  \
 public:                                            \
  static const CRuntimeClass class##className;      \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(className) \
  DECLARE_DYNAMIC(className)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(className, baseClassName, factory)                         \
  const CRuntimeClass className::class##className{#className, factory,                     \
                                                  RUNTIME_CLASS(baseClassName)};           \
  CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }

#define IMPLEMENT_DYNAMIC(className, baseClassName) \
  IMPLEMENT_RUNTIMECLASS_(className, baseClassName, nullptr)

#define IMPLEMENT_DYNCREATE(className, baseClassName)              \
  CObject* className::CreateObject() { return new className; }     \
  IMPLEMENT_RUNTIMECLASS_(className, baseClassName, &className::CreateObject)
