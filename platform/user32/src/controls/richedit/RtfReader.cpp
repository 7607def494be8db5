#include "controls/richedit/RtfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace platform::user32::richedit {

namespace {

// Code page 1252 where it differs from Latin-1: 0x80 to 0x9F. The five
// bytes it leaves undefined keep their own value, as the system's
// conversion does.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t FromWindows1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? static_cast<wchar_t>(kWindows1252High[byte - 0x80])
                                     : static_cast<wchar_t>(byte);
}

// Groups that hold no text to show when they start with one of these words.
constexpr std::string_view kDestinations[] = {
    "fonttbl",  "colortbl",  "stylesheet", "info",      "pict",       "object",
    "header",   "headerl",   "headerr",    "headerf",   "footer",     "footerl",
    "footerr",  "footerf",   "listtable",  "listoverridetable",       "revtbl",
    "rsidtbl",  "generator", "xmlnstbl",   "themedata", "colorschememapping",
    "latentstyles",          "datastore",  "fldinst",   "filetbl",    "pntxta",
    "pntxtb",   "footnote",  "annotation", "bkmkstart", "bkmkend"};

bool IsDestination(std::string_view word) {
  return std::find(std::begin(kDestinations), std::end(kDestinations), word) !=
         std::end(kDestinations);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Control words are at most 32 letters and their parameters at most 10
// digits; longer ones are read to their end and treated as unknown.
constexpr std::size_t kLongestWord = 32;
constexpr int kLongestParameter = 10;

class Reader {
 public:
  explicit Reader(std::string_view rtf) : in_(rtf) {}

  RtfText Read() {
    // One character per byte at most: the text never grows inside the loop.
    result_.text.reserve(in_.size());
    while (at_ < in_.size()) {
      const char c = in_[at_++];
      if (c == '{') {
        if (!Open()) {
          result_.outcome = RtfOutcome::kTooDeep;
          break;
        }
        continue;
      }
      const bool first = std::exchange(groupStart_, false);
      switch (c) {
        case '}':
          Close();
          break;
        case '\\':
          ControlSequence(first);
          break;
        case '\r':
        case '\n':
          break;  // line ends of the file, not of the text
        default:
          Character(FromWindows1252(static_cast<unsigned char>(c)));
      }
    }
    if (depth_ > 0) Malformed();
    EndSurrogate();
    ResolveFonts();
    return std::move(result_);
  }

 private:
  struct Group {
    bool skipped = false;
    // Inside the font table, text names fonts instead of showing.
    bool fontTable = false;
    int fallbackCount = 1;  // \ucN: characters that stand in for each \uN
    bool bold = false;
    int halfPoints = kDefaultHalfPoints;
    std::int64_t font = -1;  // -1: the default font (\deffN)
  };

  // A run whose font is still a number of the font table, which may come
  // after the text that uses it.
  struct NumberedRun {
    std::size_t start;
    bool bold;
    int halfPoints;
    std::int64_t font;
  };

  bool Open() {
    if (depth_ == kMaxRtfDepth) return false;
    groups_[depth_ + 1] = groups_[depth_];
    ++depth_;
    groupStart_ = true;
    fallbackLeft_ = 0;
    return true;
  }

  void Close() {
    fallbackLeft_ = 0;
    if (depth_ == 0) {
      Malformed();
      return;
    }
    --depth_;
  }

  void ControlSequence(bool first) {
    if (at_ == in_.size()) {
      Malformed();
      return;
    }
    const char c = in_[at_];
    if (IsLetter(c)) {
      Word(first);
      return;
    }
    ++at_;
    switch (c) {
      case '\'':
        Hex();
        break;
      case '*':
        if (first) Current().skipped = true;
        break;
      case '\\':
      case '{':
      case '}':
        Character(static_cast<wchar_t>(c));
        break;
      case '~':
        Character(L'\u00A0');
        break;
      case '_':
        Character(L'\u2011');
        break;
      case '\r':
      case '\n':
        Text(L"\r\n");
        break;
      default:
        Character(L'\0');  // an optional hyphen or a symbol not shown: counts, shows nothing
    }
  }

  void Word(bool first) {
    const std::size_t start = at_;
    while (at_ < in_.size() && IsLetter(in_[at_])) ++at_;
    const std::string_view word = in_.substr(start, at_ - start);
    bool negative = false;
    if (at_ + 1 < in_.size() && in_[at_] == '-' && IsDigit(in_[at_ + 1])) {
      negative = true;
      ++at_;
    }
    std::int64_t parameter = 0;
    int digits = 0;
    bool hasParameter = false;
    while (at_ < in_.size() && IsDigit(in_[at_])) {
      if (digits++ < kLongestParameter) parameter = parameter * 10 + (in_[at_] - '0');
      hasParameter = true;
      ++at_;
    }
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;  // the delimiter belongs to the word
    if (negative) parameter = -parameter;
    if (word.size() > kLongestWord) {
      Character(L'\0');
      return;
    }
    if (first && word == "fonttbl") {
      Current().fontTable = true;
      return;
    }
    if (first && IsDestination(word)) {
      Current().skipped = true;
      return;
    }
    if (word == "uc" && hasParameter) {
      Current().fallbackCount = static_cast<int>(std::clamp<std::int64_t>(parameter, 0, 255));
      return;
    }
    if (word == "u" && hasParameter) {
      Unicode(parameter);
      return;
    }
    if (word == "bin" && parameter > 0) {
      // Raw bytes (of a picture or object): braces and backslashes among
      // them are data, not syntax.
      at_ += static_cast<std::size_t>(
          std::min<std::int64_t>(parameter, static_cast<std::int64_t>(in_.size() - at_)));
      return;
    }
    if (Format(word, hasParameter, parameter)) return Character(L'\0');
    if (word == "par") return Text(L"\r\n");
    if (word == "line") return Character(L'\n');
    if (word == "tab") return Character(L'\t');
    Character(L'\0');
  }

  // The character formatting words; false for any other word.
  bool Format(std::string_view word, bool hasParameter, std::int64_t parameter) {
    Group& group = Current();
    if (word == "f" && hasParameter) {
      if (group.fontTable) {
        tableEntry_ = parameter;
        tableName_.clear();
      } else {
        group.font = parameter;
      }
    } else if (word == "deff" && hasParameter) {
      defaultFont_ = parameter;
    } else if (word == "b") {
      group.bold = !hasParameter || parameter != 0;
    } else if (word == "fs" && hasParameter && parameter > 0) {
      group.halfPoints = static_cast<int>(std::min<std::int64_t>(parameter, kMaxHalfPoints));
    } else if (word == "plain") {
      group.bold = false;
      group.halfPoints = kDefaultHalfPoints;
      group.font = -1;
    } else {
      return false;
    }
    return true;
  }

  // A font table entry's name ends at its semicolon; the rest of a name
  // too long for a LOGFONT is dropped.
  void NameCharacter(wchar_t c) {
    if (c != L';') {
      if (tableName_.size() < kMaxFaceName) tableName_.push_back(c);
      return;
    }
    const std::size_t first = tableName_.find_first_not_of(L' ');
    const std::size_t last = tableName_.find_last_not_of(L' ');
    fonts_.insert_or_assign(tableEntry_, first == std::wstring::npos
                                             ? std::wstring()
                                             : tableName_.substr(first, last - first + 1));
    tableName_.clear();
  }

  // Starts a run where the format of the text about to be added differs
  // from the last run's.
  void MarkRun() {
    const Group& group = Current();
    if (!runs_.empty() && runs_.back().bold == group.bold &&
        runs_.back().halfPoints == group.halfPoints && runs_.back().font == group.font) {
      return;
    }
    runs_.push_back({result_.text.size(), group.bold, group.halfPoints, group.font});
  }

  void ResolveFonts() {
    result_.runs.reserve(runs_.size());
    for (const NumberedRun& run : runs_) {
      const auto font = fonts_.find(run.font < 0 ? defaultFont_ : run.font);
      result_.runs.push_back(
          {run.start,
           {run.bold, run.halfPoints, font != fonts_.end() ? font->second : std::wstring()}});
    }
  }

  void Hex() {
    const int high = at_ < in_.size() ? HexValue(in_[at_]) : -1;
    const int low = at_ + 1 < in_.size() ? HexValue(in_[at_ + 1]) : -1;
    if (high < 0 || low < 0) {
      Malformed();
      return;
    }
    at_ += 2;
    Character(FromWindows1252(static_cast<unsigned char>(high * 16 + low)));
  }

  // \uN gives a UTF-16 unit as a signed 16-bit number; a pair of them gives
  // a character beyond the basic plane, which the wide text holds whole.
  void Unicode(std::int64_t parameter) {
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    fallbackLeft_ = Current().fallbackCount;
    if (Current().skipped) return;
    const char32_t unit = static_cast<char32_t>(parameter & 0xFFFF);
    if (Current().fontTable) return NameCharacter(static_cast<wchar_t>(unit));
    MarkRun();
    if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate_ != 0) {
      const char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
      highSurrogate_ = 0;
      result_.text.push_back(static_cast<wchar_t>(full));
      return;
    }
    EndSurrogate();
    if (unit >= 0xD800 && unit < 0xDC00) {
      highSurrogate_ = unit;
    } else {
      result_.text.push_back(unit >= 0xDC00 && unit < 0xE000 ? L'\uFFFD'
                                                             : static_cast<wchar_t>(unit));
    }
  }

  // One character of the text: a fallback of the last \uN is dropped, a
  // NUL stands for something that counts as a character but shows nothing.
  void Character(wchar_t c) {
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    if (Current().skipped || c == L'\0') return;
    if (Current().fontTable) return NameCharacter(c);
    EndSurrogate();
    MarkRun();
    result_.text.push_back(c);
  }

  // A break: one character for the fallback count, two in the text.
  void Text(std::wstring_view text) {
    if (fallbackLeft_ > 0) {
      --fallbackLeft_;
      return;
    }
    if (Current().skipped || Current().fontTable) return;
    EndSurrogate();
    MarkRun();
    result_.text.append(text);
  }

  // A high surrogate that no low one followed shows as a replacement.
  void EndSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    MarkRun();
    result_.text.push_back(L'\uFFFD');
  }

  void Malformed() {
    if (result_.outcome == RtfOutcome::kComplete) result_.outcome = RtfOutcome::kMalformed;
  }

  Group& Current() { return groups_[depth_]; }

  const std::string_view in_;
  std::size_t at_ = 0;
  // groups_[0] is the text outside every group.
  std::array<Group, kMaxRtfDepth + 1> groups_{};
  int depth_ = 0;
  bool groupStart_ = false;
  int fallbackLeft_ = 0;
  char32_t highSurrogate_ = 0;
  // The font table by number, the entry being read and the default font.
  std::map<std::int64_t, std::wstring> fonts_;
  std::int64_t tableEntry_ = 0;
  std::wstring tableName_;
  std::int64_t defaultFont_ = 0;
  std::vector<NumberedRun> runs_;
  RtfText result_;
};

}  // namespace

RtfText ReadRtf(std::string_view rtf) { return Reader(rtf).Read(); }

}  // namespace platform::user32::richedit
