/*
 * Turns a time picture into text in one walk over its characters. ExpandTimePictureInto holds back
 * a run of field letters until another kind of character or the end of the picture closes it, and
 * AddField then writes that field's value. The output goes through BoundedText, which drops what
 * lies beyond the capacity but goes on counting, so the returned length can exceed the capacity.
 * ExpandTimePicture relies on this to measure first and fill second.
 */
#include "time/TimePicture.h"

namespace logging {
namespace {

// Must name the same letters as the switch in AddField: a letter known only here would vanish from
// the text.
bool IsFieldLetter(char c) { return c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't'; }

// Writes into a caller's buffer without ever passing its end, and counts
// every character, so that one pass both fills the buffer and tells the
// length the whole text needs.
class BoundedText {
 public:
  BoundedText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  void Add(char c) {
    if (length_ < capacity_) buffer_[length_] = c;
    ++length_;
  }
  void Add(std::string_view text) {
    for (const char c : text) Add(c);
  }
  std::size_t Length() const { return length_; }

 private:
  char* const buffer_;
  const std::size_t capacity_;
  std::size_t length_ = 0;
};

// 5 gives "5", or "05" with twoDigits; only the last two digits of a larger value are written.
void AddNumber(BoundedText& text, unsigned value, bool twoDigits) {
  if (twoDigits || value >= 10) text.Add(static_cast<char>('0' + value / 10 % 10));
  text.Add(static_cast<char>('0' + value % 10));
}

// Hours 0 and 12 both give 12, and 13 gives 1.
unsigned TwelveHour(unsigned hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

void AddField(BoundedText& text, char letter, bool longForm, const SYSTEMTIME& time,
              const TimeMarkers& markers, bool showMarker) {
  switch (letter) {
    case 'H':
      AddNumber(text, time.wHour, longForm);
      break;
    case 'h':
      AddNumber(text, TwelveHour(time.wHour), longForm);
      break;
    case 'm':
      AddNumber(text, time.wMinute, longForm);
      break;
    case 's':
      AddNumber(text, time.wSecond, longForm);
      text.Add('.');
      // Three digits whatever the value, so 7 milliseconds read ".007".
      text.Add(static_cast<char>('0' + time.wMilliseconds / 100 % 10));
      text.Add(static_cast<char>('0' + time.wMilliseconds / 10 % 10));
      text.Add(static_cast<char>('0' + time.wMilliseconds % 10));
      break;
    case 't': {
      if (!showMarker) break;
      const std::string_view marker = time.wHour >= 12 ? markers.pm : markers.am;
      // An empty marker is fine here: substr(0, 1) of it is empty and does not throw.
      text.Add(longForm ? marker : marker.substr(0, 1));
      break;
    }
  }
}

}  // namespace

std::size_t ExpandTimePictureInto(std::string_view picture, const SYSTEMTIME& time,
                                  const TimeMarkers& markers, bool showMarker, char* buffer,
                                  std::size_t capacity) {
  BoundedText text(buffer, capacity);
  char field = '\0';  // the letter of the field run in progress, if any
  bool longForm = false;
  const auto flushField = [&] {
    if (field != '\0') AddField(text, field, longForm, time, markers, showMarker);
    field = '\0';
  };
  for (const char c : picture) {
    if (IsFieldLetter(c)) {
      // A repeated letter lengthens its field; a different one replaces it.
      longForm = c == field;
      field = c;
    } else {
      // Also clears the field, so in "h:h" the second h starts a field of its own.
      flushField();
      text.Add(c);
    }
  }
  flushField();
  return text.Length();
}

std::string ExpandTimePicture(std::string_view picture, const SYSTEMTIME& time,
                              const TimeMarkers& markers, bool showMarker) {
  // With capacity 0 the null buffer is never written to; this pass only counts.
  std::string text(ExpandTimePictureInto(picture, time, markers, showMarker, nullptr, 0), '\0');
  ExpandTimePictureInto(picture, time, markers, showMarker, text.data(), text.size());
  return text;
}

}  // namespace logging
