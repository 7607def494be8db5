/*
 * Copies an RTF resource into a memory file and lets the rich edit pull it from there through a
 * callback.
 */
#include "pages/information/RtfResource.h"

#include "platform/WinResources.h"
#include "platform/mfc/MemFile.h"
#include "platform/mfc/ModuleState.h"

namespace zandrel {

namespace {

// The control calls this again and again; a read at the end of the file transfers zero bytes,
// which ends the stream.
DWORD ReadFromMemFile(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* transferred) {
  auto& file = *reinterpret_cast<CMemFile*>(cookie);
  *transferred = static_cast<LONG>(file.Read(buffer, static_cast<UINT>(size)));
  return 0;
}

}  // namespace

void StreamRtfResource(CRichEditCtrl& control, int number) {
  const HMODULE module = AfxGetResourceHandle();
  const HRSRC found =
      FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(number)), L"RTF");
  const void* data = found != nullptr ? LockResource(LoadResource(module, found)) : nullptr;
  if (data == nullptr) {
    control.SetWindowText(L"");
    return;
  }
  CMemFile file;
  file.Write(data, SizeofResource(module, found));
  // Writing leaves the position at the end, so without the rewind the first read would find
  // nothing.
  file.SeekToBegin();
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&file), 0, ReadFromMemFile};
  control.StreamIn(SF_RTF, stream);
}

}  // namespace zandrel
