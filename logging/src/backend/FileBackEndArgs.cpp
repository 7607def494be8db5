/*
 * Turns the arguments of the file back-end into its init record. The defaults come first, because
 * the stock and file keys then only add bits to the record's flags. Arguments that were understood
 * are blanked in the caller's array.
 */
#include <cstring>
#include <string_view>

#include "logging/BackEndArgs.h"
#include "logging/BackEndFlags.h"
#include "logging/BailOut.h"
#include "logging/FileBackEnd.h"
#include "logging/LogSeverity.h"

namespace logging {
namespace {

struct FileFlagKey {
  std::string_view name;
  std::uint32_t bit;
};

// In the order they are parsed; each sets its bit when true.
constexpr FileFlagKey kFileFlagKeys[] = {
    {"truncate", kTruncateFile},
    {"discardCachedContents", kDiscardHeldLines},
    {"writeWideContents", kWriteWideContents},
    {"writeMultibyteContents", kWriteMultibyteContents},
};

// With this sense a true value sets the bit: "truncate=yes" sets kTruncateFile.
constexpr bool kFileKeySense = false;

}  // namespace

std::int32_t FileBackEndParseArgs(std::uint32_t count, LogPiece* arguments,
                                  FileBackEndInitRecord* record) {
  FileBackEndInitRecordDefaults(record);
  ParseStockArgs(count, arguments, &record->flags);

  std::string_view fileName;
  std::int32_t result = ParseTextArg(count, arguments, "fileName", &fileName);
  if (result != 0) {
    if (fileName.size() > kMaxLogFileNameLength) {
      BailOut(kCritical,
              "be.file initialisation failed: 'fileName' argument value too long; must be <= "
              "(1000) characters",
              nullptr);
      return -1;
    }
    // The view has no terminator of its own, so one is added. fileName then points into this same
    // record; a plain copy of the record would still point at the original's buffer.
    std::memcpy(record->nameBuffer, fileName.data(), fileName.size());
    record->nameBuffer[fileName.size()] = '\0';
    record->fileName = record->nameBuffer;
  }
  for (const FileFlagKey& key : kFileFlagKeys) {
    result = ParseBooleanArg(count, arguments, key.name, kFileKeySense, key.bit, &record->flags);
  }
  return result;
}

}  // namespace logging
