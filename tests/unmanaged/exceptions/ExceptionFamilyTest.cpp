/*
 * Checks the exception classes and the chain of data nodes behind them. An exception holds a
 * shared pointer to its head node, which carries the message id and named values, and wrapping
 * another exception links that one's nodes behind a new head. Accessors without a node argument
 * read the head alone. The tests go from the id and values of single classes through wrapping,
 * copying and missing data to the reading of numbers and the text form.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "unmanaged/exceptions/ExceptionFamily.h"

namespace {

using namespace zandrel;

using Values = std::vector<std::pair<std::wstring, std::string>>;

// Reads the values by index, so the result keeps their order. Without a node it reads the head,
// and an exception without data gives an empty list.
Values ValuesOf(const Exception& exception, const Exception::Data* node = nullptr) {
  Values values;
  for (std::size_t i = 0; i < exception.GetValueCount(node); ++i) {
    values.emplace_back(exception.GetValueName(i, node), exception.GetValue(i, node));
  }
  return values;
}

struct ClassCase {
  const char* label;
  // The result is an Exception by value, so only the base part of the class under test survives.
  // Id and values must therefore live in the shared nodes, and TypeName has to be tested
  // separately.
  std::function<Exception()> make;
  std::wstring messageId;
  Values values;
};

// E is named by the caller and the argument types are deduced. The lambda captures the arguments
// by copy, so they outlive this call and the exception can be built later, when the test runs.
template <typename E, typename... Args>
ClassCase Case(const char* label, std::wstring id, Values values, Args... args) {
  return {label, [=] { return E(args...); }, std::move(id), std::move(values)};
}

class ExceptionClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ExceptionClassTest, CarriesItsIdAndValuesInOrder) {
  const ClassCase& c = GetParam();
  const Exception exception = c.make();
  EXPECT_EQ(exception.GetMessageId(), c.messageId);
  // Widening and narrowing character by character is enough here because the message ids are plain
  // ASCII.
  EXPECT_EQ(std::string(exception.what()), std::string(c.messageId.begin(), c.messageId.end()));
  EXPECT_EQ(ValuesOf(exception), c.values);
}

// The codes of the WinAPI classes are part of the id and are printed as signed 32-bit numbers:
// 0x80004005 becomes -2147467259 in both the id and ErrorCode. System descriptions end in "\r\n",
// the text for an unknown code in "\n" alone. The labels become test names, so each must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Family, ExceptionClassTest,
    ::testing::Values(
        Case<WrongFormatException>(
            "WrongFormat", L"Exception::WindowsRegistryValueWrongFormat",
            {{L"ValueName", "LogLevel"}, {L"Value", "loud"}, {L"Format", "error|debug"}},
            "Exception::WindowsRegistryValueWrongFormat", std::wstring(L"LogLevel"),
            std::wstring(L"loud"), std::wstring(L"error|debug")),
        Case<ObjectNotFoundException>("ObjectNotFound", L"Exception::FileNotFound",
                                      {{L"NotFoundObject", "C:\\Glimra\\Default.set"}},
                                      "Exception::FileNotFound",
                                      std::wstring(L"C:\\Glimra\\Default.set")),
        Case<DataUnconsistentException>("DataUnconsistent", L"Exception::CryptDataUnconsistent", {},
                                        "Exception::CryptDataUnconsistent"),
        Case<WinAPIException>("WinAPI", L"Exception::Win32APIError::5",
                              {{L"ErrorCode", "5"},
                               {L"Function", "CopySid"},
                               {L"ErrorDescription", "Access is denied.\r\n"}},
                              5u, "CopySid"),
        Case<WinAPIException>("WinAPINegative", L"Exception::Win32APIError::-2147467259",
                              {{L"ErrorCode", "-2147467259"},
                               {L"Function", "CoCreateInstance"},
                               {L"ErrorDescription", "Unspecified error\r\n"}},
                              0x80004005u, "CoCreateInstance"),
        Case<WinAPIInternetException>(
            "WinAPIInternet", L"Exception::Win32APIError::Internet::12002",
            {{L"ErrorCode", "12002"},
             {L"Function", "LoadLibrary"},
             {L"ErrorDescription", "Error description is not available.\n"}},
            12002u, "LoadLibrary"),
        Case<IPCException>("IPC", L"Exception::InterProcCommunicationTimeout", {{L"Reason", "2"}},
                           "Exception::InterProcCommunicationTimeout", 2),
        Case<IPCUnexpectedDataException>(
            "IPCUnexpectedData", L"Exception::InterProcCommunicationUnexpectedAnswerFromServer",
            {{L"Reason", "3"}, {L"UnexpectedData", "AnswerTag"}}, "AnswerTag")),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExceptionTypeNameTest, EachClassNamesItselfButLogonExceptionKeepsItsBase) {
  EXPECT_STREQ(Exception().TypeName(), "Exception");
  EXPECT_STREQ(CredentialsValidationException().TypeName(), "CredentialsValidationException");
  EXPECT_STREQ(WrongFormatException().TypeName(), "WrongFormatException");
  EXPECT_STREQ(ObjectNotFoundException().TypeName(), "ObjectNotFoundException");
  EXPECT_STREQ(DataUnconsistentException().TypeName(), "DataUnconsistentException");
  EXPECT_STREQ(WinAPIException().TypeName(), "WinAPIException");
  EXPECT_STREQ(WinAPIInternetException().TypeName(), "WinAPIInternetException");
  EXPECT_STREQ(CrtException().TypeName(), "CrtException");
  EXPECT_STREQ(IPCException().TypeName(), "IPCException");
  EXPECT_STREQ(IPCUnexpectedDataException().TypeName(), "IPCUnexpectedDataException");
  // LogonException answers with the name of its base, so code that reads TypeName cannot tell it
  // from a plain Exception; its own name is found only in the static ClassName.
  EXPECT_STREQ(LogonException().TypeName(), "Exception");
  EXPECT_STREQ(LogonException::ClassName, "LogonException");
}

TEST(LogonExceptionTest, AccessDeniedCarriesError7) {
  const LogonException denied = LogonException::AccessDenied();
  EXPECT_EQ(denied.GetMessageId(), L"Exception::LogonException::AccessDenied");
  // The error number is stored and read back as text, like every value of a node.
  EXPECT_EQ(ValuesOf(denied), (Values{{L"Error", "7"}}));
}

TEST(ExceptionChainTest, WrappingSharesTheInnerExceptionsNodes) {
  const WinAPIException inner(2, "CreateFile");
  const IPCException outer(inner);

  ASSERT_TRUE(outer.GetData());
  // Comparing the pointers proves that the inner node is linked, not copied. The outer exception
  // brings its own id and reason 1, and the inner code 2 is reached only by passing the next node
  // explicitly.
  EXPECT_EQ(outer.GetData()->next, inner.GetData());
  EXPECT_EQ(outer.GetMessageId(), L"Exception::CannotEstabishInterProcCommunicationWithTheServer");
  EXPECT_EQ(outer.GetReason(), 1);
  EXPECT_EQ(outer.GetMessageId(outer.GetData()->next.get()), L"Exception::Win32APIError::2");
  EXPECT_EQ(outer.GetErrorCode(), 0) << "only the head node is read";
}

TEST(ExceptionChainTest, AStandardInnerExceptionBecomesANodeNamedByItsText) {
  // The braces matter: with parentheses this line would declare a function instead of an object.
  const DataUnconsistentException outer{std::bad_alloc()};

  const auto& head = outer.GetData();
  ASSERT_TRUE(head && head->next);
  EXPECT_EQ(head->Name(), L"Exception::CryptDataUnconsistent");
  // The node is named by what(), whose wording the standard leaves to the library, so this
  // expectation depends on the library in use.
  EXPECT_EQ(head->next->Name(), L"std::bad_alloc");
  EXPECT_TRUE(head->next->ValueNames().empty());
  EXPECT_FALSE(head->next->next);
}

// An inner exception without data adds no empty node, so code that walks the chain can rely on
// each node being a real one.
TEST(ExceptionChainTest, WrappingAnExceptionWithoutDataEndsTheChain) {
  const DataUnconsistentException outer{Exception()};
  ASSERT_TRUE(outer.GetData());
  EXPECT_FALSE(outer.GetData()->next);
}

TEST(ExceptionCopyTest, CopiesShareTheNodes) {
  Exception original("Exception::Original");
  Exception copy = original;

  // The value is set on the copy but must appear in the original: copying an exception does not
  // separate the two.
  copy.SetValue(L"Added", 1);

  EXPECT_EQ(original.GetValueCount(), 1u);
  EXPECT_STREQ(copy.what(), "Exception::Original");
}

TEST(ExceptionWithoutDataTest, AccessorsGiveEmptyAnswersAndSetValueDoesNothing) {
  IPCException exception;
  // Without a node there is nowhere to store a value, and SetValue does not create one, so
  // GetReason below still gives 0 and not 4.
  exception.SetValue(L"Reason", 4);

  EXPECT_FALSE(exception.GetData());
  EXPECT_EQ(exception.GetMessageId(), L"");
  EXPECT_EQ(exception.GetValueCount(), 0u);
  EXPECT_EQ(exception.GetValueName(0), L"");
  EXPECT_EQ(exception.GetValue(0), "");
  EXPECT_EQ(exception.GetReason(), 0);
  EXPECT_EQ(exception.GetErrorCode(), 0);
  EXPECT_EQ(exception.ToString(), "MsgId = ");
}

TEST(ExceptionAccessorTest, OutOfRangeIndexesGiveEmptyTexts) {
  // This exception has one value, at index 0, so index 1 is the first one out of range.
  const ObjectNotFoundException exception("Exception::FileNotFound", L"x");
  EXPECT_EQ(exception.GetValueName(1), L"");
  EXPECT_EQ(exception.GetValue(1), "");
}

TEST(GetDataIntTest, ReadsLikeWcstolWithin32Bits) {
  // Leading white space and a sign are accepted, reading stops at the first character that is no
  // digit, and text without digits gives 0. Numbers too large are clamped, so 99999999999 gives
  // 2147483647. The smallest int is written as a subtraction because 2147483648 does not fit an
  // int before the minus is applied.
  const std::pair<const wchar_t*, int> cases[] = {{L" 42abc", 42},
                                                  {L"abc", 0},
                                                  {L"\t-17", -17},
                                                  {L"+8", 8},
                                                  {L"", 0},
                                                  {L"99999999999", 2147483647},
                                                  {L"-99999999999", -2147483647 - 1}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Exception::GetDataInt(L"Value", ValueMap{{L"Value", text}}), expected)
        << ::testing::PrintToString(std::wstring(text));
  }
  // A missing name gives 0 too, so a caller cannot tell it from a stored "0".
  EXPECT_EQ(Exception::GetDataInt(L"Missing", ValueMap{{L"Value", L"5"}}), 0);
}

TEST(ToStringTest, ListsTheHeadNodesValuesInInsertionOrder) {
  Exception exception("Exception::Sample");
  EXPECT_EQ(exception.ToString(), "MsgId = Exception::Sample");

  exception.SetValue(L"A", 1);
  exception.SetValue(L"B", std::string("two"));
  // Setting A again replaces its 1 but keeps its place before B. The wide character U+00E9 comes
  // out as the two UTF-8 bytes C3 A9.
  exception.SetValue(L"A", std::wstring(L"\u00e9"));

  EXPECT_EQ(exception.ToString(), "MsgId = Exception::Sample, ${A} = \xC3\xA9, ${B} = two");
}

TEST(ToStringTest, LeavesInnerNodesOut) {
  const ObjectNotFoundException inner("Exception::FileNotFound", L"P");
  EXPECT_EQ(inner.ToString(), "MsgId = Exception::FileNotFound, ${NotFoundObject} = P");
  // The wrapped exception's NotFoundObject is absent, because the text is made from the head node
  // alone and this head has no values.
  EXPECT_EQ(DataUnconsistentException(inner).ToString(),
            "MsgId = Exception::CryptDataUnconsistent");
}

}  // namespace
