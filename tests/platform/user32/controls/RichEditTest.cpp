/*
 * Drives a rich edit control through its window messages and judges it by its text, its stream
 * results and the pixels it paints. ByteSource feeds RTF to EM_STREAMIN through a callback, and
 * the fixture's StreamIn hands back the resulting text with the error and count. The painting
 * tests stream a text, force a paint with UpdateWindow and then measure dark pixels through InkOf
 * or InkLines. They compare ink with other ink or with font metrics rather than with stored
 * pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FaultSeams.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"
#include "platform/RichEdit.h"
#include "platform/RichOle.h"
#include "platform/WinError.h"
#include "platform/user32/UserTest.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

// A stream over bytes that the callback hands out in pieces of at most
// `piece` bytes, then fails with `failure` when that is set.
struct ByteSource {
  // A view, not a copy: the characters must outlive the streaming.
  std::string_view bytes;
  std::size_t piece = 1 << 20;
  DWORD failure = 0;
  // Bytes handed out so far, so a source serves one stream and is then used up.
  std::size_t at = 0;

  // The control calls this until it gets no bytes or an error. The cookie carries the ByteSource's
  // address, since a plain function pointer has no object of its own.
  static DWORD Read(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* transferred) {
    auto* source = reinterpret_cast<ByteSource*>(cookie);
    const std::size_t count =
        std::min({static_cast<std::size_t>(size), source->piece, source->bytes.size() - source->at});
    // The failure is held back until the bytes are used up, so the control has first received
    // everything before it. Without a failure, zero bytes and a result of 0 mark a normal end.
    if (count == 0 && source->failure != 0) {
      *transferred = 0;
      return source->failure;
    }
    std::copy_n(source->bytes.data() + source->at, count, buffer);
    source->at += count;
    *transferred = static_cast<LONG>(count);
    return 0;
  }
};

// Owns a popup with the edit control as its child; destroying the parent destroys the edit as
// well, so tests may replace edit_ without cleaning up.
class RichEditTest : public UserTest {
 protected:
  RichEditTest() {
    parent_ = CreateWindowExW(0, ClassWith(DefWindowProcW), L"Help", WS_POPUP | WS_VISIBLE, 40,
                              40, 360, 220, nullptr, nullptr, nullptr, nullptr);
    edit_ = CreateWindowExW(0, RICHEDIT_CLASSW, L"",
                            WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                            10, 10, 340, 200, parent_, reinterpret_cast<HMENU>(4677), nullptr,
                            nullptr);
  }
  ~RichEditTest() override { DestroyWindow(parent_); }

  // Streams the source in as RTF; the control's text afterwards.
  std::wstring StreamIn(ByteSource& source, DWORD* error = nullptr, LRESULT* count = nullptr) {
    // The error field starts at a value no test expects, so a control that left it unwritten would
    // be noticed.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0xDEAD, &ByteSource::Read};
    const LRESULT read = SendMessageW(edit_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    if (error != nullptr) *error = stream.dwError;
    if (count != nullptr) *count = read;
    return platform::ui::TextOf(edit_);
  }
  std::wstring StreamIn(std::string_view rtf, DWORD* error = nullptr) {
    ByteSource source{rtf};
    return StreamIn(source, error);
  }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(RichEditTest, RtfShowsItsTextAndSkipsWhatIsNotText) {
  // At 10,000 levels the reader gives up before it reaches the b, so the expected text is the a
  // alone, with an error.
  const std::string deep =
      "{\\rtf1 a" + std::string(10000, '{') + "b" + std::string(10000, '}') + "}";
  // 63 groups inside the document's: 64 deep, the most that is read.
  const std::string deepest = "{\\rtf1 a" + std::string(63, '{') + "b" + std::string(63, '}') + "}";
  struct Case {
    const char* name;
    std::string rtf;
    std::wstring text;
    DWORD error;
  };
  const Case cases[] = {
      {"paragraphs", "{\\rtf1\\ansi Hello\\par World\\par}", L"Hello\r\nWorld\r\n", 0},
      {"umlauts", "{\\rtf1\\ansi\\ansicpg1252 Gr\\'fc\\'dfe f\\'fcr \\'c4rzte \\'80 \\'93x\\'94}",
       L"Gr\u00FC\u00DFe f\u00FCr \u00C4rzte \u20AC \u201Cx\u201D", 0},
      {"unicode", "{\\rtf1 \\u252?ber {\\uc2\\u8364 EU}: \\u-10179?\\u-8704?!}",
       L"\u00FCber \u20AC: \U0001F600!", 0},
      {"fallback of hex", "{\\rtf1\\uc1 \\u228\\'e4 a}", L"\u00E4 a", 0},
      {"nested groups", "{\\rtf1 a{\\b b{\\i c}}{}d}", L"abcd", 0},
      {"skipped destinations",
       "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
       "{\\*\\generator HelpWriter 1.0;}{\\*\\unknowndest {\\x y}z}Text}",
       L"Text", 0},
      {"binary data", "{\\rtf1 {\\*\\blip\\bin4 }{{x}after}", L"after", 0},
      {"breaks and tabs", "{\\rtf1 a\\line b\\tab c\\\nd}", L"a\nb\tc\r\nd", 0},
      {"escapes", "{\\rtf1 \\{x\\}\\\\ \\~y\\-z}", L"{x}\\ \u00A0yz", 0},
      {"unknown words", "{\\rtf1\\fooBar-12 x\\pard\\plain\\fs24 y}", L"xy", 0},
      {"raw line ends", "{\\rtf1 a\r\nb}", L"ab", 0},
      {"deepest", deepest, L"ab", 0},
      {"unclosed", "{\\rtf1 kept", L"kept", ERROR_INVALID_PARAMETER},
      {"closed twice", "{\\rtf1 a}}b", L"ab", ERROR_INVALID_PARAMETER},
      {"bad hex", "{\\rtf1 a\\'zg}", L"azg", ERROR_INVALID_PARAMETER},
      {"lone backslash", "{\\rtf1 a}\\", L"a", ERROR_INVALID_PARAMETER},
      {"nested 10,000 deep", deep, L"a", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD error = 0xDEAD;
    EXPECT_EQ(StreamIn(c.rtf, &error), c.text);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(RichEditTest, StreamsAreReadInPiecesUpToACap) {
  const std::string rtf = "{\\rtf1 pieces \\'e4\\par}";
  // Three bytes at a time cut through the syntax: the backslash of \'e4 ends one piece and 'e4 is
  // the next, and \par is split after \pa. The reader has to carry its state across calls.
  ByteSource pieces{rtf, 3};
  DWORD error = 1;
  LRESULT count = 0;
  EXPECT_EQ(StreamIn(pieces, &error, &count), L"pieces \u00E4\r\n");
  EXPECT_EQ(error, 0u);
  // The count is of characters in the text, not of the 23 bytes read: seven for the word and its
  // blank, one for the umlaut, two for the line end.
  EXPECT_EQ(count, 10);

  // What came before the callback failed is kept; its result is the error.
  ByteSource failing{"{\\rtf1 before", 4, 77};
  EXPECT_EQ(StreamIn(failing, &error), L"before");
  // The group is also left unclosed here, but the callback's own error is the one reported.
  EXPECT_EQ(error, 77u);

  // A stream that does not end stops at the cap.
  const std::string endless = std::string(1 << 20, 'a') + "bc";
  // The source is two bytes longer than 1,048,576. Each letter gives one character, so the kept
  // text is exactly as long as the cap and the bc is lost.
  ByteSource tooLong{endless, 4096};
  EXPECT_EQ(StreamIn(tooLong, &error).size(), std::size_t{1} << 20);
  EXPECT_EQ(error, ERROR_MORE_DATA);

  // A callback claiming more bytes than it was asked for ends the stream.
  EDITSTREAM lying{0, 0, [](DWORD_PTR, LPBYTE, LONG size, LONG* transferred) -> DWORD {
                     *transferred = size + 1;
                     // Reports success, so the impossible count is the one sign that something is
                     // wrong.
                     return 0;
                   }};
  EXPECT_EQ(SendMessageW(edit_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&lying)), 0);
  EXPECT_EQ(lying.dwError, ERROR_INVALID_PARAMETER);
  // The long text of the step before is gone: a stream that fails at once still replaces the
  // content.
  EXPECT_EQ(platform::ui::TextOf(edit_), L"");

  // Only RTF is read; the text stays.
  SetWindowTextW(edit_, L"unchanged");
  ByteSource plain{"plain"};
  EDITSTREAM asText{reinterpret_cast<DWORD_PTR>(&plain), 0, &ByteSource::Read};
  EXPECT_EQ(SendMessageW(edit_, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&asText)), 0);
  EXPECT_EQ(asText.dwError, ERROR_NOT_SUPPORTED);
  EXPECT_EQ(platform::ui::TextOf(edit_), L"unchanged");
  // With no EDITSTREAM there is nowhere to put an error, so the result of 0 is all there is to
  // check.
  EXPECT_EQ(SendMessageW(edit_, EM_STREAMIN, SF_RTF, 0), 0);
}

// An OLE callback that only counts its references.
class CountedCallback final : public IRichEditOleCallback {
 public:
  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId != IID_IUnknown && interfaceId != IID_IRichEditOleCallback) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out carries a reference of its own, which the caller must release.
    AddRef();
    *object = static_cast<IRichEditOleCallback*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  // Does not delete at zero, since the tests keep these objects on the stack; the count exists to
  // be compared.
  ULONG Release() override { return --references; }
  HRESULT GetNewStorage(LPSTORAGE*) override { return E_NOTIMPL; }
  HRESULT GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                            LPOLEINPLACEFRAMEINFO) override {
    return E_NOTIMPL;
  }
  HRESULT ShowContainerUI(BOOL) override { return S_OK; }
  HRESULT QueryInsertObject(CLSID*, LPSTORAGE, LONG) override { return S_OK; }
  HRESULT DeleteObject(LPOLEOBJECT) override { return S_OK; }
  HRESULT QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override {
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
  HRESULT GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return S_OK; }
  HRESULT GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }

  // Starts at one for the test itself, so 2 means that the control holds a reference and 1 that it
  // has let go.
  ULONG references = 1;
};

// Setting a second callback must release the first, and destroying the control must release the
// second. Both objects are locals, so the control has to be gone before the test returns.
TEST_F(RichEditTest, KeepsItsOleCallbackAndTakesReadOnly) {
  CountedCallback first;
  CountedCallback second;
  EXPECT_TRUE(SendMessageW(edit_, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(first.references, 2u);
  EXPECT_TRUE(SendMessageW(edit_, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&second)));
  EXPECT_EQ(first.references, 1u) << "the replaced callback is released";
  EXPECT_EQ(second.references, 2u);
  DestroyWindow(edit_);
  EXPECT_EQ(second.references, 1u) << "the control releases its callback when it goes";

  // The first control was destroyed above, so the read-only half needs a new one. It is a child of
  // parent_ again, and the fixture's destructor removes it.
  edit_ = CreateWindowExW(0, RICHEDIT_CLASSW, L"", WS_CHILD, 0, 0, 10, 10, parent_, nullptr,
                          nullptr, nullptr);
  EXPECT_TRUE(SendMessageW(edit_, EM_SETREADONLY, TRUE, 0));
  EXPECT_NE(GetWindowLongPtrW(edit_, GWL_STYLE) & ES_READONLY, 0);
  EXPECT_TRUE(SendMessageW(edit_, EM_SETREADONLY, FALSE, 0));
  EXPECT_EQ(GetWindowLongPtrW(edit_, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(RichEditTest, PaintsWrappedParagraphs) {
  const char kHelp[] =
      "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\*\\generator HelpWriter 1.0;}\\f0\\fs20 "
      "{\\b Registrierung}\\par "
      "Das Gesicht ist m\\'f6glicherweise noch nicht registriert, oder das registrierte Bild "
      "ist von schlechter Qualit\\'e4t. Starten Sie den Manager und registrieren Sie sich "
      "erneut.\\par\\par "
      "\\tab 1.\\tab Kamera pr\\'fcfen\\line\\tab 2.\\tab Licht von vorn \\u8211? kein "
      "Gegenlicht\\par}";
  DWORD error = 1;
  StreamIn(kHelp, &error);
  EXPECT_EQ(error, 0u);
  SendMessageW(edit_, EM_SETREADONLY, TRUE, 0);
  UpdateWindow(edit_);

  // Lines of ink: the heading, the long paragraph wrapped, an empty
  // paragraph, two lines parted by \line; nothing reaches the right edge.
  RECT client{};
  GetClientRect(edit_, &client);
  // Lines are as high as the font the stream names: Arial at 10 points.
  const HFONT arial = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                                  L"Arial");
  // The font above is made with a height of -13 because 10 points at 96 dots per inch are 13.3
  // pixels; the minus sign asks for character height instead of cell height.
  TEXTMETRICW metrics{};
  HDC dc = GetDC(edit_);
  const HGDIOBJ previous = SelectObject(dc, arial);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(edit_, dc);
  DeleteObject(arial);
  const auto inkInLine = [&](int line) {
    const int top = 1 + line * metrics.tmHeight;
    for (int y = top; y < top + metrics.tmHeight && y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        // The low byte of a COLORREF is red; below 128 counts as ink, which leaves out the pale
        // edges of smoothed letters.
        if ((platform::ui::PixelOf(edit_, {x, y}) & 0xFF) < 128) return true;  // red
      }
    }
    return false;
  };
  int emptyLine = 0;
  while (emptyLine < 12 && inkInLine(emptyLine)) ++emptyLine;
  EXPECT_GE(emptyLine, 3) << "the long paragraph wraps";
  EXPECT_TRUE(inkInLine(emptyLine + 1));
  EXPECT_TRUE(inkInLine(emptyLine + 2)) << "\\line breaks the paragraph";
  EXPECT_FALSE(inkInLine(emptyLine + 3));
  for (int y = 0; y < client.bottom; ++y) {
    EXPECT_EQ(platform::ui::PixelOf(edit_, {client.right - 1, y}), GetSysColor(COLOR_WINDOW));
  }
  EXPECT_FALSE(
      platform::ui::SaveScreenshot("RichEditTest", "HelpTextWrapped", parent_).empty());
}

// The ink of the control: dark pixels, and the box around them.
struct Ink {
  int count = 0;
  LONG width = 0;
  LONG height = 0;
};

// Scans every pixel of the client area, so the control must have painted its current text before
// the call.
Ink InkOf(HWND edit) {
  RECT client{};
  GetClientRect(edit, &client);
  Ink ink;
  // Starts inside out, with left and top at the far edges and right and bottom at zero, so the
  // first dark pixel sets all four sides.
  RECT box{client.right, client.bottom, 0, 0};
  for (LONG y = 0; y < client.bottom; ++y) {
    for (LONG x = 0; x < client.right; ++x) {
      if ((platform::ui::PixelOf(edit, {x, y}) & 0xFF) >= 128) continue;
      ++ink.count;
      // Right and bottom lie one past the ink: a single dark pixel at (5, 7) gives {5, 7, 6, 8},
      // one wide and one high.
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  // Without ink the box is still inside out and its width negative; the clamp turns that into
  // zero.
  ink.width = std::max<LONG>(0, box.right - box.left);
  ink.height = std::max<LONG>(0, box.bottom - box.top);
  return ink;
}

// Draws each case twice, plain and formatted, and compares the two, so no exact pixel counts
// depend on the fonts installed.
TEST_F(RichEditTest, DrawsTheWeightSizeAndFontTheStreamAsksFor) {
  const char kFonts[] = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}";
  struct Case {
    const char* name;
    std::string plain;
    std::string formatted;
    bool (*shows)(const Ink& plain, const Ink& formatted);
  };
  // The font cases use iiii because an i is narrow in Arial but takes a full cell in Courier New,
  // which more than doubles the width. The last case sets bold, size and font and then \plain, so
  // its ink must equal that of the unformatted word.
  const Case cases[] = {
      {"bold", "{\\rtf1 Word}", "{\\rtf1{\\b Word}}",
       [](const Ink& p, const Ink& f) { return f.count > p.count * 5 / 4 && f.width > p.width; }},
      {"size", "{\\rtf1\\fs20 Word}", "{\\rtf1\\fs40 Word}",
       [](const Ink& p, const Ink& f) { return f.height > p.height * 3 / 2; }},
      {"default font", std::string("{\\rtf1\\deff0") + kFonts + " iiii}",
       std::string("{\\rtf1\\deff1") + kFonts + " iiii}",
       [](const Ink& p, const Ink& f) { return f.width > p.width * 2; }},
      {"font named", std::string("{\\rtf1") + kFonts + "\\f0 iiii}",
       std::string("{\\rtf1") + kFonts + "\\f1 iiii}",
       [](const Ink& p, const Ink& f) { return f.width > p.width * 2; }},
      {"plain resets", "{\\rtf1 Word}", "{\\rtf1\\b\\fs40\\f1\\plain Word}",
       [](const Ink& p, const Ink& f) { return f.count == p.count && f.width == p.width; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamIn(c.plain);
    // Paints now instead of waiting for the message loop, so that the pixels read next show the
    // text just streamed.
    UpdateWindow(edit_);
    const Ink plain = InkOf(edit_);
    StreamIn(c.formatted);
    UpdateWindow(edit_);
    const Ink formatted = InkOf(edit_);
    // Guards the comparison: two blank pictures would otherwise pass the case that expects equal
    // ink.
    EXPECT_GT(plain.count, 0);
    EXPECT_TRUE(c.shows(plain, formatted))
        << "plain " << plain.count << " " << plain.width << "x" << plain.height << ", formatted "
        << formatted.count << " " << formatted.width << "x" << formatted.height;
  }
  EXPECT_FALSE(
      platform::ui::SaveScreenshot("RichEditTest", "FormattedText", parent_).empty());
}

// The bands of rows with ink in the columns [fromX, toX), top to bottom,
// each with the box of its ink.
std::vector<RECT> InkLines(HWND edit, LONG fromX = 0, LONG toX = std::numeric_limits<LONG>::max()) {
  RECT client{};
  GetClientRect(edit, &client);
  std::vector<RECT> lines;
  // A band ends at the first row without ink, so a line made of nothing but i would count as two,
  // dots and stems. The texts measured this way have letters that close such gaps.
  bool inLine = false;
  for (LONG y = 0; y < client.bottom; ++y) {
    // A right edge of 0 marks a row without ink, as any dark pixel sets it to at least 1.
    RECT row{client.right, y, 0, y + 1};
    for (LONG x = fromX; x < std::min(toX, client.right); ++x) {
      if ((platform::ui::PixelOf(edit, {x, y}) & 0xFF) >= 128) continue;
      row.left = std::min(row.left, x);
      row.right = x + 1;
    }
    if (row.right == 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back(row);
    // A row that opens a band is merged with itself, which changes nothing; a later row widens the
    // band and moves its bottom, while the top stays that of the first row.
    RECT& line = lines.back();
    line = {std::min(line.left, row.left), line.top, std::max(line.right, row.right), y + 1};
    inLine = true;
  }
  return lines;
}

// Text drawn in the first font only: one line, as high as the word alone.
void ExpectOneLineAsHighAsTheWord(HWND edit, LONG wordHeight) {
  const std::vector<RECT> lines = InkLines(edit);
  // Stops here when the count is wrong, because lines[0] might not exist.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].bottom - lines[0].top, wordHeight);
}

// A stream of 66 formats: a word, 64 fillers of one blank each in fonts of
// their own, and the word again, large. Past the cap the last fillers and
// the large word take the first font.
std::string FormatsPastTheCap() {
  std::string table = "{\\fonttbl";
  std::string fillers;
  for (int font = 1; font <= 64; ++font) {
    table += "{\\f" + std::to_string(font) + " Filler" + std::to_string(font) + ";}";
    // Each filler is a no-break space in a one-point size, so it uses up a format without adding
    // ink and takes little room between the two words.
    fillers += "\\f" + std::to_string(font) + "\\~";
  }
  return "{\\rtf1" + table + "}\\fs20 Word{\\fs2" + fillers + "}\\f0\\fs80 Word}";
}

// Text in several runs, laid out as one: the runs of a line share its
// baseline, a run's word that does not fit moves to the next line whole, a
// run whose font cannot be made or that is past the cap of fonts is drawn in
// the first font, and a tab between runs reaches the next stop.
TEST_F(RichEditTest, LaysOutRunsOfSeveralFormatsAsOneText) {
  StreamIn("{\\rtf1\\fs20 Word}");
  UpdateWindow(edit_);
  const std::vector<RECT> word = InkLines(edit_);
  ASSERT_EQ(word.size(), 1u);
  // The height of Word at 10 points is the measure for the cases whose large run must fall back to
  // the first font.
  const LONG wordHeight = word[0].bottom - word[0].top;
  struct Case {
    const char* name;
    std::string rtf;
    std::uint64_t failingFont;  // the font creation that fails; 0 none
    void (*check)(HWND edit, LONG wordHeight);
  };
  // FontNotMade lets the first creation, for the 10-point run, succeed and fails the second, for
  // the 40-point run. The large word must then come out as high as the small one, and the stream
  // must still report no error.
  const Case cases[] = {
      {"SharedBaseline", "{\\rtf1\\fs20 mn {\\fs56 HMN}}", 0,
       [](HWND edit, LONG) {
         const std::vector<RECT> lines = InkLines(edit);
         // The first 12 columns hold only the start of the small run, which separates its ink from
         // the large letters on the same line.
         const std::vector<RECT> small = InkLines(edit, 0, 12);
         ASSERT_EQ(lines.size(), 1u);
         ASSERT_EQ(small.size(), 1u);
         EXPECT_LT(small[0].bottom - small[0].top, (lines[0].bottom - lines[0].top) / 2);
         // None of these letters goes below the baseline, so the lower edges of the ink show where
         // each run's baseline is.
         EXPECT_NEAR(small[0].bottom, lines[0].bottom, 1);
       }},
      {"WrapAtRunBoundary", "{\\rtf1\\fs20 mmmm mmmm mmmm mmmm {\\fs64 HHHHHH}}", 0,
       [](HWND edit, LONG) {
         const std::vector<RECT> lines = InkLines(edit);
         ASSERT_EQ(lines.size(), 2u);
         EXPECT_GT(lines[1].bottom - lines[1].top, 2 * (lines[0].bottom - lines[0].top));
         // Large letters have wider blank margins at their sides, hence the few pixels of
         // tolerance.
         EXPECT_NEAR(lines[1].left, lines[0].left, 3);
       }},
      {"FontNotMade", "{\\rtf1\\fs20 Word {\\fs80 Word}}", 2,
       &ExpectOneLineAsHighAsTheWord},
      {"FontsPastTheCap", FormatsPastTheCap(), 0,
       &ExpectOneLineAsHighAsTheWord},
      {"TabBetweenRuns", "{\\rtf1\\fs20 H\\tab{\\b H}}", 0,
       [](HWND edit, LONG) {
         EXPECT_EQ(InkLines(edit).size(), 1u);
         EXPECT_TRUE(InkLines(edit, 20, 45).empty()) << "the tab's gap";
         EXPECT_EQ(InkLines(edit, 45, 80).size(), 1u) << "the bold word at the stop";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.failingFont != 0) {
      platform::ArmFaultSeam(platform::FaultSeam::kGdiFontCreation,
                             {c.failingFont, platform::SeamScope::kThisThread,
                              ERROR_NOT_ENOUGH_MEMORY, nullptr});
    }
    DWORD error = 1;
    StreamIn(c.rtf, &error);
    // Disarmed before the paint and before the next case, so the fault can strike only fonts made
    // while the stream is read.
    platform::DisarmFaultSeam(platform::FaultSeam::kGdiFontCreation);
    EXPECT_EQ(error, 0u);
    UpdateWindow(edit_);
    // A failed ASSERT inside a check returns from that check alone, so the screenshot is still
    // saved and the remaining cases still run.
    c.check(edit_, wordHeight);
    EXPECT_FALSE(platform::ui::SaveScreenshot("RichEditTest", std::string("Runs") + c.name,
                                              parent_).empty());
  }
}

}  // namespace
