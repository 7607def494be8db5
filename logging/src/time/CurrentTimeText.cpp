#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <type_traits>

#include "logging/BackEndFlags.h"
#include "logging/BailOut.h"
#include "logging/LogSeverity.h"
#include "logging/TimeText.h"
#include "platform/WinError.h"

namespace logging {
namespace {

constexpr std::uint32_t kDefaultResolution = 3;
constexpr std::uint32_t kHighResolutionDigits = 6;
constexpr std::size_t kUnixTextCapacity = 101;

std::uint32_t ResolutionOf(std::uint32_t timeFlags) {
  return ((timeFlags >> kTimeResolutionShift) & 0xF) % 7;
}

// The short date of one day in one locale. A locale's date picture never
// changes, so its text is made once a day instead of once a record: the
// picture is not parsed again and nothing is allocated. Each thread keeps its
// own, so records on several threads take no lock for it.
class DayText {
 public:
  // GetDateFormatA's result for the short date of `now`.
  int Write(LCID locale, const SYSTEMTIME& now, char* buffer, int capacity) {
    if (locale != locale_ || now.wDay != day_ || now.wMonth != month_ || now.wYear != year_) {
      locale_ = locale;
      year_ = now.wYear;
      month_ = now.wMonth;
      day_ = now.wDay;
      size_ = GetDateFormatA(locale, 0, &now, nullptr, text_, sizeof text_);
    }
    // A date too long to keep (or one that failed) is formatted every time,
    // so that its error reaches the caller as before.
    if (size_ == 0) return GetDateFormatA(locale, 0, &now, nullptr, buffer, capacity);
    if (capacity == 0) return size_;
    if (size_ > capacity) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(buffer, text_, static_cast<std::size_t>(size_));
    return size_;
  }

 private:
  static constexpr int kCapacity = 64;
  LCID locale_ = 0;
  WORD year_ = 0;
  WORD month_ = 0;
  WORD day_ = 0;
  int size_ = 0;  // terminator included; 0 when nothing is kept
  char text_[kCapacity];
};

// Regional format: the locale's short date, a blank and the time. With
// capacity 0 the text is only measured: both formats are asked for their
// sizes and the blank is counted.
std::uint32_t WriteRegionalTime(const TimeTextRecord& record, std::uint32_t timeFlags) {
  const LCID locale =
      (timeFlags & kTimeSystem) != 0 ? GetSystemDefaultLCID() : GetUserDefaultLCID();
  SYSTEMTIME now;
  GetLocalTime(&now);
  const auto capacity =
      static_cast<std::int32_t>(std::min<std::uint32_t>(record.capacity, INT32_MAX));
  const bool measuring = capacity == 0;

  std::int32_t length = 0;
  const auto rest = [&] { return measuring ? nullptr : record.buffer + length; };
  const auto room = [&] { return measuring ? 0 : capacity - length; };
  if ((timeFlags & kTimeHideDate) == 0) {
    // Trivially destructible, so that a module that compiles this in is not
    // kept mapped by the threads that logged through it.
    static_assert(std::is_trivially_destructible_v<DayText>);
    thread_local DayText today;
    const int written = today.Write(locale, now, rest(), room());
    if (written > 0) length = written - 1;
  }
  if ((timeFlags & kTimeHideTime) == 0) {
    if (length != 0) {
      if (measuring) {
        ++length;
      } else if (length < capacity) {
        record.buffer[length++] = ' ';
      } else {
        length = 0;
      }
    }
    if (measuring || length < capacity) {
      const std::int32_t written =
          ResolutionOf(timeFlags) >= kDefaultResolution
              ? GetTimeFormatWithMilliseconds(locale, 0, &now, nullptr, rest(), room())
              : GetTimeFormatA(locale, 0, &now, nullptr, rest(), room());
      length = written == 0 ? 0 : length + written - 1;
    }
  }
  if (length < capacity) record.buffer[length] = '\0';
  return static_cast<std::uint32_t>(length);
}

// The current time in whole seconds since 1970 and the microseconds after
// them, from the platform clock.
void ReadUnixTime(std::time_t* seconds, std::int64_t* microseconds) {
  constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000;
  constexpr std::int64_t kIntervalsPerSecond = 10'000'000;
  FILETIME fileTime;
  GetSystemTimeAsFileTime(&fileTime);
  const std::int64_t sinceEpoch =
      static_cast<std::int64_t>((std::uint64_t{fileTime.dwHighDateTime} << 32) |
                                fileTime.dwLowDateTime) -
      kUnixEpochAsFileTime;
  std::int64_t whole = sinceEpoch / kIntervalsPerSecond;
  std::int64_t rest = sinceEpoch % kIntervalsPerSecond;
  if (rest < 0) {
    --whole;
    rest += kIntervalsPerSecond;
  }
  *seconds = static_cast<std::time_t>(whole);
  *microseconds = rest / 10;
}

const char* StockUnixFormat(std::uint32_t timeFlags) {
  const bool hideDate = (timeFlags & kTimeHideDate) != 0;
  const bool hideTime = (timeFlags & kTimeHideTime) != 0;
  if (hideDate && hideTime) return "";
  if (hideDate) return "%H:%M:%S";
  if (hideTime) return "%b %d";
  return "%b %d %H:%M:%S";
}

// Unix format: strftime of the local (or UTC) time, then the fraction digits;
// with capacity 0 only its length.
std::uint32_t WriteUnixTime(const TimeTextRecord& record, std::uint32_t timeFlags) {
  const std::uint32_t resolution = ResolutionOf(timeFlags);
  std::time_t seconds;
  std::int64_t microseconds;
  ReadUnixTime(&seconds, &microseconds);
  if (resolution == 0) microseconds = 0;

  std::tm fields{};
  const bool brokenDown = (timeFlags & kTimeSystem) != 0
                              ? gmtime_r(&seconds, &fields) != nullptr
                              : localtime_r(&seconds, &fields) != nullptr;
  if (!brokenDown) {
    char reason[128];
    BailOut(kCritical, "failed to elicit time", strerror_r(errno, reason, sizeof reason));
    return 0;
  }
  char text[kUnixTextCapacity];
  const char* format =
      record.strftimeFormat != nullptr ? record.strftimeFormat : StockUnixFormat(timeFlags);
  std::size_t length = std::strftime(text, sizeof text, format, &fields);

  if (resolution != 0 && (timeFlags & kTimeHideTime) == 0 &&
      length + 1 + resolution < sizeof text) {
    std::int64_t fraction = microseconds;
    for (std::uint32_t i = resolution; i < kHighResolutionDigits; ++i) fraction /= 10;
    text[length++] = '.';
    for (std::uint32_t i = resolution; i > 0; --i) {
      text[length + i - 1] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    length += resolution;
  }
  if (record.capacity == 0) return static_cast<std::uint32_t>(length);
  const std::size_t copied = std::min<std::size_t>(length, record.capacity);
  std::memcpy(record.buffer, text, copied);
  if (copied < record.capacity) record.buffer[copied] = '\0';
  return static_cast<std::uint32_t>(copied);
}

}  // namespace

std::uint32_t TimeFlagsFromLayout(std::uint32_t layoutFlags) {
  std::uint32_t timeFlags = 0;
  if ((layoutFlags & kUseSystemTime) != 0) timeFlags |= kTimeSystem;
  if ((layoutFlags & kUseUnixFormat) != 0) timeFlags |= kTimeUnixFormat;
  if ((layoutFlags & kHideDate) != 0) timeFlags |= kTimeHideDate;
  if ((layoutFlags & kHideTime) != 0) timeFlags |= kTimeHideTime;
  std::uint32_t resolution = kDefaultResolution;
  if ((layoutFlags & kHighResolution) != 0) {
    resolution = kHighResolutionDigits;
  } else if ((layoutFlags & kLowResolution) != 0) {
    resolution = 0;
  }
  return timeFlags | (resolution << kTimeResolutionShift);
}

std::uint32_t GetCurrentTimeText(TimeTextRecord* record, std::uint32_t timeFlags) {
  record->length = 0;
  try {
    record->length = (timeFlags & kTimeUnixFormat) != 0 ? WriteUnixTime(*record, timeFlags)
                                                        : WriteRegionalTime(*record, timeFlags);
  } catch (const std::bad_alloc&) {
    // The only exception here: the time picture's text could not grow.
    BailOut(kCritical, "Out of memory when eliciting timestamp", nullptr);
    record->length = 0;
  }
  return record->length;
}

}  // namespace logging
