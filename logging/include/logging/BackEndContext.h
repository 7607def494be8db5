// The base of a back-end's context: it turns an entry into the pieces of one
// record, "[" process "." thread ", " date " " time "; " severity "]: " entry,
// shaped by the back-end's layout flags (logging/BackEndFlags.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "logging/LogPiece.h"

namespace pantheios::util::backends {

using logging::LogPiece;

// A record is always handed on as this many pieces; unused ones are empty.
inline constexpr std::size_t kRecordPieceCount = 10;
using RecordPieces = std::span<const LogPiece, kRecordPieceCount>;

class Context {
 public:
  Context(const char* processIdentity, std::int32_t backEndId, std::uint32_t flags,
          std::uint32_t severityMask);
  virtual ~Context() = default;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Builds the record of one entry and hands it to WriteEntry (when the flags
  // leave no prefix) or WritePieces. May run on several threads at once.
  std::int32_t LogEntry(std::int32_t severity, const char* entry, std::uint32_t length);

  std::int32_t backEndId() const { return backEndId_; }
  std::uint32_t flags() const { return flags_; }

 protected:
  // One entry without prefix. This form hands it on as the first of ten
  // pieces.
  virtual std::int32_t WriteEntry(std::int32_t severity, std::int32_t extendedSeverity,
                                  const char* entry, std::uint32_t length);
  // The ten pieces of a record and their total length.
  virtual std::int32_t WritePieces(std::int32_t severity, std::int32_t extendedSeverity,
                                   RecordPieces pieces, std::uint32_t totalLength) = 0;

 private:
  bool HasPrefix() const;

  const std::string processIdentity_;
  const std::int32_t backEndId_;
  const std::uint32_t flags_;
  const std::uint32_t severityMask_;
  const std::uint32_t timeFlags_;
  // The fixed parts of the prefix, measured once.
  LogPiece opener_{};
  LogPiece identity_{};
  LogPiece dot_{};
  LogPiece comma_{};
  LogPiece semicolon_{};
  LogPiece closer_{};
};

}  // namespace pantheios::util::backends
