#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "time/TimePicture.h"
#include "logging/TimeText.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platform/WinText.h"

namespace logging {
namespace {

// A regional value of the current user as narrow text; false when the key or
// the value cannot be read.
bool ReadInternationalValue(HKEY key, const wchar_t* name, std::string* value) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return false;
  }
  std::wstring wide(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(wide.data()), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  wide.resize(std::wcslen(wide.c_str()));
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  value->assign(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), value->data(), length,
                      nullptr, nullptr);
  return true;
}

// The user's AM and PM markers, "AM" and "PM" when they cannot be read.
void ReadTimeMarkers(std::string* am, std::string* pm) {
  platform::FaultSeamPass(platform::FaultSeam::kTimeMarkerRead);
  HKEY key = nullptr;
  bool read = RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_READ,
                            &key) == ERROR_SUCCESS;
  if (read) {
    read = ReadInternationalValue(key, L"s1159", am) && ReadInternationalValue(key, L"s2359", pm);
    RegCloseKey(key);
  }
  if (!read) {
    *am = "AM";
    *pm = "PM";
  }
}

// The markers as last read, with the version of the user's hive they were
// read from: a record reads them again only after the hive has changed, so
// that an edited marker shows in the next record while an unchanged one costs
// one look at the hive.
class TimeMarkerCache {
 public:
  void Get(std::string* am, std::string* pm) {
    // Taken before the markers are read: a change in between leaves them
    // older than their version says, so they are read again next time.
    const std::uint64_t version = platform::RegistryHiveVersion(HKEY_CURRENT_USER);
    const std::lock_guard guard(mutex_);
    if (version == 0 || version != version_) {
      ReadTimeMarkers(&am_, &pm_);
      version_ = version;
    }
    *am = am_;
    *pm = pm_;
  }

 private:
  std::mutex mutex_;
  std::uint64_t version_ = 0;
  std::string am_;
  std::string pm_;
};

// Never destroyed, so that records written while static objects are
// destroyed still find it. It lives in the static storage of the image that
// holds the logging core rather than on the heap, so that a module compiled
// with its own core and then unloaded leaves no block behind.
TimeMarkerCache& Markers() {
  alignas(TimeMarkerCache) static unsigned char storage[sizeof(TimeMarkerCache)];
  static TimeMarkerCache* const cache = new (storage) TimeMarkerCache;
  return *cache;
}

bool ReadTimePicture(LCID locale, std::string* picture) {
  const int size = GetLocaleInfoA(locale, LOCALE_STIMEFORMAT, nullptr, 0);
  if (size <= 0) return false;
  picture->assign(static_cast<std::size_t>(size), '\0');
  if (GetLocaleInfoA(locale, LOCALE_STIMEFORMAT, picture->data(), size) <= 0) return false;
  picture->resize(std::strlen(picture->c_str()));
  return true;
}

std::int32_t Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

std::int32_t GetTimeFormatWithMilliseconds(LCID locale, DWORD flags, const SYSTEMTIME* time,
                                           const char* picture, char* buffer,
                                           std::int32_t capacity) {
  if ((flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0) {
    return GetTimeFormatA(locale, flags, time, picture, buffer, capacity);
  }
  if (capacity < 0 || (capacity > 0 && buffer == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  if ((flags & LOCALE_NOUSEROVERRIDE) != 0) locale = LOCALE_SYSTEM_DEFAULT;

  std::string localePicture;
  if (picture == nullptr) {
    if (!ReadTimePicture(locale, &localePicture)) return 0;
    picture = localePicture.c_str();
  }
  SYSTEMTIME now;
  if (time == nullptr) {
    GetLocalTime(&now);
    time = &now;
  }
  // The markers are read only for a picture that shows one.
  const bool showMarker = (flags & TIME_NOTIMEMARKER) == 0;
  std::string am;
  std::string pm;
  if (showMarker && std::strchr(picture, 't') != nullptr) Markers().Get(&am, &pm);

  // Written straight into the caller's buffer: a record allocates nothing.
  const std::size_t needed =
      ExpandTimePictureInto(picture, *time, {am, pm}, showMarker, buffer,
                            static_cast<std::size_t>(capacity)) +
      1;
  if (capacity == 0) return static_cast<std::int32_t>(needed);
  if (needed > static_cast<std::size_t>(capacity)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  buffer[needed - 1] = '\0';
  return static_cast<std::int32_t>(needed);
}

}  // namespace logging
