/*
 * Checks the wrappers for SIDs, token information, security descriptors and security attributes,
 * and the access they give to named kernel objects. RunAs sets the identity that later calls see,
 * so it has to come before attributes are built or objects opened. Access lists are compared as
 * text, which makes the order of their entries part of the result. Fault seams make chosen
 * platform calls fail, and the number of trace entries shows how many places recorded a failure on
 * its way out.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "unmanaged/WrapperTest.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "support/DescriptorText.h"
#include "unmanaged/kernel/WinEvent.h"
#include "unmanaged/kernel/WinSharedMemory.h"
#include "unmanaged/security/WinSecurityAttributes.h"
#include "unmanaged/security/WinTokenInformation.h"

namespace {

using namespace zandrel;

// The logon SID of kUserToken.
constexpr wchar_t kUserSession[] = L"S-1-5-5-0-43";
// A local system service's token: no logon SID.
constexpr char kServiceToken[] = "user=S-1-5-18;group=BA;group=WD";

class SecurityWrappersTest : public WrapperTest {};

TEST_F(SecurityWrappersTest, SidsConvertFromAndToTextAndCopiesShareThem) {
  const WinSID system(L"S-1-5-18");
  EXPECT_EQ(system.StrSid(), L"S-1-5-18");
  // Building from a raw PSID makes a separate copy of the SID, while copying a WinSID shares the
  // one it holds.
  const WinSID copy(system.Get());
  EXPECT_NE(copy.Get(), system.Get());
  EXPECT_TRUE(EqualSid(copy.Get(), system.Get()));
  const WinSID shared = copy;
  EXPECT_EQ(shared.Get(), copy.Get());

  ExpectWinApiFailure([] { WinSID{std::wstring(L"S-1-x")}; }, ERROR_INVALID_SID,
                      "ConvertStringSidToSid");
  ExpectWinApiFailure([] { WinSID().StrSid(); }, ERROR_INVALID_SID, "ConvertSidToStringSid");
  // The first byte of a SID is its revision, and Windows defines only revision 1, so CopySid
  // refuses this one.
  BYTE invalid[8] = {2, 0};
  ExpectWinApiFailure([&] { WinSID{PSID(invalid)}; }, ERROR_INVALID_SID, "CopySid");
  EXPECT_EQ(TraceEntries(), 3u);
}

TEST_F(SecurityWrappersTest, AFailedAllocationOfACopyThrowsBadAlloc) {
  const WinSID system(L"S-1-5-18");
  // The seam is spent by the first allocation that it fails, so it is armed again before each
  // attempt below.
  platform::ArmFaultSeam(platform::FaultSeam::kLocalAlloc,
                         {.scope = platform::SeamScope::kProcess});
  try {
    WinSID copy(system.Get());
    FAIL() << "nothing was thrown";
  } catch (const std::bad_alloc& caught) {
    EXPECT_STREQ(caught.what(), "LocalAlloc failed.");
  }
  platform::ArmFaultSeam(platform::FaultSeam::kLocalAlloc,
                         {.scope = platform::SeamScope::kProcess});
  // Here the failing allocation belongs to the conversion of the text, an API call, so the error
  // is a WinAPIException and not a bad_alloc.
  EXPECT_THROW(WinSecurityAttributes{WinSecurityDescriptor::CreateFromSDDLString(L"D:")},
               WinAPIException);  // the descriptor's allocation failed
  // Made before the seam is armed, so that the allocation which fails is the one made for the
  // attributes.
  const WinSecurityDescriptor descriptor = WinSecurityDescriptor::CreateFromSDDLString(L"D:");
  platform::ArmFaultSeam(platform::FaultSeam::kLocalAlloc,
                         {.scope = platform::SeamScope::kProcess});
  EXPECT_THROW(WinSecurityAttributes{descriptor}, std::bad_alloc);
}

TEST_F(SecurityWrappersTest, TheLoggedOnSessionIsTheLogonSidElseTheUser) {
  // Both groups look like logon SIDs, but 0x80000007 lacks the bit 0x40000000 that 0xC0000007 has.
  // Testing the top bit alone would pick the first group, ending in 7, instead of the one ending
  // in 43.
  RunAs("user=S-1-5-21-1-2-3-1001;group=S-1-5-5-0-7:0x80000007;group=S-1-5-5-0-43:0xC0000007");
  EXPECT_EQ(WinSID::GetLoggedOnUser().StrSid(), L"S-1-5-21-1-2-3-1001");
  EXPECT_EQ(WinSID::GetLoggedOnSession().StrSid(), L"S-1-5-5-0-43");
  RunAs(kServiceToken);
  EXPECT_EQ(WinSID::GetLoggedOnSession().StrSid(), L"S-1-5-18");
}

TEST_F(SecurityWrappersTest, TokenFailuresAreReported) {
  RunAs("user=nobody");
  ExpectWinApiFailure([] { WinSID::GetLoggedOnUser(); }, ERROR_NO_TOKEN, "OpenProcessToken");
  EXPECT_EQ(TraceEntries(), 2u);  // the throw site and the catch-all
  ExpectWinApiFailure([] { WinTokenInformation<TOKEN_GROUPS>{nullptr}; }, ERROR_INVALID_HANDLE,
                      "GetTokenInformation");
}

TEST_F(SecurityWrappersTest, TokenInformationHoldsTheGroups) {
  RunAs(kUserToken);
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  const WinHandle owner(token);
  const WinTokenInformation<TOKEN_GROUPS> groups(token);
  // The entry at index 2 is read below, so the test must stop here if there are fewer than three.
  ASSERT_EQ(groups->GroupCount, 3u);
  EXPECT_EQ(WinSID(groups->Groups[2].Sid).StrSid(), kUserSession);
  EXPECT_EQ(groups->Groups[2].Attributes, 0xC0000007u);
}

// Information shorter than its fixed part and the entries it counts is
// refused instead of read past its end.
TEST_F(SecurityWrappersTest, TokenInformationShorterThanItsEntriesIsRefused) {
  RunAs(kUserToken);
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  const WinHandle owner(token);
  // The seam is reached by the call that fills the buffer.
  platform::ArmFaultSeam(platform::FaultSeam::kTokenInformationShort, {});
  // TOKEN_GROUPS is a count with entries behind it and TOKEN_USER a fixed structure; both must be
  // refused when the data is short, so each gets its own arming.
  ExpectWinApiFailure([token] { WinTokenInformation<TOKEN_GROUPS>{token}; }, ERROR_INSUFFICIENT_BUFFER,
                      "GetTokenInformation");
  platform::ArmFaultSeam(platform::FaultSeam::kTokenInformationShort, {});
  ExpectWinApiFailure([token] { WinTokenInformation<TOKEN_USER>{token}; }, ERROR_INSUFFICIENT_BUFFER,
                      "GetTokenInformation");
  platform::DisarmFaultSeam(platform::FaultSeam::kTokenInformationShort);
}

TEST_F(SecurityWrappersTest, AnSddlTextThatDoesNotConvertIsReportedAsTheDescriptorsFailure) {
  // The two texts in this test differ only in the rights field: the number converts, the letters
  // GA are refused. The WD alias comes back as S-1-1-0.
  const WinSecurityDescriptor descriptor =
      WinSecurityDescriptor::CreateFromSDDLString(L"D:(A;;0x1f0003;;;WD)");
  EXPECT_EQ(testsupport::DescriptorText(descriptor.Get()), L"D:(A;;0x1f0003;;;S-1-1-0)");
  ExpectWinApiFailure([] { WinSecurityDescriptor::CreateFromSDDLString(L"D:(A;;GA;;;WD)"); },
                      ERROR_INVALID_PARAMETER, "InitializeSecurityDescriptor");
  // One failure leaves two entries here, unlike the SID failures above, which leave one each.
  EXPECT_EQ(TraceEntries(), 2u);
}

// One object kind and purpose with the access list expected for them, spelled with full SIDs
// because that is how the descriptor's text shows them.
struct PurposeCase {
  std::uint32_t objectKind;
  std::uint32_t purpose;
  std::wstring accessList;
};

class PurposeTest : public SecurityWrappersTest,
                    public ::testing::WithParamInterface<PurposeCase> {};

TEST_P(PurposeTest, GivesTheAccessListOfThePurposeWithTheRightsOfTheKind) {
  RunAs(kUserToken);
  // The session's SID is taken from the current token while the attributes are built, so RunAs has
  // to come first.
  const WinSecurityAttributes attributes =
      WinSecurityAttributes::CreateForPurpose(GetParam().objectKind, GetParam().purpose);
  // The pointer is null for purpose 0 and is dereferenced below, so the test stops here if it is
  // null.
  ASSERT_NE(attributes.Get(), nullptr);
  EXPECT_EQ(attributes.Get()->nLength, sizeof(SECURITY_ATTRIBUTES));
  EXPECT_FALSE(attributes.Get()->bInheritHandle);
  EXPECT_EQ(testsupport::DescriptorText(attributes.Get()->lpSecurityDescriptor),
            GetParam().accessList);
}

// The purpose decides who is admitted: 1 everyone, 2 the logon session, 3 the session with
// S-1-5-18 and S-1-5-19, and 4 the administrators with the same two. The kind decides the rights:
// kind 0 gives 0x1f0003, while kinds 1, 3 and 5 give 0xffffff.
INSTANTIATE_TEST_SUITE_P(
    KindsAndPurposes, PurposeTest,
    ::testing::Values(PurposeCase{0, 1, L"D:(A;;0x1f0003;;;S-1-1-0)"},
                      PurposeCase{1, 1, L"D:(A;;0xffffff;;;S-1-1-0)"},
                      PurposeCase{3, 2, L"D:(A;;0xffffff;;;S-1-5-5-0-43)"},
                      PurposeCase{0, 3,
                                  L"D:(A;;0x1f0003;;;S-1-5-5-0-43)(A;;0x1f0003;;;S-1-5-18)"
                                  L"(A;;0x1f0003;;;S-1-5-19)"},
                      PurposeCase{3, 4,
                                  L"D:(A;;0xffffff;;;S-1-5-32-544)(A;;0xffffff;;;S-1-5-18)"
                                  L"(A;;0xffffff;;;S-1-5-19)"},
                      PurposeCase{5, 4,
                                  L"D:(A;;0xffffff;;;S-1-5-32-544)(A;;0xffffff;;;S-1-5-18)"
                                  L"(A;;0xffffff;;;S-1-5-19)"}));

TEST_F(SecurityWrappersTest, WithoutALogonSidTheSessionPurposesAndThePeerUseTheUser) {
  RunAs(kServiceToken);
  EXPECT_EQ(testsupport::DescriptorText(
                WinSecurityAttributes::CreateForPurpose(2, 2).Get()->lpSecurityDescriptor),
            L"D:(A;;0xffffff;;;S-1-5-18)");
  // The user who stands in for the session is S-1-5-18 itself, which purpose 3 also lists, so it
  // appears twice; duplicates are not merged.
  EXPECT_EQ(testsupport::DescriptorText(
                WinSecurityAttributes::CreateForPurpose(0, 3).Get()->lpSecurityDescriptor),
            L"D:(A;;0x1f0003;;;S-1-5-18)(A;;0x1f0003;;;S-1-5-18)(A;;0x1f0003;;;S-1-5-19)");
  EXPECT_EQ(
      testsupport::DescriptorText(
          WinSecurityAttributes::CreateForPeer(WinSID(L"S-1-5-19")).Get()->lpSecurityDescriptor),
      L"D:(A;;0xffffff;;;S-1-5-18)(A;;0xffffff;;;S-1-5-19)");
}

TEST_F(SecurityWrappersTest, ThePeerAndTheSessionAreAdmittedWithAllRights) {
  RunAs(kUserToken);
  // The session comes first in the list, then the peer. No object kind is passed, and the rights
  // are 0xffffff.
  const WinSecurityAttributes attributes =
      WinSecurityAttributes::CreateForPeer(WinSID(L"S-1-5-21-9-9-9-500"));
  EXPECT_EQ(testsupport::DescriptorText(attributes.Get()->lpSecurityDescriptor),
            L"D:(A;;0xffffff;;;S-1-5-5-0-43)(A;;0xffffff;;;S-1-5-21-9-9-9-500)");
}

TEST_F(SecurityWrappersTest, PurposeZeroIsTheDefaultSecurity) {
  const WinSecurityAttributes attributes = WinSecurityAttributes::CreateForPurpose(0, 0);
  EXPECT_EQ(attributes.Get(), nullptr);
  const WinEvent event(L"open-to-all", objectflags::kCreate, attributes);
  RunAs(kUserToken);
  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local\\open-to-all");
  EXPECT_NE(opened, nullptr);
  CloseHandle(opened);
}

TEST_F(SecurityWrappersTest, BadPurposesAndObjectKindsThrowStandardExceptions) {
  // Kind 99 doesn't exist, yet the error is about the purpose: the purpose is checked before the
  // kind.
  for (std::uint32_t objectKind : {0u, 3u, 99u}) {
    try {
      WinSecurityAttributes::CreateForPurpose(objectKind, 5);
      ADD_FAILURE() << "nothing was thrown";
    } catch (const std::bad_typeid& caught) {
      EXPECT_STREQ(caught.what(),
                   "Bad Purpose passed in to WinSecurityAttributes::CreateForPurpose function.");
    }
  }
  EXPECT_THROW(WinSecurityAttributes::CreateForPurpose(6, 1), std::out_of_range);
  // A bad kind is refused even for purpose 0, which needs no access list and otherwise gives a
  // null pointer.
  EXPECT_THROW(WinSecurityAttributes::CreateForPurpose(6, 0), std::out_of_range);
}

TEST_F(SecurityWrappersTest, AFailedConversionInsideCreateForPurposeLeavesThreeTraceEntries) {
  platform::ArmFaultSeam(platform::FaultSeam::kLocalAlloc,
                         {.scope = platform::SeamScope::kProcess});
  ExpectWinApiFailure([] { WinSecurityAttributes::CreateForPurpose(3, 4); },
                      ERROR_NOT_ENOUGH_MEMORY, "InitializeSecurityDescriptor");
  // One entry more than when CreateFromSDDLString fails on its own, as in the test of the text
  // that does not convert.
  EXPECT_EQ(TraceEntries(), 3u);
}

TEST_F(SecurityWrappersTest, OnlyAnAdministratorMakesOrOpensTheAdministratorsMemory) {
  // The attributes are built anew on each call, under the identity current at that moment.
  const auto createExchanger = [] {
    return WinSharedMemory(L"zandrel_LogonAdminExchanger", 4096, 0x49,
                           WinSecurityAttributes::CreateForPurpose(3, 4));
  };
  platform::UseVirtualClock();
  RunAs(kUserToken);
  // Nothing has this name yet, and creating it already fails for the plain user.
  ExpectWinApiFailure(createExchanger, ERROR_ACCESS_DENIED, "CreateSynchronizationObject");
  RunAs(kAdministratorToken);
  // Kept until the end of the test, so that the calls below meet an existing object instead of
  // creating one.
  const WinSharedMemory exchanger = createExchanger();
  RunAs(kUserToken);
  ExpectWinApiFailure(createExchanger, ERROR_ACCESS_DENIED, "CreateSynchronizationObject");
  RunAs(kServiceToken);
  // The service's user S-1-5-18 and its administrators group are both in the access list, so it
  // may open the existing memory.
  EXPECT_NO_THROW(createExchanger());
}

}  // namespace
