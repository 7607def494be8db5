// The administrator check's exchanger: what it holds, who may create it and
// what a refusal becomes.
#include <span>

#include "controller/ServiceTest.h"
#include "controller/AdminValidator.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "support/LogRecordCapture.h"

namespace {

using zandrel::AdminValidator;
using zandrel::LogonException;

// The tests reach the object by this name too: ExchangerStart opens it from outside the validator,
// and one test puts an event there first.
constexpr wchar_t kExchanger[] = L"Global\\zandrel_LogonAdminExchanger";

// The request as the service reads it: a u64 count of UTF-16 units, then
// the units, little-endian.
std::vector<std::uint8_t> Exchanged(const std::u16string& units) {
  // The count is of units, neither characters nor bytes. For u"kept" it is 4, so the result is the
  // bytes 04 00 00 00 00 00 00 00 followed by four units of two bytes, 16 bytes in all.
  std::vector<std::uint8_t> bytes;
  for (int shift = 0; shift < 64; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(units.size()) >> shift));
  }
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// A character such as U+1F600 takes two UTF-16 units, so the filling constructor of
// std::u16string, which repeats a single unit, cannot build such a text.
std::u16string Repeated(const std::u16string& piece, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class AdminValidatorTest : public ServiceTest {
 protected:
  // The destructor of ServiceTest puts the real clock back, so the virtual one does not reach into
  // the next test.
  AdminValidatorTest() { platform::UseVirtualClock(); }

  // The first `count` bytes of the exchanger, read as the service reads it.
  static std::vector<std::uint8_t> ExchangerStart(std::size_t count) {
    // Opening the mapping by name reads what another process would find, not what the validator
    // believes it wrote. On failure the empty result also makes the caller's comparison fail.
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kExchanger);
    if (mapping == nullptr) {
      ADD_FAILURE() << "no exchanger, error " << GetLastError();
      return {};
    }
    const auto* view = static_cast<const std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    // The bytes are copied out before the view is unmapped, since the pointer is invalid
    // afterwards.
    std::vector<std::uint8_t> bytes(view, view + count);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return bytes;
  }

  // An exception of another type is not caught here and fails the test, so a bare Windows error
  // does not pass for the check's own refusal.
  static void ExpectAccessDenied(AdminValidator& validator, const std::wstring& request) {
    try {
      validator.InitializeCheck(request);
      ADD_FAILURE() << "the check was not refused";
    } catch (const LogonException& refusal) {
      EXPECT_STREQ(refusal.what(), "Exception::LogonException::AccessDenied");
      EXPECT_EQ(ValueOf(refusal, L"Error"), "7");
    }
  }
};

// The full size is reached as 8 + 2044 * 2 = 4096 bytes. The 1022 characters outside the basic
// plane become 2044 units and end at the same byte, so the limit has to be counted after the
// conversion to UTF-16.
TEST_F(AdminValidatorTest, EachRequestOverwritesTheOneBeforeAtTheStart) {
  const struct {
    std::wstring request;
    std::u16string units;
  } cases[] = {
      {L"first request", u"first request"},
      {L"", u""},
      {L"r\u00E9q \U0001F600", u"r\u00E9q \U0001F600"},
      // Exactly filling the 4096 bytes, by characters of one and of two units.
      {std::wstring(2044, L'x'), std::u16string(2044, u'x')},
      {std::wstring(1022, L'\U0001F600'), Repeated(u"\U0001F600", 1022)},
      {L"ab", u"ab"},
  };
  // One validator serves all rows, and the short last request follows two that fill the exchanger:
  // its count must become 2 again. Just the 12 bytes of that request are compared; what the longer
  // one left behind them is not looked at.
  AdminValidator validator;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.units.size());
    validator.InitializeCheck(each.request);
    const std::vector<std::uint8_t> expected = Exchanged(each.units);
    EXPECT_EQ(ExchangerStart(expected.size()), expected);
  }
}

TEST_F(AdminValidatorTest, ARequestThatWouldRunPastTheExchangerIsRefused) {
  AdminValidator validator;
  validator.InitializeCheck(L"kept");
  // The first request needs 8 + 2045 * 2 = 4098 bytes, the second 8 + 2046 * 2 = 4100. The second
  // has just 1023 characters, so a limit on characters would let it through.
  for (const std::wstring& request :
       {std::wstring(2045, L'x'), std::wstring(1023, L'\U0001F600')}) {
    SCOPED_TRACE(request.size());
    ExpectAccessDenied(validator, request);
    // The earlier request is still whole, count included, which shows that the size is checked
    // before the first byte is written.
    EXPECT_EQ(ExchangerStart(16), Exchanged(u"kept"));
  }
}

TEST_F(AdminValidatorTest, AStandardUserIsRefusedAndALaterCheckTriesAgain) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  AdminValidator validator;
  {
    // The token is replaced for this block alone. At its end the fixture's administrator token is
    // back, and the same validator must then succeed, so a refusal may not leave it in a failed
    // state.
    testsupport::ScopedEnvironment user(platform::kTokenVariable,
                                        servicedouble::kStandardUserToken);
    ExpectAccessDenied(validator, L"request");
  }
  // The records are read before the second check, so the three belong to the refusal.
  const std::vector<std::string> records = log.Records();
  ASSERT_EQ(records.size(), 3u);
  // The system's refusal, caught and replaced by the check's own.
  EXPECT_NE(records[0].find("THROW WinAPIException"), std::string::npos) << records[0];
  EXPECT_NE(records[1].find("[zandrel::AdminValidator::InitializeCheck]: EXCEPTION CATCHED"),
            std::string::npos)
      << records[1];
  EXPECT_NE(records[2].find("[zandrel::AdminValidator::InitializeCheck]: THROW LogonException"),
            std::string::npos)
      << records[2];

  validator.InitializeCheck(L"again");
  EXPECT_EQ(ExchangerStart(18), Exchanged(u"again"));
}

TEST_F(AdminValidatorTest, TheSecondCheckReusesTheExchangerItMapped) {
  AdminValidator validator;
  validator.InitializeCheck(L"first");
  // Creating the exchanger again would be refused to this token.
  testsupport::ScopedEnvironment user(platform::kTokenVariable, servicedouble::kStandardUserToken);
  validator.InitializeCheck(L"second");
  // ExchangerStart opens the exchanger itself, so the administrator token is put back for the
  // reading. The two scopes end in reverse order, which restores the fixture's token last.
  testsupport::ScopedEnvironment admin(platform::kTokenVariable,
                                       servicedouble::kAdministratorToken);
  EXPECT_EQ(ExchangerStart(20), Exchanged(u"second"));
}

// Events and file mappings share one namespace of names, so creating a mapping under an event's
// name fails with ERROR_INVALID_HANDLE. The check turns a denied access into its own refusal but
// must let this error out with its code.
TEST_F(AdminValidatorTest, OtherWindowsErrorsPassUnchanged) {
  // An object of another kind holds the exchanger's name.
  HANDLE squatter = CreateEventW(nullptr, TRUE, FALSE, kExchanger);
  ASSERT_NE(squatter, nullptr);
  AdminValidator validator;
  try {
    validator.InitializeCheck(L"request");
    ADD_FAILURE() << "the check went through";
  } catch (const LogonException&) {
    ADD_FAILURE() << "turned into a refusal";
  } catch (const zandrel::WinAPIException& failure) {
    EXPECT_EQ(failure.GetErrorCode(), static_cast<int>(ERROR_INVALID_HANDLE));
  }
  CloseHandle(squatter);
}

}  // namespace
