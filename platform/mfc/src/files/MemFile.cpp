/*
 * Keeps a file in memory, either in a caller's buffer of fixed size or in a vector that grows.
 * Write and SetLength ask Reserve for room first and change nothing when it refuses.
 */
#include "platform/mfc/MemFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

CMemFile::CMemFile(BYTE* buffer, UINT size) : fixed_(buffer), capacity_(size), size_(size) {}

UINT CMemFile::Read(void* out, UINT count) {
  // Seek may leave the position beyond the end; without the test the unsigned difference would
  // wrap instead of giving 0 bytes.
  const ULONGLONG available = position_ < size_ ? size_ - position_ : 0;
  const auto taken = static_cast<UINT>(std::min<ULONGLONG>(count, available));
  if (taken > 0) std::memcpy(out, Data() + position_, taken);
  position_ += taken;
  return taken;
}

// A fixed buffer cannot grow. Own storage takes the larger of the need and twice the capacity:
// from 8, a length of 10 gives 16 and one of 100 gives 100.
bool CMemFile::Reserve(ULONGLONG length) {
  if (length <= capacity_) return true;
  if (fixed_ != nullptr) return false;
  // Doubling keeps a run of small writes linear in the bytes written.
  owned_.resize(static_cast<std::size_t>(std::max<ULONGLONG>(length, capacity_ * 2)));
  capacity_ = owned_.size();
  return true;
}

BOOL CMemFile::Write(const void* bytes, UINT count) {
  const ULONGLONG end = position_ + count;
  if (!Reserve(end)) return FALSE;
  BYTE* data = fixed_ != nullptr ? fixed_ : owned_.data();
  // Clears the gap that a seek past the end left: with size 4 and position 10, bytes 4 to 9 become
  // zero.
  if (position_ > size_) std::memset(data + size_, 0, static_cast<std::size_t>(position_ - size_));
  if (count > 0) std::memcpy(data + position_, bytes, count);
  position_ = end;
  size_ = std::max(size_, end);
  return TRUE;
}

LONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  LONGLONG base = 0;
  if (from == current) base = static_cast<LONGLONG>(position_);
  if (from == end) base = static_cast<LONGLONG>(size_);
  // Compared before adding, so that the sum cannot overflow; a refused move leaves the position as
  // it was.
  if (offset < -base || offset > std::numeric_limits<LONGLONG>::max() - base) return -1;
  position_ = static_cast<ULONGLONG>(base + offset);
  return static_cast<LONGLONG>(position_);
}

BOOL CMemFile::SetLength(ULONGLONG length) {
  if (!Reserve(length)) return FALSE;
  BYTE* data = fixed_ != nullptr ? fixed_ : owned_.data();
  if (length > size_) std::memset(data + size_, 0, static_cast<std::size_t>(length - size_));
  size_ = length;
  position_ = std::min(position_, size_);
  return TRUE;
}
