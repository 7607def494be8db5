#include <algorithm>
#include <bit>
#include <limits>
#include <memory>

#include "backend/ConversionError.h"
#include "statements/JoinedEntry.h"
#include "logging/BackEndFlags.h"
#include "logging/BailOut.h"
#include "logging/FileBackEnd.h"
#include "logging/LogCodes.h"
#include "logging/LogCore.h"
#include "logging/LogSeverity.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinText.h"

namespace logging {
namespace {

// Log files in UTF-16 are little-endian; char16_t is written as it is.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
using pantheios::util::backends::kRecordPieceCount;

std::int32_t OpenErrorCode(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return kLogInvalidArgument;
    case ERROR_ACCESS_DENIED:
      return kLogPermissionDenied;
    case ERROR_SHARING_VIOLATION:
      return kLogResourceInUse;
    default:
      return kLogUnspecifiedError;
  }
}

}  // namespace

be_file_Context::be_file_Context(const char* processIdentity, std::int32_t backEndId,
                                 std::uint32_t flags)
    : Context(processIdentity, backEndId, flags, kStockSeverityMask) {}

be_file_Context::~be_file_Context() { CloseFile(); }

void be_file_Context::CloseFile() {
  if (file_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
}

std::int32_t be_file_Context::SetFileName(const char* fileName, std::uint32_t fileMask,
                                          std::uint32_t flags) {
  const std::lock_guard guard(lock_);
  CloseFile();
  if (fileName == nullptr) return kLogSuccess;

  // The mask and flags act on this opening only; the context keeps its own.
  const std::uint32_t effective = (this->flags() & ~fileMask) | (flags & fileMask);
  const DWORD share = FILE_SHARE_READ | ((effective & kShareWrite) != 0 ? FILE_SHARE_WRITE : 0);
  const DWORD disposition = (effective & kTruncateFile) != 0 ? CREATE_ALWAYS : OPEN_ALWAYS;
  const HANDLE file = CreateFileA(fileName, GENERIC_WRITE, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return OpenErrorCode(GetLastError());
  SetFilePointer(file, 0, nullptr, FILE_END);
  file_ = file;

  if ((effective & kDiscardHeldLines) == 0) {
    // A held line that cannot be written is lost like a live one; the others
    // still go out, and none is written twice.
    for (const std::string& line : heldLines_) {
      CallGuarded(&be_file_Context::WriteLine, this, line.data(),
                  static_cast<std::uint32_t>(line.size()));
    }
  }
  heldLines_.clear();
  heldBytes_ = 0;
  droppingHeldLines_ = false;
  return kLogSuccess;
}

std::int32_t be_file_Context::WritePieces(std::int32_t, std::int32_t,
                                          pantheios::util::backends::RecordPieces pieces,
                                          std::uint32_t) {
  LogPiece line[kRecordPieceCount + 1];
  std::copy(pieces.begin(), pieces.end(), line);
  line[kRecordPieceCount] = {2, "\r\n"};
  const JoinedEntry joined(kRecordPieceCount + 1, line);
  return WriteLine(joined.data(), joined.size());
}

std::int32_t be_file_Context::WriteLine(const char* line, std::uint32_t length) {
  const std::lock_guard guard(lock_);
  if (file_ == INVALID_HANDLE_VALUE) {
    Hold(line, length);
    return 0;
  }
  if ((flags() & kWriteWideContents) != 0) return WriteWide(line, length);
  return WriteToFile(line, length);
}

void be_file_Context::Hold(const char* line, std::uint32_t length) {
  // A file that stays locked must not make the process grow without end: the
  // oldest lines are kept, later ones dropped, and that is said once.
  if (heldBytes_ + length > kHeldLinesLimit) {
    if (!droppingHeldLines_) {
      droppingHeldLines_ = true;
      BailOut(kCritical,
              "log lines held until a file is set exceed 1 MiB; further lines are dropped",
              nullptr);
    }
    return;
  }
  heldLines_.emplace_back(line, length);
  heldBytes_ += length;
}

std::int32_t be_file_Context::WriteWide(const char* line, std::uint32_t length) {
  const int count =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, line, static_cast<int>(length),
                          static_cast<char16_t*>(nullptr), 0);
  if (count <= 0) {
    throw stlsoft::conversion_error("failed to convert multibyte string to wide string");
  }
  // The bytes written are counted in a signed 32-bit result.
  if (count > std::numeric_limits<std::int32_t>::max() / 2) throw std::bad_alloc();
  constexpr int kStackUnits = 2048;
  char16_t stack[kStackUnits];
  std::unique_ptr<char16_t[]> heap;
  char16_t* wide = stack;
  if (count > kStackUnits) {
    heap.reset(new char16_t[static_cast<std::size_t>(count)]);
    wide = heap.get();
  }
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, line, static_cast<int>(length), wide, count);
  return WriteToFile(wide, static_cast<std::uint32_t>(count) * sizeof(char16_t));
}

std::int32_t be_file_Context::WriteToFile(const void* bytes, std::uint32_t size) {
  // Offsets of all ones append at the end of the file, even when another
  // writer has extended it since the last line.
  OVERLAPPED atEnd{};
  atEnd.Offset = kAllBits;
  atEnd.OffsetHigh = kAllBits;
  DWORD written = 0;
  if (!WriteFile(file_, bytes, size, &written, &atEnd)) return 0;
  return static_cast<std::int32_t>(written);
}

}  // namespace logging
