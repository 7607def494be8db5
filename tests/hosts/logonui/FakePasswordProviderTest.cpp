/*
 * Drives a fake password credential provider through its COM interfaces, in the order a logon host
 * would: create it, set the usage scenario, read fields and tiles, then set a password and
 * serialise. The fixture owns the fake, and the tests use it from both sides, calling the
 * interfaces and then reading the recorded calls or arming a failure for the next one. Interface
 * pointers are held in Owned locals, which must be gone before the fixture's destructor counts the
 * live objects.
 */
#include "logonuihost/FakePasswordProvider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/ComTest.h"

namespace {

using logonuihost::FakeFailure;
using logonuihost::FakePasswordProvider;
using logonuihost::kAnyTile;
using logonuihost::kPasswordField;
using logonuihost::kUserNameField;

// Takes over a string the provider allocated, copying it before the memory is freed. A null
// pointer becomes "(null)", so a missing value shows up as a plain text mismatch.
std::wstring TakeText(LPWSTR text) {
  std::wstring copy = text != nullptr ? text : L"(null)";
  CoTaskMemFree(text);
  return copy;
}

// GoogleTest destroys the fixture after the test body has returned, so the body's Owned locals are
// already released when the destructor expects zero live objects. The system_ member still exists
// at that point, because members are destroyed after the destructor's body.
class FakePasswordProviderTest : public ComTest {
 protected:
  FakePasswordProviderTest() { EXPECT_EQ(system_.Register(), S_OK); }
  ~FakePasswordProviderTest() override { EXPECT_EQ(system_.LiveObjects(), 0); }

  // CoCreateInstance hands out one reference, and the returned Owned takes it over.
  Owned<ICredentialProvider> Create() {
    void* made = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                               IID_ICredentialProvider, &made),
              S_OK);
    return Owned<ICredentialProvider>(static_cast<ICredentialProvider*>(made));
  }
  Owned<ICredentialProviderCredential> Tile(ICredentialProvider& provider, DWORD index) {
    ICredentialProviderCredential* tile = nullptr;
    EXPECT_EQ(provider.GetCredentialAt(index, &tile), S_OK);
    return Owned<ICredentialProviderCredential>(tile);
  }

  // The position in this list is the tile index, so bob is tile 1.
  FakePasswordProvider system_{{L"Alice", L"bob", L"carol"}};
};

TEST_F(FakePasswordProviderTest, OffersTheListedTilesAndSerialisesUserAndPassword) {
  Owned<ICredentialProvider> provider = Create();
  ASSERT_EQ(provider->SetUsageScenario(CPUS_LOGON, 0), S_OK);

  // The descriptors name the user-name and password fields by their types.
  DWORD fields = 0;
  ASSERT_EQ(provider->GetFieldDescriptorCount(&fields), S_OK);
  ASSERT_EQ(fields, 3u);
  const GUID expected[] = {CPFG_LOGON_USERNAME, CPFG_LOGON_PASSWORD, GUID{}};
  for (DWORD index = 0; index < fields; ++index) {
    CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* descriptor = nullptr;
    ASSERT_EQ(provider->GetFieldDescriptorAt(index, &descriptor), S_OK);
    EXPECT_EQ(descriptor->dwFieldID, index);
    EXPECT_EQ(descriptor->guidFieldType, expected[index]);
    // The label and the descriptor are separate allocations. The label goes first, because its
    // pointer is stored in the descriptor.
    CoTaskMemFree(descriptor->pszLabel);
    CoTaskMemFree(descriptor);
  }

  DWORD count = 0, defaultTile = 0;
  // Starting at TRUE shows that the call itself writes FALSE.
  BOOL autoLogon = TRUE;
  ASSERT_EQ(provider->GetCredentialCount(&count, &defaultTile, &autoLogon), S_OK);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(defaultTile, CREDENTIAL_PROVIDER_NO_DEFAULT);
  EXPECT_FALSE(autoLogon);

  Owned<ICredentialProviderCredential> bob = Tile(*provider, 1);
  LPWSTR value = nullptr;
  ASSERT_EQ(bob->GetStringValue(kUserNameField, &value), S_OK);
  EXPECT_EQ(TakeText(value), L"bob");

  // Without a password the tile is not finished; with one it serialises.
  CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE response{};
  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION serialization{};
  ASSERT_EQ(bob->GetSerialization(&response, &serialization, nullptr, nullptr), S_OK);
  EXPECT_EQ(response, CPGSR_NO_CREDENTIAL_NOT_FINISHED);
  ASSERT_EQ(bob->SetStringValue(kPasswordField, L"s3cret"), S_OK);
  ASSERT_EQ(bob->GetSerialization(&response, &serialization, nullptr, nullptr), S_OK);
  EXPECT_EQ(response, CPGSR_RETURN_CREDENTIAL_FINISHED);
  // cbSerialization counts bytes, so half of it is the number of 16-bit units.
  const std::u16string bytes(reinterpret_cast<const char16_t*>(serialization.rgbSerialization),
                             serialization.cbSerialization / 2);
  // The length is given because the text contains null characters: 3 for bob, 1 null, 6 for the
  // password and 1 null make 11 units, or 22 bytes.
  EXPECT_EQ(bytes, std::u16string(u"bob\0s3cret\0", 11));
  CoTaskMemFree(serialization.rgbSerialization);

  // Every call is recorded, the password's text never.
  const std::vector<std::string> calls(system_.Calls().begin() + 1, system_.Calls().end());
  // The creation entry was left out of the copy above and is checked on its own at the end.
  // SetStringValue ends in the word text where the password would otherwise stand.
  const std::vector<std::string> expectedCalls = {
      "SetUsageScenario 1 0",          "GetFieldDescriptorCount",
      "GetFieldDescriptorAt 0",        "GetFieldDescriptorAt 1",
      "GetFieldDescriptorAt 2",        "GetCredentialCount",
      "GetCredentialAt tile 1 1",      "GetStringValue tile 1 0",
      "GetSerialization tile 1",       "SetStringValue tile 1 1 text",
      "GetSerialization tile 1"};
  EXPECT_EQ(calls, expectedCalls);
  EXPECT_EQ(system_.Calls().front(), "CreateInstance");
}

TEST_F(FakePasswordProviderTest, AnArmedCallFailsOnceOnItsTile) {
  // Each row: the armed failure, then the user-name read of a tile, then of
  // tile 2; a failure fires once, on the tile it names.
  struct Case {
    FakeFailure failure;
    DWORD firstTile;
    HRESULT first;
    HRESULT tile2;
  };
  // In the first row the read of tile 1 succeeds and leaves the failure armed, so tile 2 meets it.
  // In the second row tile 0 uses it up, and tile 2 succeeds.
  const Case cases[] = {
      {{"GetStringValue", 2, E_ACCESSDENIED}, 1, S_OK, E_ACCESSDENIED},
      {{"GetStringValue", kAnyTile, E_OUTOFMEMORY}, 0, E_OUTOFMEMORY, S_OK},
  };
  Owned<ICredentialProvider> provider = Create();
  ASSERT_EQ(provider->SetUsageScenario(CPUS_LOGON, 0), S_OK);
  for (const Case& c : cases) {
    system_.Fail(c.failure);
    for (const auto& [tile, expected] : {std::pair{c.firstTile, c.first}, {DWORD{2}, c.tile2}}) {
      Owned<ICredentialProviderCredential> credential = Tile(*provider, tile);
      LPWSTR value = nullptr;
      EXPECT_EQ(credential->GetStringValue(kUserNameField, &value), expected) << tile;
      // CoTaskMemFree accepts null, so the failing read needs no branch of its own.
      CoTaskMemFree(value);
    }
  }

  // The fourth value makes the armed call throw std::runtime_error instead of returning the code.
  system_.Fail({"SetUsageScenario", kAnyTile, E_FAIL, true});
  EXPECT_THROW(provider->SetUsageScenario(CPUS_LOGON, 0), std::runtime_error);
  // Creation can be made to fail too. No tile exists at that moment, so the failure is armed for
  // any tile.
  system_.Fail({"CreateInstance", kAnyTile, E_ACCESSDENIED});
  void* made = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                             IID_ICredentialProvider, &made),
            E_ACCESSDENIED);
}

}  // namespace
