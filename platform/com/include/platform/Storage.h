// Structured storage in memory: a temporary compound file made with
// StgCreateDocfile, whose storages hold named sub-storages, as a rich edit
// control's OLE callback hands them out for embedded objects. Nothing is
// written to disk; a storage's elements live as long as the storage that
// holds them.
//
// Element names have 1 to 31 characters, none of them '\', '/', ':' or
// '!', and compare without regard to case.
#pragma once

#include "platform/ComApi.h"
#include "platform/ObjIdl.h"

// Access, sharing and creation flags of the modes.
inline constexpr DWORD STGM_READ = 0x00000000;
inline constexpr DWORD STGM_WRITE = 0x00000001;
inline constexpr DWORD STGM_READWRITE = 0x00000002;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
inline constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
inline constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
inline constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
inline constexpr DWORD STGM_CREATE = 0x00001000;
inline constexpr DWORD STGM_DIRECT = 0x00000000;
inline constexpr DWORD STGM_TRANSACTED = 0x00010000;
inline constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;

inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057);
inline constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FC);
inline constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FF);

inline constexpr IID IID_IStorage = {
    0xC85EA2E1, 0xC1DF, 0x4822, {0x9D, 0x8B, 0x46, 0x79, 0xC2, 0xB3, 0x99, 0xDE}};

// Names of elements to leave out when a storage is opened; always NULL here.
using SNB = OLECHAR**;

struct IStorage : IUnknown {
  // A new sub-storage `name`. Mode: one access flag, STGM_SHARE_EXCLUSIVE
  // (an element is never shared), and optionally STGM_CREATE, which
  // replaces an element of that name (else STG_E_FILEALREADYEXISTS), and
  // STGM_TRANSACTED. Any other flag is STG_E_INVALIDFLAG; the reserved
  // arguments must be 0 (STG_E_INVALIDPARAMETER); a storage opened for
  // reading only refuses with STG_E_ACCESSDENIED.
  virtual HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  // The sub-storage `name` (STG_E_FILENOTFOUND when there is none), with
  // the flags of CreateStorage but STGM_CREATE; `priority` and `exclude`
  // must be NULL and `reserved` 0.
  virtual HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude,
                              DWORD reserved, IStorage** storage) = 0;
};
using LPSTORAGE = IStorage*;

// A temporary compound file: `name` must be NULL (a file on disk is not
// kept here: E_NOTIMPL) and `reserved` 0. Mode: STGM_WRITE or
// STGM_READWRITE, one sharing flag, and optionally STGM_CREATE,
// STGM_TRANSACTED and STGM_DELETEONRELEASE; anything else is
// STG_E_INVALIDFLAG. E_POINTER for a NULL out-pointer, which is NULL on
// every failure.
WINCOMAPI HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved,
                                   IStorage** storage);
