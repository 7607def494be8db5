// The file back-end: writes every record as one line ending in CR LF to its
// log file, and holds the lines in memory until a file is named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "logging/BackEndContext.h"
#include "logging/LogPiece.h"
#include "platform/WinHandle.h"

namespace logging {

inline constexpr std::size_t kMaxLogFileNameLength = 1000;
// The oldest versions of the initialisation record that are understood.
inline constexpr std::uint32_t kOldestInitRecordVersion = 0x010001B8;
// Held lines beyond this many bytes are dropped (see be_file_Context).
inline constexpr std::size_t kHeldLinesLimit = std::size_t{1} << 20;

struct FileBackEndInitRecord {
  std::uint32_t version;
  std::uint32_t flags;  // logging/BackEndFlags.h
  char nameBuffer[kMaxLogFileNameLength + 1];
  const char* fileName;  // null: start without a file
};

class be_file_Context final : public pantheios::util::backends::Context {
 public:
  be_file_Context(const char* processIdentity, std::int32_t backEndId, std::uint32_t flags);
  ~be_file_Context() override;

  // Closes the open file and opens the named one (a null name leaves the
  // context without a file, holding lines). The bits of flags selected by
  // fileMask replace the context's own for this opening. The lines held so
  // far are written first, or dropped with kDiscardHeldLines. Returns 0, or
  // -10007 (not found), -10011 (access denied), -10012 (in use by another
  // writer) or -4 when the file cannot be opened; lines are then held again.
  std::int32_t SetFileName(const char* fileName, std::uint32_t fileMask, std::uint32_t flags);

 protected:
  std::int32_t WritePieces(std::int32_t severity, std::int32_t extendedSeverity,
                           pantheios::util::backends::RecordPieces pieces,
                           std::uint32_t totalLength) override;

 private:
  // Appends one line at the end of the file, or holds it while no file is
  // open. Returns the bytes written, 0 when held or when the write failed.
  std::int32_t WriteLine(const char* line, std::uint32_t length);
  std::int32_t WriteToFile(const void* bytes, std::uint32_t size);
  std::int32_t WriteWide(const char* line, std::uint32_t length);
  void Hold(const char* line, std::uint32_t length);
  void CloseFile();

  // Re-entrant: opening a file writes the held lines through WriteLine.
  std::recursive_mutex lock_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::deque<std::string> heldLines_;
  std::size_t heldBytes_ = 0;
  bool droppingHeldLines_ = false;
};

// Fills the record's defaults: the core's version, flags 0, no file.
void FileBackEndInitRecordDefaults(FileBackEndInitRecord* record);

// Creates a context (with the defaults when record is null), opens the
// record's file if it names one and registers the context under its id.
// Returns 0, -10014 or -10013 for a version that is too old or too new,
// -10012 for an id already registered, or the failure to open the file.
std::int32_t FileBackEndInit(const char* processIdentity, std::int32_t backEndId,
                             const FileBackEndInitRecord* record, be_file_Context** context);

// Unregisters and destroys the context, which closes its file.
void FileBackEndUninit(be_file_Context* context);

// Writes one entry as a record through the context; exceptions become -1, -2
// or -3.
std::int32_t FileBackEndLogEntry(be_file_Context* context, std::int32_t severity, const char* entry,
                                 std::uint32_t length);

// SetFileName on the context with that id, or with id 0 on every context in
// ascending id order (the first failure is also reported on the bail-out
// channel). -1 when no back-end is started or the id is not registered;
// exceptions become -1, -2 or -3.
std::int32_t FileBackEndSetPath(const char* fileName, std::uint32_t fileMask, std::uint32_t flags,
                                std::int32_t backEndId);

// Builds an initialisation record from arguments: the layout arguments, a
// text argument "fileName" and the boolean arguments "truncate",
// "discardCachedContents", "writeWideContents" and "writeMultibyteContents".
// Returns -1 for a file name longer than 1000 characters, else the result of
// the last argument parsed (1 when it was given, else 0).
std::int32_t FileBackEndParseArgs(std::uint32_t count, LogPiece* arguments,
                                  FileBackEndInitRecord* record);

}  // namespace logging
