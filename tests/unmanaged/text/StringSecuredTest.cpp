/*
 * Checks that secured strings leave no characters behind in memory when they are destroyed,
 * shortened or grown. The strings allocate through a heap that inspects each block as it comes
 * back, and short texts held inside the object are examined in raw storage. The record of releases
 * is static, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "unmanaged/text/StringSecured.h"

namespace {

// A heap that notes whether each block it gets back holds only zeros.
struct InspectingHeap {
  struct Release {
    std::size_t bytes;
    bool zeroed;
  };
  static inline std::vector<Release> releases;

  static void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
  static void Release(void* block, std::size_t bytes) noexcept {
    const auto* first = static_cast<const unsigned char*>(block);
    // The block is inspected before it is freed, since its bytes may not be read afterwards.
    releases.push_back(
        {bytes, std::all_of(first, first + bytes, [](unsigned char b) { return b == 0; })});
    ::operator delete(block, bytes);
  }
};

using TestSecured = zandrel::BasicStringSecured<zandrel::WipingAllocator<wchar_t, InspectingHeap>>;

// The search goes byte by byte, so it also works on storage where no string lives any more. The
// terminator is not part of the pattern.
bool Contains(const unsigned char* bytes, std::size_t size, std::wstring_view text) {
  const auto* pattern = reinterpret_cast<const unsigned char*>(text.data());
  return std::search(bytes, bytes + size, pattern, pattern + text.size() * sizeof(wchar_t)) !=
         bytes + size;
}

class StringSecuredTest : public ::testing::Test {
 protected:
  void SetUp() override { InspectingHeap::releases.clear(); }
};

TEST_F(StringSecuredTest, DestroyingAShortTextZeroesTheCharactersInsideTheObject) {
  // The object is built in a buffer that outlives it, so its bytes can be examined after the
  // destructor has run.
  alignas(TestSecured) unsigned char storage[sizeof(TestSecured)];
  auto* secured = new (storage) TestSecured(L"abc");
  ASSERT_TRUE(Contains(storage, sizeof storage, L"abc")) << "the text should live in the object";

  secured->~TestSecured();

  EXPECT_FALSE(Contains(storage, sizeof storage, L"abc"));
  // Looking for a single letter also catches a wipe that cleared only part of the text.
  EXPECT_FALSE(Contains(storage, sizeof storage, L"b"));
  EXPECT_TRUE(InspectingHeap::releases.empty());
}

TEST_F(StringSecuredTest, DestroyingAHeapTextReleasesAZeroedBlock) {
  { TestSecured secured(L"a password far too long for the object"); }

  ASSERT_EQ(InspectingHeap::releases.size(), 1u);
  // The text has 38 characters, and the terminator makes 39.
  EXPECT_GE(InspectingHeap::releases[0].bytes, 39 * sizeof(wchar_t));
  EXPECT_TRUE(InspectingHeap::releases[0].zeroed);
}

TEST_F(StringSecuredTest, AssigningAShorterTextZeroesEveryEarlierCharacter) {
  TestSecured secured(L"0123456789");
  const TestSecured shorter(L"xy");

  secured = shorter;

  EXPECT_EQ(secured.text, L"xy");
  // The view deliberately reaches past the new length of 2 to cover all ten places the old digits
  // held.
  const std::wstring_view storage(secured.text.data(), 10);
  EXPECT_EQ(storage, std::wstring_view(L"xy\0\0\0\0\0\0\0\0", 10));
  EXPECT_TRUE(InspectingHeap::releases.empty()) << "the text fits the storage it had";
}

TEST_F(StringSecuredTest, GrowingReleasesTheOldBlockZeroed) {
  TestSecured secured(L"0123456789");

  // Going from 10 to 110 characters forces a new block, so the old one with the digits is given
  // back.
  secured.text.append(100, L'x');

  ASSERT_EQ(InspectingHeap::releases.size(), 1u);
  EXPECT_TRUE(InspectingHeap::releases[0].zeroed);
}

TEST_F(StringSecuredTest, SelfAssignmentKeepsTheText) {
  TestSecured secured(L"secret");
  const TestSecured& same = secured;

  // Source and target are one object, so wiping the old text before copying would lose it.
  secured = same;

  EXPECT_EQ(secured.text, L"secret");
}

TEST_F(StringSecuredTest, CopiesAreIndependent) {
  TestSecured original(L"secret");
  TestSecured copy(original);

  zandrel::WipeWString(original);

  EXPECT_EQ(copy.text, L"secret");
}

TEST(WipeWStringTest, KeepsTheLengthWithNulCharacters) {
  zandrel::StringSecured secured(L"abc");

  zandrel::WipeWString(secured);

  // The explicit length of 3 is needed, because a plain literal comparison would end at the first
  // NUL.
  EXPECT_EQ(std::wstring_view(secured.text), std::wstring_view(L"\0\0\0", 3));
}

TEST(StringSecuredConstructionTest, CopiesUpToTheTerminatorAndTakesNullAsEmpty) {
  EXPECT_EQ(zandrel::StringSecured(L"ab\0cd").text, L"ab");
  EXPECT_EQ(zandrel::StringSecured(nullptr).text, L"");
  EXPECT_EQ(zandrel::StringSecured().text, L"");
}

}  // namespace
