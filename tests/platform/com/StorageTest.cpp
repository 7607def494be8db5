/*
 * Exercises temporary compound files: StgCreateDocfile makes a nameless root, and CreateStorage
 * and OpenStorage add and find named elements in it. The fixture owns the root for one test, and
 * its two helpers return the HRESULT that the tests compare, giving up the new object unless the
 * caller asks for it. The tests cover the life of elements, the names and modes that are refused,
 * and the kinds of file that can be made.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/com/ComTest.h"
#include "platform/Storage.h"

namespace {

// The modes a rich edit's OLE callback uses for its temporary file and for
// each object's storage.
constexpr DWORD kDocfileMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kElementMode = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE;

class StorageTest : public ComTest {
 protected:
  // A constructor cannot use gtest's ASSERT macros, as they return from the function. A failure
  // here is recorded, but the test body still runs with an empty root_.
  StorageTest() {
    IStorage* made = nullptr;
    EXPECT_EQ(StgCreateDocfile(nullptr, kDocfileMode, 0, &made), S_OK);
    root_.reset(made);
  }

  // A null parent means the root. The new storage is released at once, so a caller that needs it
  // fetches it by name with Open; the element is expected to be still there, without a Commit.
  HRESULT Create(const wchar_t* name, DWORD mode, IStorage* parent = nullptr) {
    IStorage* made = nullptr;
    const HRESULT result =
        (parent ? parent : root_.get())->CreateStorage(name, mode, 0, 0, &made);
    if (made != nullptr) made->Release();
    return result;
  }

  // Looks only among the root's own elements. A call must give an object exactly when it succeeds,
  // and opened is left empty after a failure.
  HRESULT Open(const wchar_t* name, DWORD mode, Owned<IStorage>* opened = nullptr) {
    IStorage* made = nullptr;
    const HRESULT result = root_->OpenStorage(name, nullptr, mode, nullptr, 0, &made);
    EXPECT_EQ(SUCCEEDED(result), made != nullptr);
    if (opened != nullptr) {
      opened->reset(made);
    } else if (made != nullptr) {
      made->Release();
    }
    return result;
  }

  // As a member it is released before the destructor of ComTest runs.
  Owned<IStorage> root_;
};

TEST_F(StorageTest, ObjectStoragesAreNamedElementsOfTheTemporaryFile) {
  ASSERT_NE(root_, nullptr);
  EXPECT_EQ(Create(L"REOLEStorage1", kElementMode), S_OK);
  EXPECT_EQ(Create(L"REOLEStorage2", kElementMode), S_OK);

  // Leaves out STGM_CREATE, which OpenStorage refuses.
  const DWORD openMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
  Owned<IStorage> second;
  EXPECT_EQ(Open(L"REOLEStorage2", openMode, &second), S_OK);
  EXPECT_EQ(Open(L"reolestorage1", openMode), S_OK) << "names compare without case";
  EXPECT_EQ(Open(L"REOLEStorage3", openMode), STG_E_FILENOTFOUND);

  // A storage holds storages of its own.
  EXPECT_EQ(Create(L"Contents", kElementMode, second.get()), S_OK);
  EXPECT_EQ(Open(L"Contents", openMode), STG_E_FILENOTFOUND) << "it is not the root's element";

  // Without STGM_CREATE an existing element stays; with it, it is replaced.
  EXPECT_EQ(Create(L"REOLEStorage1", kElementMode & ~STGM_CREATE), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(Create(L"REOLEStorage2", kElementMode), S_OK);
  // From here two objects stand for one name: replaced is the new, empty element, and second is
  // the one opened before it. Contents must be missing from the first and still be found in the
  // second.
  Owned<IStorage> replaced;
  ASSERT_EQ(Open(L"REOLEStorage2", openMode, &replaced), S_OK);
  IStorage* child = nullptr;
  EXPECT_EQ(replaced->OpenStorage(L"Contents", nullptr, openMode, nullptr, 0, &child),
            STG_E_FILENOTFOUND);
  EXPECT_EQ(second->OpenStorage(L"Contents", nullptr, openMode, nullptr, 0, &child), S_OK)
      << "the storage opened before the replacement keeps its elements";
  child->Release();
}

TEST_F(StorageTest, BadNamesAndModesAreRefused) {
  struct Case {
    std::wstring name;
    DWORD mode;
    HRESULT expected;
  };
  const Case cases[] = {
      {std::wstring(31, L'x'), kElementMode, S_OK},
      {std::wstring(32, L'x'), kElementMode, STG_E_INVALIDNAME},
      {L"", kElementMode, STG_E_INVALIDNAME},
      {L"a/b", kElementMode, STG_E_INVALIDNAME},
      {L"a\\b", kElementMode, STG_E_INVALIDNAME},
      {L"a:b", kElementMode, STG_E_INVALIDNAME},
      {L"a!", kElementMode, STG_E_INVALIDNAME},
      {L"Shared", STGM_SHARE_DENY_NONE | STGM_READWRITE, STG_E_INVALIDFLAG},
      {L"Deleted", kElementMode | STGM_DELETEONRELEASE, STG_E_INVALIDFLAG},
      {L"Unknown", kElementMode | 0x100, STG_E_INVALIDFLAG},
      {L"BadAccess", STGM_SHARE_EXCLUSIVE | 0x3, STG_E_INVALIDFLAG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " mode " << std::hex << c.mode);
    EXPECT_EQ(Create(c.name.c_str(), c.mode), c.expected);
  }
  IStorage* made = nullptr;
  EXPECT_EQ(root_->CreateStorage(nullptr, kElementMode, 0, 0, &made), STG_E_INVALIDPOINTER);
  EXPECT_EQ(root_->CreateStorage(L"Reserved", kElementMode, 1, 0, &made), STG_E_INVALIDPARAMETER);
  EXPECT_EQ(root_->CreateStorage(L"Output", kElementMode, 0, 0, nullptr), STG_E_INVALIDPOINTER);
  // Neither refused call that was given made may have written to it.
  EXPECT_EQ(made, nullptr);
  // No element is called Created, so this code, and not STG_E_FILENOTFOUND, shows that the mode is
  // checked before the name is looked up.
  EXPECT_EQ(Open(L"Created", STGM_CREATE | STGM_SHARE_EXCLUSIVE), STG_E_INVALIDFLAG)
      << "opening never creates";

  Owned<IStorage> readOnly;
  ASSERT_EQ(Create(L"Folder", kElementMode), S_OK);
  ASSERT_EQ(Open(L"Folder", STGM_SHARE_EXCLUSIVE | STGM_READ, &readOnly), S_OK);
  // The parent's own access decides: the mode asks for writing, but the folder was opened for
  // reading only.
  EXPECT_EQ(Create(L"Inner", kElementMode, readOnly.get()), STG_E_ACCESSDENIED);
}

TEST_F(StorageTest, OnlyTemporaryWritableFilesAreMade) {
  struct Case {
    const wchar_t* name;
    DWORD mode;
    HRESULT expected;
  };
  const Case cases[] = {
      {nullptr, STGM_SHARE_DENY_WRITE | STGM_WRITE | STGM_DELETEONRELEASE, S_OK},
      {L"C:\\help.stg", kDocfileMode, E_NOTIMPL},
      {nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, STG_E_INVALIDFLAG},
      {nullptr, kDocfileMode | 0x100, STG_E_INVALIDFLAG},
      {nullptr, STGM_READWRITE | 0x50, STG_E_INVALIDFLAG},  // two sharing flags
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mode);
    // Starting from null would hide a refused call that never wrote the pointer. With this junk
    // value, the check below passes for a refused row only if the call stored null itself.
    IStorage* made = reinterpret_cast<IStorage*>(&made);  // not left as it was
    EXPECT_EQ(StgCreateDocfile(c.name, c.mode, 0, &made), c.expected);
    EXPECT_EQ(made != nullptr, c.expected == S_OK);
    if (made != nullptr) made->Release();
  }
  EXPECT_EQ(StgCreateDocfile(nullptr, kDocfileMode, 0, nullptr), E_POINTER);
}

}  // namespace
