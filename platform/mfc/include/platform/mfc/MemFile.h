// A file in memory: a growable byte buffer with a position, or a caller's
// fixed buffer read and written in place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"
#include "platform/mfc/RuntimeClass.h"

class AFX_API CMemFile : public CObject {
 public:
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  // An empty file that grows as it is written.
  CMemFile() = default;
  // The caller's buffer: readable up to `size` and never grown.
  CMemFile(BYTE* buffer, UINT size);

  // Copies up to `count` bytes from the position on; the number copied.
  UINT Read(void* out, UINT count);
  // Writes at the position, growing the file; FALSE (nothing written) when a
  // fixed buffer has no room.
  BOOL Write(const void* bytes, UINT count);
  // The new position; -1 for a position before the start (the position
  // stays).
  LONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { position_ = 0; }
  ULONGLONG GetLength() const { return size_; }
  ULONGLONG GetPosition() const { return position_; }
  // Cuts or zero-fills the file to `length`; FALSE past a fixed buffer.
  BOOL SetLength(ULONGLONG length);
  const BYTE* Data() const { return fixed_ != nullptr ? fixed_ : owned_.data(); }

 private:
  bool Reserve(ULONGLONG length);

  std::vector<BYTE> owned_;
  BYTE* fixed_ = nullptr;
  ULONGLONG capacity_ = 0;
  ULONGLONG size_ = 0;
  ULONGLONG position_ = 0;
};
