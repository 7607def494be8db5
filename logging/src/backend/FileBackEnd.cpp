#include "logging/FileBackEnd.h"

#include <map>
#include <memory>

#include "lifetime/SpinMutex.h"
#include "logging/BailOut.h"
#include "logging/IntegerPiece.h"
#include "logging/LogCore.h"

namespace logging {
namespace {

using Registry = std::map<std::int32_t, be_file_Context*>;

// FileBackEndSetPath's answer when there is no context to give the file to.
constexpr std::int32_t kNoSuchBackEnd = -1;

// The registry of started contexts by id. It exists only while a context is
// registered, so that it needs no static construction or destruction and
// outlives every start and stop made from other static objects.
constinit SpinMutex registryLock(false);
constinit Registry* registry = nullptr;

void ReleaseRegistryIfEmpty() {
  if (registry != nullptr && registry->empty()) {
    delete registry;
    registry = nullptr;
  }
}

// False when the id is already taken: a second context under the same id
// would hide the first from FileBackEndSetPath and leave its lines held.
bool Register(be_file_Context* context) {
  const std::lock_guard guard(registryLock);
  if (registry == nullptr) registry = new Registry;
  bool registered = false;
  try {
    registered = registry->try_emplace(context->backEndId(), context).second;
  } catch (...) {
    ReleaseRegistryIfEmpty();
    throw;
  }
  ReleaseRegistryIfEmpty();
  return registered;
}

std::int32_t SetPathUnderLock(const char* fileName, std::uint32_t fileMask, std::uint32_t flags,
                              std::int32_t backEndId) {
  const std::lock_guard guard(registryLock);
  if (registry == nullptr) return kNoSuchBackEnd;
  if (backEndId != 0) {
    const auto found = registry->find(backEndId);
    if (found == registry->end()) return kNoSuchBackEnd;
    return found->second->SetFileName(fileName, fileMask, flags);
  }
  for (const auto& [id, context] : *registry) {
    const std::int32_t result = context->SetFileName(fileName, fileMask, flags);
    if (result < 0) {
      IntegerPiece idText(id);
      BailOutQualified(kCritical, "failed to set file for back-end", nullptr, idText.data());
      return result;
    }
  }
  return kLogSuccess;
}

}  // namespace

void FileBackEndInitRecordDefaults(FileBackEndInitRecord* record) {
  record->version = kCoreVersion;
  record->flags = 0;
  record->nameBuffer[0] = '\0';
  record->fileName = nullptr;
}

std::int32_t FileBackEndInit(const char* processIdentity, std::int32_t backEndId,
                             const FileBackEndInitRecord* record, be_file_Context** context) {
  FileBackEndInitRecord defaults;
  if (record == nullptr) {
    FileBackEndInitRecordDefaults(&defaults);
    record = &defaults;
  }
  if (record->version < kOldestInitRecordVersion) return kLogVersionTooOld;
  if (record->version > kCoreVersion) return kLogVersionTooNew;

  auto created = std::make_unique<be_file_Context>(processIdentity, backEndId, record->flags);
  if (record->fileName != nullptr) {
    const std::int32_t opened = created->SetFileName(record->fileName, 0xFFFFFFFF, record->flags);
    if (opened < 0) return opened;
  }
  if (!Register(created.get())) return kLogResourceInUse;
  *context = created.release();
  return kLogSuccess;
}

void FileBackEndUninit(be_file_Context* context) {
  {
    const std::lock_guard guard(registryLock);
    if (registry != nullptr) {
      const auto found = registry->find(context->backEndId());
      if (found != registry->end() && found->second == context) registry->erase(found);
      ReleaseRegistryIfEmpty();
    }
  }
  delete context;
}

std::int32_t FileBackEndLogEntry(be_file_Context* context, std::int32_t severity, const char* entry,
                                 std::uint32_t length) {
  return CallGuarded(&be_file_Context::LogEntry, context, severity, entry, length);
}

std::int32_t FileBackEndSetPath(const char* fileName, std::uint32_t fileMask, std::uint32_t flags,
                                std::int32_t backEndId) {
  return CallGuarded(SetPathUnderLock, fileName, fileMask, flags, backEndId);
}

}  // namespace logging
