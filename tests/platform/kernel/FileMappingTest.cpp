/*
 * Tests mappings that are backed by the namespace rather than by a file of the caller: sharing
 * between views, access checks, offset and size limits, refused arguments and lifetime. Rights are
 * checked at two levels, the handle's access and the mapping's page protection, and the tests
 * separate the two. Tests that don't care about lifetime let the fixture close their handles,
 * while the lifetime test closes its own and counts the page files left on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kernel/KernelTest.h"
#include "platform/ObjectNamespace.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"

namespace {

class FileMappingTest : public KernelTest {
 protected:
  // The size fills the low half only, so mappings stay below 4 GiB; a null name makes an unnamed
  // one. A failed creation comes back as null and is not kept. Callers read GetLastError right
  // after this, so nothing here may disturb it.
  HANDLE CreateMapping(DWORD protection, DWORD size, const wchar_t* name) {
    return Keep(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, protection, 0, size, name));
  }

  // The page files left in the namespace's folder.
  int PageFiles() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_.Path() + "/objects")) {
      count += entry.path().filename().string().starts_with("section-") ? 1 : 0;
    }
    return count;
  }
};

TEST_F(FileMappingTest, ViewsOfOneMappingShareTheirPages) {
  HANDLE mapping = CreateMapping(PAGE_READWRITE, 8192, L"Local\\pages");
  ASSERT_NE(mapping, nullptr);
  // A length of zero maps everything from the offset to the end, so byte 8191, the last one, is
  // reachable.
  auto* writer = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer[8191], 0);  // new pages are zero
  std::strcpy(writer + 4096, "shared");

  HANDLE reader = Keep(OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local\\pages"));
  ASSERT_NE(reader, nullptr);
  // The view comes from a second handle, opened by name. Its length of 4100 ends inside the second
  // page while the text with its terminator runs to byte 4102, so the comparison relies on views
  // covering whole pages.
  const auto* view = static_cast<const char*>(MapViewOfFile(reader, FILE_MAP_READ, 0, 0, 4100));
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view + 4096, "shared");
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(UnmapViewOfFile(writer));
}

TEST_F(FileMappingTest, AWriteViewNeedsWriteAccessAndWritablePages) {
  HANDLE mapping = CreateMapping(PAGE_READWRITE, 4096, L"access");
  HANDLE readOnlyHandle = Keep(OpenFileMappingW(FILE_MAP_READ, FALSE, L"access"));
  // The pages are writable here, so the refusal comes from the handle's access alone.
  EXPECT_EQ(MapViewOfFile(readOnlyHandle, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  HANDLE writeOnlyHandle = Keep(OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"access"));
  // Write access does not imply read access: a handle opened only for writing cannot give a read
  // view.
  EXPECT_EQ(MapViewOfFile(writeOnlyHandle, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
  EXPECT_NE(view, nullptr);
  UnmapViewOfFile(view);

  // The reverse case: this handle comes straight from creation, and the read-only page protection
  // is what forbids the write view.
  HANDLE readOnlyPages = CreateMapping(PAGE_READONLY | SEC_COMMIT, 4096, nullptr);
  ASSERT_NE(readOnlyPages, nullptr);
  EXPECT_EQ(MapViewOfFile(readOnlyPages, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  view = MapViewOfFile(readOnlyPages, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(view, nullptr);
  UnmapViewOfFile(view);
}

TEST_F(FileMappingTest, ViewsLieWithinTheMappingAtGranularOffsets) {
  HANDLE mapping = CreateMapping(PAGE_READWRITE, 0x20000, nullptr);
  auto* whole = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  // Byte 0x10000 is the first of the second 64 KiB, so it must appear as byte 0 of a view starting
  // at that offset.
  whole[0x10000] = 'x';
  const auto* second =
      static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0x10000, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second[0], 'x');
  UnmapViewOfFile(second);
  UnmapViewOfFile(whole);

  // The 16 bytes would fit, so alignment is the only fault: 4096 is not a multiple of the 64 KiB
  // granularity.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4096, 16), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
  // One byte too long: 0x10000 + 0x10001 is 0x20001, and the mapping ends at 0x20000.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0x10000, 0x10001), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The high half of the offset counts units of 4 GiB, so this one is aligned but far past the
  // end.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 1, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(MapViewOfFile(mapping, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FileMappingTest, AnExistingMappingKeepsItsSize) {
  // The handle is not used here, but the fixture keeps it open, so the name still exists for the
  // second creation.
  CreateMapping(PAGE_READWRITE, 4096, L"sized");
  HANDLE again = CreateMapping(PAGE_READWRITE, 0x20000, L"sized");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // 8192 bytes would fit the size asked second, 0x20000, but not the 4096 the mapping was created
  // with.
  EXPECT_EQ(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 8192), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Arguments for one creation that must fail, with the error it must leave.
struct BadMappingCase {
  HANDLE file;
  DWORD protection;
  DWORD size;
  DWORD error;
};

class BadMappingTest : public FileMappingTest,
                       public ::testing::WithParamInterface<BadMappingCase> {};

TEST_P(BadMappingTest, IsRefused) {
  const BadMappingCase& c = GetParam();
  EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protection, 0, c.size, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), c.error);
}

// Each case spoils one argument: no size, a protection of 0x10, commit together with reserve, and
// a file handle other than INVALID_HANDLE_VALUE. The last reports ERROR_NOT_SUPPORTED, not a bad
// parameter.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadMappingTest,
    ::testing::Values(
        BadMappingCase{INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, ERROR_INVALID_PARAMETER},
        BadMappingCase{INVALID_HANDLE_VALUE, 0x10, 4096, ERROR_INVALID_PARAMETER},
        BadMappingCase{INVALID_HANDLE_VALUE, PAGE_READWRITE | SEC_COMMIT | SEC_RESERVE, 4096,
                       ERROR_INVALID_PARAMETER},
        BadMappingCase{reinterpret_cast<HANDLE>(4), PAGE_READWRITE, 4096, ERROR_NOT_SUPPORTED}));

TEST_F(FileMappingTest, AViewKeepsItsMappingAndTheLastReferenceRemovesThePages) {
  // Not passed to Keep, because the test decides when each reference goes away.
  HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"kept");
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(PageFiles(), 1);
  ASSERT_TRUE(CloseHandle(mapping));

  // No handle is open at this point; the view alone keeps the name and its pages alive.
  HANDLE reopened = OpenFileMappingW(FILE_MAP_READ, FALSE, L"kept");
  EXPECT_NE(reopened, nullptr);
  CloseHandle(reopened);
  // A view is released only by its exact base address, and the failed attempt leaves it mapped for
  // the real call below.
  EXPECT_FALSE(UnmapViewOfFile(static_cast<char*>(view) + 1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  ASSERT_TRUE(UnmapViewOfFile(view));

  // With the last view gone, the name, the page file and the live object all disappear together.
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, L"kept"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(PageFiles(), 0);
  EXPECT_EQ(platform::LiveObjectCount(), 0u);
  EXPECT_FALSE(UnmapViewOfFile(view));
}

}  // namespace
