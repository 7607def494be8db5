/*
 * Reads and writes whole files through standard streams that throw on failure. Both directions
 * share one opening step, which sets up the exceptions, translates the name and turns folders
 * away.
 */
#include "settings/HostFileStreams.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/PlatformRoot.h"
#include "unmanaged/text/TextConversions.h"

namespace zandrel::settings_detail {

namespace {

std::string HostName(const std::wstring& path) {
  const std::string narrow = ToNarrow(path);
  if (narrow.empty()) return {};
  return platform::HostPath(narrow).value_or(std::string());
}

template <typename Stream>
void Open(Stream& stream, const std::wstring& path, std::ios::openmode mode) {
  // The mask is set before the file is opened, so that a failed open throws as well. It also makes
  // the setstate call for a folder throw.
  stream.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
  const std::string name = HostName(path);
  stream.open(name, mode);
  // The host opens a folder for reading, and tells a size for it that no
  // file has; a folder is no file to read.
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) stream.setstate(std::ios::failbit);
}

}  // namespace

GlimraSettingsFile::PlainText ReadWholeFile(const std::wstring& path) {
  std::ifstream file;
  Open(file, path, std::ios::in | std::ios::binary);
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  // The position is -1 when it cannot be told, which must not become a huge unsigned size below.
  if (size <= 0) return {};
  GlimraSettingsFile::PlainText bytes(static_cast<std::size_t>(size));
  file.seekg(0);
  // Exactly the measured size is asked for; one byte more would reach the end of the file and
  // throw.
  file.read(reinterpret_cast<char*>(bytes.data()), size);
  return bytes;
}

void WriteWholeFile(const std::wstring& path, std::span<const std::uint8_t> bytes) {
  std::ofstream file;
  Open(file, path, std::ios::out | std::ios::trunc | std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing here lets a failed final flush throw; the destructor would swallow it.
  file.close();
}

}  // namespace zandrel::settings_detail
