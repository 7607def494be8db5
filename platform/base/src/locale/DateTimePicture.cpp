/*
 * Formats dates and times in two steps: a picture is cut into tokens, then each token is replaced
 * by a number, a name or its literal text. Dates and times share the tokenizer but pass different
 * field letters, so a letter that is a field in one is plain text in the other. Time formatting
 * filters the tokens by the flags in between. Values are not checked here; callers must pass valid
 * ones, because month and weekday index the name tables.
 */
#include "locale/DateTimePicture.h"

#include <vector>

#include "text/Utf.h"
#include "platform/WinLocale.h"

namespace platform {

namespace {

// A run of one field letter, or (letter 0) literal text.
struct Token {
  char letter;
  std::size_t count;
  std::string literal;
};

// Splits a picture into field runs and literal text. Text in single quotes is
// literal, with '' standing for one quote; an unclosed quote runs to the end.
std::vector<Token> Tokenize(std::string_view picture, std::string_view fieldLetters) {
  std::vector<Token> tokens;
  // Adds to the literal token at the end or starts a new one, so two literal tokens never stand
  // side by side. The time formatter relies on this when it removes a separator as one token.
  auto literal = [&]() -> std::string& {
    if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({0, 0, {}});
    return tokens.back().literal;
  };
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (fieldLetters.find(c) != std::string_view::npos) {
      std::size_t run = 1;
      while (i + run < picture.size() && picture[i + run] == c) ++run;
      tokens.push_back({c, run, {}});
      i += run;
    } else if (c == '\'') {
      // A doubled quote counts as a quote only inside quoted text: 'o''clock' gives o'clock, while
      // '' on its own opens and closes at once and adds nothing.
      for (++i; i < picture.size(); ++i) {
        if (picture[i] != '\'') {
          literal() += picture[i];
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
          literal() += '\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      literal() += c;
      ++i;
    }
  }
  return tokens;
}

void AppendNumber(std::string& out, int value, std::size_t count) {
  // Pads to two digits at most, however long the run: 7 gives "7" for one letter and "07" for two
  // or more.
  if (count >= 2 && value < 10) out += '0';
  out += std::to_string(value);
}

void AppendName(std::string& out, std::size_t count, int value, const std::string_view* shortNames,
                const std::string_view* longNames, int index) {
  // One or two letters give the number, three the short name, four or more the long name. The
  // index is separate because a day's number is its day of the month but its name goes by weekday.
  if (count <= 2) {
    AppendNumber(out, value, count);
  } else {
    out += count == 3 ? shortNames[index] : longNames[index];
  }
}

// Cuts after a whole UTF-8 character, not after a byte, so that the output stays valid UTF-8.
std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return text;
  std::size_t end = 0;
  utf::DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), end);
  return text.substr(0, end);
}

bool IsLeftOut(char letter, DWORD flags) {
  switch (letter) {
    case 'm': return (flags & TIME_NOMINUTESORSECONDS) != 0;
    case 's': return (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0;
    case 't': return (flags & TIME_NOTIMEMARKER) != 0;
    default: return false;
  }
}

}  // namespace

int DayOfWeek(int year, int month, int day) {
  // Days since 1970-01-01 of the proleptic Gregorian calendar, counted from
  // March so that the leap day ends the year.
  const int y = month <= 2 ? year - 1 : year;
  // Rounds down for negative years too, which keeps yearOfEra within 0 to 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  // Days since 1 March: April gives (153 * 1 + 2) / 5 = 31, January (153 * 10 + 2) / 5 = 306, each
  // plus day - 1.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days. For 2024-03-01, era 5 and dayOfEra 8766 give 19783 days,
  // which is 1 modulo 7, so the result is 5, Friday. Dates before 1970 give a negative remainder,
  // hence the 7 added below.
  const long days = static_cast<long>(era) * 146097 + dayOfEra - 719468;
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string FormatDatePicture(std::string_view picture, const LocaleTable& locale,
                              const SYSTEMTIME& date) {
  const int weekday = (DayOfWeek(date.wYear, date.wMonth, date.wDay) + 6) % 7;  // Monday = 0
  std::string out;
  for (const Token& token : Tokenize(picture, "dMy")) {
    switch (token.letter) {
      case 0: out += token.literal; break;
      case 'd':
        AppendName(out, token.count, date.wDay, locale.abbreviatedDayNames, locale.dayNames,
                   weekday);
        break;
      case 'M':
        AppendName(out, token.count, date.wMonth, locale.abbreviatedMonthNames, locale.monthNames,
                   date.wMonth - 1);
        break;
      case 'y':
        if (token.count <= 2) {
          AppendNumber(out, date.wYear % 100, token.count);
        } else {
          out += std::to_string(date.wYear);
        }
        break;
    }
  }
  return out;
}

std::string FormatTimePicture(std::string_view picture, DWORD flags, const LocaleTable& locale,
                              const SYSTEMTIME& time) {
  std::vector<Token> tokens = Tokenize(picture, "hHmst");
  std::vector<Token> kept;
  for (Token& token : tokens) {
    // With TIME_NOSECONDS, "h:mm:ss tt" loses "ss" and the ":" before it and becomes "h:mm tt".
    // Literal text at the very start of the picture stays, as no field comes before it.
    if (IsLeftOut(token.letter, flags)) {
      // The separator between the previous field and this one goes too.
      if (kept.size() >= 2 && kept.back().letter == 0) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(token));
  }

  const std::string_view marker = time.wHour < 12 ? locale.am : locale.pm;
  const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
  std::string out;
  for (const Token& token : kept) {
    switch (token.letter) {
      case 0: out += token.literal; break;
      case 'H': AppendNumber(out, time.wHour, token.count); break;
      case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1. The 24-hour flag changes only "h";
        // "H" ignores the clock choice.
        const int twelve = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
        AppendNumber(out, force24 ? time.wHour : twelve, token.count);
        break;
      }
      case 'm': AppendNumber(out, time.wMinute, token.count); break;
      case 's': AppendNumber(out, time.wSecond, token.count); break;
      case 't': out += token.count == 1 ? FirstCharacter(marker) : marker; break;
    }
  }
  return out;
}

}  // namespace platform
