// Binary file streams opened by a file's wide name: the name is narrowed to
// UTF-8 and translated to its path on the host. The streams throw
// std::ios_base::failure when they go bad, fail or reach the end. A name
// without a narrow form or host path is opened as the empty name, which
// fails.
#pragma once

#include <fstream>
#include <span>
#include <string>

#include "unmanaged/settings/GlimraSettingsFile.h"

namespace zandrel::settings_detail {

// The whole content; empty for an empty file or one whose size cannot be
// told.
GlimraSettingsFile::PlainText ReadWholeFile(const std::wstring& path);

// Creates the file, or empties it, and writes the bytes.
void WriteWholeFile(const std::wstring& path, std::span<const std::uint8_t> bytes);

}  // namespace zandrel::settings_detail
