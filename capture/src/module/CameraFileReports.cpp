#include "module/CameraFileReports.h"

#include <new>
#include <string>
#include <string_view>

#include "NErrors.h"
#include "module/ModuleTexts.h"
#include "platform/CaptureSources.h"
#include "platform/WinText.h"

namespace capture::module {

namespace {

// UTF-8 text (a host path, the capture layer's words) as UTF-16.
std::u16string Utf16(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, static_cast<char16_t*>(nullptr), 0);
  std::u16string text(static_cast<std::size_t>(units > 0 ? units : 0), u'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), units);
  return text;
}

}  // namespace

void ReportUnusableCameraFiles() {
  try {
    for (const platform::dshow::UnusableCaptureSource& source :
         platform::dshow::ListUnusableCaptureSources()) {
      const std::u16string file = Utf16(source.file);
      const std::u16string message =
          texts::kCameraFile + file + texts::kLeftOut + Utf16(source.problem);
      NErrorSet(N_E_FORMAT, message.c_str(), file.c_str(), nullptr, nullptr, 0, NTrue);
    }
  } catch (const std::bad_alloc&) {
    // The cameras are listed; only the report of those left out is lost.
  }
}

}  // namespace capture::module
