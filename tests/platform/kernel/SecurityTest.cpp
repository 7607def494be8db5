/*
 * Checks how the caller's token and an object's access list together decide who may create, open
 * or duplicate objects. Everything runs in one process: RunAs changes the token variable in the
 * environment, and the next call is expected to act under the new token. The token stays in force
 * until it is replaced, so the order of RunAs and OpenEventAs calls matters in every test that
 * uses more than one identity.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/kernel/KernelTest.h"
#include "platform/ProcessToken.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "platform/WinMemory.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "support/ScopedEnvironment.h"

namespace {

// The first two tokens differ only in the user SID and share both groups, so an entry for a user
// separates them while an entry for a group admits both.
constexpr char kAlice[] = "user=S-1-5-21-1-2-3-1001;group=WD;group=S-1-5-32-545";
constexpr char kBob[] = "user=S-1-5-21-1-2-3-1002;group=WD;group=S-1-5-32-545";
constexpr char kAdministrator[] =
    "user=S-1-5-21-1-2-3-500;group=WD;group=BA;privilege=SeCreateGlobalPrivilege";
// An administrator whose membership only denies, as in a filtered token.
constexpr char kFilteredAdministrator[] = "user=S-1-5-21-1-2-3-500;group=WD;group=BA:0x10";

// Security attributes of an SDDL text, kept until the end of the test.
class Attributes {
 public:
  // A failed conversion is recorded but does not stop the test, since the fatal assertions of
  // GoogleTest cannot be used in a constructor.
  explicit Attributes(const wchar_t* sddl) {
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                     &descriptor_, nullptr));
    attributes_ = {sizeof(SECURITY_ATTRIBUTES), descriptor_, FALSE};
  }
  ~Attributes() { LocalFree(descriptor_); }
  // The pointer refers into this object, so it is valid only while the object lives.
  LPSECURITY_ATTRIBUTES Get() { return &attributes_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

class SecurityTest : public KernelTest {
 protected:
  // Runs as the token described.
  void RunAs(const char* token) { token_.emplace(platform::kTokenVariable, token); }

  // The error of opening the event as the token described; ERROR_SUCCESS
  // when it opens.
  DWORD OpenEventAs(const char* token, const wchar_t* name, ACCESS_MASK access) {
    // The token remains set after the return; later calls in the test run under it unless RunAs is
    // called again.
    RunAs(token);
    HANDLE event = OpenEventW(access, FALSE, name);
    // Read before CloseHandle, which could replace the last error.
    const DWORD error = event != nullptr ? ERROR_SUCCESS : GetLastError();
    CloseHandle(event);
    return error;
  }

  // Empty until the first RunAs; each later one destroys the previous setting before making the
  // new one. As a member of the derived class it is gone before the base destructor closes the
  // kept handles.
  std::optional<testsupport::ScopedEnvironment> token_;
};

TEST_F(SecurityTest, AnAccessListAdmitsItsSidsWithTheirRights) {
  // The first entry gives one user all event rights, the second gives the shared group only
  // 0x100000, which is SYNCHRONIZE.
  Attributes attributes(L"D:(A;;0x1f0003;;;S-1-5-21-1-2-3-1001)(A;;0x100000;;;S-1-5-32-545)");
  RunAs(kAlice);
  ASSERT_NE(Keep(CreateEventW(attributes.Get(), FALSE, FALSE, L"guarded")), nullptr);

  EXPECT_EQ(OpenEventAs(kAlice, L"guarded", SYNCHRONIZE | EVENT_MODIFY_STATE), ERROR_SUCCESS);
  EXPECT_EQ(OpenEventAs(kBob, L"guarded", SYNCHRONIZE), ERROR_SUCCESS);
  // Adds EVENT_MODIFY_STATE (0x2) to the request, which the group's entry lacks. One missing right
  // refuses the whole open.
  EXPECT_EQ(OpenEventAs(kBob, L"guarded", SYNCHRONIZE | EVENT_MODIFY_STATE), ERROR_ACCESS_DENIED);
  // Creating an existing object opens it with all rights.
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, L"guarded"), nullptr);
  // Still under the second user's token, left by OpenEventAs: all rights were asked for, and the
  // list grants that user only SYNCHRONIZE.
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(SecurityTest, DenyOnlyAndDisabledGroupsAdmitNothing) {
  Attributes attributes(L"D:(A;;0xffffff;;;BA)(A;;0xffffff;;;SY)(A;;0xffffff;;;LS)");
  RunAs(kAdministrator);
  ASSERT_NE(Keep(CreateEventW(attributes.Get(), FALSE, FALSE, L"Global\\admins")), nullptr);
  EXPECT_EQ(OpenEventAs(kAdministrator, L"Global\\admins", SYNCHRONIZE), ERROR_SUCCESS);
  // The token names BA, but marked 0x10 it cannot satisfy an entry that allows.
  EXPECT_EQ(OpenEventAs(kFilteredAdministrator, L"Global\\admins", SYNCHRONIZE),
            ERROR_ACCESS_DENIED);
  // Attributes of 0 leave the group not enabled, which counts the same as not belonging to it.
  EXPECT_EQ(OpenEventAs("user=S-1-5-21-1-2-3-500;group=BA:0", L"Global\\admins", SYNCHRONIZE),
            ERROR_ACCESS_DENIED);
  // S-1-5-18 is the SID that SY stands for, so the user itself matches an entry, without any
  // group.
  EXPECT_EQ(OpenEventAs("user=S-1-5-18", L"Global\\admins", SYNCHRONIZE), ERROR_SUCCESS);
}

TEST_F(SecurityTest, WithoutAListEveryoneIsAdmittedAndAnEmptyListAdmitsOnlyTheCreator) {
  RunAs(kAlice);
  ASSERT_NE(Keep(CreateEventW(nullptr, FALSE, FALSE, L"open")), nullptr);
  // Null attributes give the event no list, so even a different user gets every right.
  EXPECT_EQ(OpenEventAs(kBob, L"open", EVENT_ALL_ACCESS), ERROR_SUCCESS);

  Attributes nobody(L"D:");
  // Needed because OpenEventAs left the other user's token in place.
  RunAs(kAlice);
  HANDLE closed = Keep(CreateEventW(nobody.Get(), FALSE, FALSE, L"closed"));
  ASSERT_NE(closed, nullptr);
  // The handle returned by creation is not checked against the new list, so the creator can use
  // it. The next open by name is checked and fails, even for the same user.
  EXPECT_TRUE(SetEvent(closed));
  EXPECT_EQ(OpenEventAs(kAlice, L"closed", SYNCHRONIZE), ERROR_ACCESS_DENIED);
}

TEST_F(SecurityTest, CreatingInTheGlobalNamespaceNeedsThePrivilege) {
  RunAs(kAlice);
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, L"Global\\service"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                               L"Global\\service"),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The same token may create the same base name under Local, so the refusals above concern only
  // the Global prefix.
  ASSERT_NE(Keep(CreateEventW(nullptr, FALSE, FALSE, L"Local\\service")), nullptr);

  RunAs(kAdministrator);
  // Kept open so that the object still exists when the unprivileged user asks for it.
  ASSERT_NE(Keep(CreateEventW(nullptr, FALSE, FALSE, L"Global\\service")), nullptr);
  // An existing global object opens without the privilege.
  RunAs(kAlice);
  EXPECT_NE(Keep(CreateEventW(nullptr, FALSE, FALSE, L"Global\\service")), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST_F(SecurityTest, NamedObjectsNeedAReadableToken) {
  // "nobody" is not a SID, so the token cannot be read. Naming an object needs one, as the mutex
  // below shows; an unnamed object does not.
  RunAs("user=nobody");
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"named"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NO_TOKEN);
  EXPECT_NE(Keep(CreateMutexW(nullptr, FALSE, nullptr)), nullptr);
}

TEST_F(SecurityTest, ADescriptorOutsideTheSubsetIsRefused) {
  // The remaining bytes are zero. Control 0x0004 says a list is present but lacks the
  // self-relative bit 0x8000. The event is unnamed, so no naming rule can be the cause of the
  // refusal.
  BYTE absolute[20] = {1, 0, 0x04, 0x00};  // not self-relative
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), absolute, FALSE};
  EXPECT_EQ(CreateEventW(&attributes, FALSE, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SECURITY_DESCR);
}

TEST_F(SecurityTest, ADuplicateIsTheSameObjectWithTheAccessAsked) {
  Attributes attributes(L"D:(A;;0x1f0003;;;S-1-5-21-1-2-3-1001)(A;;0x100000;;;WD)");
  RunAs(kAlice);
  // Manual-reset, so the signal set later through a duplicate is still there when this handle is
  // tested.
  HANDLE event = Keep(CreateEventW(attributes.Get(), TRUE, FALSE, L"duplicated"));
  HANDLE waitOnly = Keep(OpenEventW(SYNCHRONIZE, FALSE, L"duplicated"));

  HANDLE same = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), waitOnly, GetCurrentProcess(), &same, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  Keep(same);
  // The duplicate copies the source's access, which is SYNCHRONIZE only, although the user could
  // have had more.
  EXPECT_FALSE(SetEvent(same));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  HANDLE more = nullptr;
  // Without DUPLICATE_SAME_ACCESS the rights asked for are checked against the object's list, not
  // the source handle. This user is granted all of them, so the duplicate can do more than its
  // source.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), waitOnly, GetCurrentProcess(), &more,
                              EVENT_ALL_ACCESS, FALSE, 0));
  Keep(more);
  ASSERT_TRUE(SetEvent(more));
  // Seen through the original handle, which proves that the duplicate refers to the same event.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);

  RunAs(kBob);
  HANDLE denied = nullptr;
  // The same request from the same source handle fails now, because the list grants this user only
  // SYNCHRONIZE, through WD.
  EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), waitOnly, GetCurrentProcess(), &denied,
                               EVENT_ALL_ACCESS, FALSE, 0));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  HANDLE moved = nullptr;
  // Not passed to Keep, because the duplication closes it; the fixture would otherwise close that
  // handle a second time.
  HANDLE source = OpenEventW(SYNCHRONIZE, FALSE, L"duplicated");
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), &moved, 0, FALSE,
                              DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
  Keep(moved);
  // Closing fails because DUPLICATE_CLOSE_SOURCE has already removed the source handle.
  EXPECT_FALSE(CloseHandle(source));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
