/*
 * Builds the prefix of a log record and passes prefix and entry on as a row of pieces. The
 * constructor prepares the parts that depend only on the flags, and LogEntry adds thread, time and
 * severity for each call. The row then goes to WritePieces, where be_file_Context joins it into a
 * line. With everything shown, a record looks like "[0.1234, time; Error]: text".
 */
#include "logging/BackEndContext.h"

#include <array>

#include "text/DecimalText.h"
#include "platform/WinThread.h"
#include "logging/BackEndFlags.h"
#include "logging/LogSeverity.h"
#include "logging/TimeText.h"

namespace pantheios::util::backends {
namespace {

using namespace logging;

constexpr std::uint32_t kNoPrefix = kHideProcessId | kHideThreadId | kHideDateTime | kHideSeverity;
constexpr std::size_t kTimeTextCapacity = 101;

// True when at least one of the bits is set, not necessarily all of them.
constexpr bool Has(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

LogPiece Literal(const char* text) {
  return LogPiece{static_cast<std::int32_t>(LogPieceLength(text)), text};
}

}  // namespace

Context::Context(const char* processIdentity, std::int32_t backEndId, std::uint32_t flags,
                 std::uint32_t severityMask)
    : processIdentity_(LogPieceText(processIdentity)),
      backEndId_(backEndId),
      flags_(flags),
      severityMask_(severityMask),
      timeFlags_(TimeFlagsFromLayout(flags)) {
  if (!HasPrefix()) return;
  const bool detailsAfterEntry = Has(flags, kDetailsAfterEntry);
  const bool hideIdentity = Has(flags, kHideProcessId);
  const bool hideThread = Has(flags, kHideThreadId);
  opener_ = Literal(detailsAfterEntry ? " [" : "[");
  if (!hideIdentity) {
    // Points into processIdentity_, so that string must not change while the context lives.
    identity_ = {static_cast<std::int32_t>(processIdentity_.size()), processIdentity_.c_str()};
  }
  if (!hideIdentity && !hideThread) dot_ = Literal(".");
  // The comma follows the process and thread part when anything of it shows.
  if (!Has(flags, kHideDateTime) && (!hideIdentity || !hideThread)) comma_ = Literal(", ");
  // A separator needs something in front of it: with only the severity shown, the prefix is
  // "[Error]: ".
  if (!Has(flags, kHideSeverity) && (!hideIdentity || !hideThread || !Has(flags, kHideDateTime))) {
    semicolon_ = Literal("; ");
  }
  closer_ = Literal(detailsAfterEntry ? "]" : "]: ");
}

// False only when all four parts are hidden; then the entry goes out without brackets.
bool Context::HasPrefix() const { return (flags_ & kNoPrefix) != kNoPrefix; }

std::int32_t Context::LogEntry(std::int32_t severity, const char* entry, std::uint32_t length) {
  // With a mask of 0xF, severity 0x123 splits into stock severity 3 and extended severity 0x12.
  const std::int32_t stock = severity & static_cast<std::int32_t>(severityMask_);
  const std::int32_t extended = (severity & ~static_cast<std::int32_t>(severityMask_)) >> 4;
  if (!HasPrefix()) return WriteEntry(stock, extended, entry, length);

  // Each part has a fixed slot. The slots start out with length 0, so a hidden thread, time or
  // severity adds nothing to the joined text.
  std::array<LogPiece, kRecordPieceCount> pieces{};
  const bool detailsAfterEntry = Has(flags_, kDetailsAfterEntry);
  // Slot 0 is kept for the entry when the details follow it; otherwise the prefix starts there and
  // the entry takes the slot after the closer.
  std::size_t next = detailsAfterEntry ? 1 : 0;
  pieces[next++] = opener_;
  pieces[next++] = identity_;
  pieces[next++] = dot_;

  // This buffer and timeText are declared outside their conditions because the pieces point into
  // them until WritePieces returns.
  char threadText[kMaxDecimalLength];
  if (!Has(flags_, kHideThreadId)) {
    char* const end = threadText + sizeof threadText;
    // The digits are written from the end of the buffer, so the text starts at first and has no
    // terminator.
    const char* const first = WriteDecimalBackwards(GetCurrentThreadId(), end);
    pieces[next] = {static_cast<std::int32_t>(end - first), first};
  }
  // Advances even when the part is hidden, so that the later parts keep their slots.
  ++next;
  pieces[next++] = comma_;

  char timeText[kTimeTextCapacity];
  if (!Has(flags_, kHideDateTime)) {
    TimeTextRecord record{sizeof timeText, 0, timeText, nullptr};
    // If the time cannot be had, the length is 0 and the record goes out without it.
    pieces[next] = {static_cast<std::int32_t>(GetCurrentTimeText(&record, timeFlags_)), timeText};
  }
  ++next;
  pieces[next++] = semicolon_;

  if (!Has(flags_, kHideSeverity)) {
    std::uint32_t nameLength = 0;
    const char* name = SeverityName(stock, &nameLength);
    pieces[next] = {static_cast<std::int32_t>(nameLength), name};
  }
  ++next;
  pieces[next++] = closer_;
  pieces[detailsAfterEntry ? 0 : next] = {static_cast<std::int32_t>(length), entry};

  std::uint64_t total = 0;
  for (const LogPiece& piece : pieces) total += static_cast<std::uint32_t>(piece.length);
  return WritePieces(stock, extended, pieces, static_cast<std::uint32_t>(total));
}

std::int32_t Context::WriteEntry(std::int32_t severity, std::int32_t extendedSeverity,
                                 const char* entry, std::uint32_t length) {
  // The same fixed row as in LogEntry, with only the first slot filled, so WritePieces handles
  // both cases alike.
  std::array<LogPiece, kRecordPieceCount> pieces{};
  pieces[0] = {static_cast<std::int32_t>(length), entry};
  return WritePieces(severity, extendedSeverity, pieces, length);
}

}  // namespace pantheios::util::backends
