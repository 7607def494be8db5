/*
 * Expands a time picture made of the letters H, h, m, s and t into text. ExpandTimePicture walks
 * the picture once and remembers the field run in progress; a character that is not a field
 * letter, or the end of the picture, makes AppendField write that run. Other characters are copied
 * as they stand.
 */
#include "TimePicture.h"

namespace logging {
namespace {

bool IsFieldLetter(char c) { return c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't'; }

// Writes at most the last two digits: 7 gives "7", or "07" with twoDigits.
void AppendNumber(std::string& text, unsigned value, bool twoDigits) {
  if (twoDigits || value >= 10) text += static_cast<char>('0' + value / 10 % 10);
  text += static_cast<char>('0' + value % 10);
}

// Hours 0 and 12 both give 12, and 13 gives 1.
unsigned TwelveHour(unsigned hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

void AppendField(std::string& text, char letter, bool longForm, const SYSTEMTIME& time,
                 const TimeMarkers& markers, bool showMarker) {
  switch (letter) {
    case 'H':
      AppendNumber(text, time.wHour, longForm);
      break;
    case 'h':
      AppendNumber(text, TwelveHour(time.wHour), longForm);
      break;
    case 'm':
      AppendNumber(text, time.wMinute, longForm);
      break;
    case 's':
      AppendNumber(text, time.wSecond, longForm);
      // The fraction is part of the seconds field and keeps its leading zeros: 45 milliseconds
      // give ".045".
      text += '.';
      text += static_cast<char>('0' + time.wMilliseconds / 100 % 10);
      text += static_cast<char>('0' + time.wMilliseconds / 10 % 10);
      text += static_cast<char>('0' + time.wMilliseconds % 10);
      break;
    case 't': {
      if (!showMarker) break;
      const std::string_view marker = time.wHour >= 12 ? markers.pm : markers.am;
      // A single t takes the marker's first char; an empty marker adds nothing.
      text += longForm ? marker : marker.substr(0, 1);
      break;
    }
  }
}

}  // namespace

std::string ExpandTimePicture(std::string_view picture, const SYSTEMTIME& time,
                              const TimeMarkers& markers, bool showMarker) {
  std::string text;
  char field = '\0';  // the letter of the field run in progress, if any
  bool longForm = false;
  const auto flushField = [&] {
    if (field != '\0') AppendField(text, field, longForm, time, markers, showMarker);
    field = '\0';
  };
  for (const char c : picture) {
    if (IsFieldLetter(c)) {
      // A repeated letter lengthens its field; a different one replaces it.
      longForm = c == field;
      field = c;
    } else {
      flushField();
      text += c;
    }
  }
  // A picture that ends in a field letter still has its last run pending here.
  flushField();
  return text;
}

}  // namespace logging
