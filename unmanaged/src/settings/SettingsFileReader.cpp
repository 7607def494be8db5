#include <exception>

#include "settings/HostFileStreams.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/settings/GlimraSettingsFile.h"
#include "unmanaged/settings/SettingsFiles.h"
#include "unmanaged/system/File.h"

namespace zandrel {

namespace {

void ClearResult(MemCryptor* decryptor) noexcept {
  if (decryptor != nullptr) decryptor->Clear();
}

// Reads one file, without looking at its safety copy. Every failure to
// decrypt or parse it leaves as DataUnconsistentException.
void ReadOneFile(const std::wstring& path, MemCryptor* decryptor, SettingsMap& settings,
                      std::string_view tag) {
  if (!File::Exists(path, File::kTestPath)) return;
  const GlimraSettingsFile::PlainText content = settings_detail::ReadWholeFile(path);
  if (content.empty()) return;
  try {
    WireView text = content;
    if (decryptor != nullptr) {
      decryptor->Process(content.data(), content.size());
      text = WireView(decryptor->Data(), decryptor->Size());
    }
    GlimraSettingsFile::Parse(text, tag, settings);
    ClearResult(decryptor);
  } catch (const DataUnconsistentException&) {
    // The plain text goes with the failure too.
    ClearResult(decryptor);
    ZANDREL_REPORT_CAUGHT(sites::kSerializeFromFile);
    throw;
  } catch (const Exception& caught) {
    ClearResult(decryptor);
    ZANDREL_REPORT_CAUGHT(sites::kSerializeFromFile);
    ZANDREL_THROW(sites::kSerializeFromFile, DataUnconsistentException(caught));
  } catch (const std::exception& caught) {
    ClearResult(decryptor);
    ZANDREL_REPORT_CAUGHT(sites::kSerializeFromFile);
    ZANDREL_THROW(sites::kSerializeFromFile, DataUnconsistentException(caught));
  }
}

}  // namespace

void SerializeFromFile(const std::wstring& path, MemCryptor* decryptor, SettingsMap& settings,
                       std::string_view tag) try {
  // The file itself comes first: a safety copy is no more than a fallback,
  // so that a copy planted beside a good file is never read.
  const std::wstring safetyCopy = path + texts::kSafetyCopySuffix;
  if (!File::Exists(path, File::kTestPath)) {
    ReadOneFile(safetyCopy, decryptor, settings, tag);
    return;
  }
  try {
    ReadOneFile(path, decryptor, settings, tag);
  } catch (const DataUnconsistentException&) {
    if (!File::Exists(safetyCopy, File::kTestPath)) throw;
    // Recorded already; the safety copy takes over.
    ClearThrowSiteTrace();
    ReadOneFile(safetyCopy, decryptor, settings, tag);
  }
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
