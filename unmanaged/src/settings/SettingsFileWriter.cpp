#include <span>

#include "settings/HostFileStreams.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/settings/GlimraSettingsFile.h"
#include "unmanaged/settings/SettingsFiles.h"
#include "unmanaged/system/File.h"

namespace zandrel {

namespace {

// Moves the file to the target; a file that is not there is no error.
void MoveIfPresent(const std::wstring& from, const std::wstring& to) {
  try {
    File::Move(from, to);
  } catch (const ObjectNotFoundException&) {
    ClearThrowSiteTrace();
  }
}

}  // namespace

void SerializeToFile(const SettingsMap& settings, const std::wstring& path, MemCryptor* encryptor,
                     std::string_view tag) try {
  const GlimraSettingsFile::PlainText text = GlimraSettingsFile::Compose(settings, tag);
  std::span<const std::uint8_t> content = text;
  if (encryptor != nullptr) {
    encryptor->Process(text.data(), text.size());
    content = {encryptor->Data(), encryptor->Size()};
  }
  // Until the new content is whole on disk, nothing of the file or its
  // safety copy is touched: a write that fails, however often, leaves the
  // last good content readable.
  const std::wstring staging = path + texts::kStagingSuffix;
  settings_detail::WriteWholeFile(staging, content);
  if (encryptor != nullptr) encryptor->Clear();

  // Between the two moves the previous content is the safety copy, which a
  // reader takes while the file is missing.
  const std::wstring safetyCopy = path + texts::kSafetyCopySuffix;
  MoveIfPresent(path, safetyCopy);
  File::Move(staging, path);
  File::Delete(safetyCopy);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
