// The flat scanner-support interface: module loading, opening scanners by
// id, handles, the library's parameters and the error texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/ScannersTest.h"
#include "platform/WinError.h"

namespace devicetest {
namespace {

using Strings = std::vector<std::string>;

// A BSTR that frees itself.
struct Bstr {
  // A null text leaves the value null, while L"" allocates a real empty string, so a test can pass
  // either form of a missing id.
  explicit Bstr(const wchar_t* text = nullptr) : value(text ? SysAllocString(text) : nullptr) {}
  ~Bstr() { SysFreeString(value); }
  // Null and empty both read as L"", so a test that must tell them apart looks at the value
  // itself.
  std::wstring Text() const { return value == nullptr ? L"" : std::wstring(value); }
  BSTR value;
};

class ScannerSupportTest : public ScannersTest {
 protected:
  // The ids are set before Init, so these scanners are there from the start; a test that wants an
  // arrival calls SetIds again afterwards.
  void Initialize(std::vector<std::wstring> ids) {
    InstallScanner("scannerA", "FPSmmA.so");
    SetIds("scannerA", std::move(ids));
    ASSERT_EQ(Init(), S_OK);
  }
};

TEST_F(ScannerSupportTest, ModulesThatFailOrLackAnEntryPointAreSkipped) {
  InstallScanner("scannerFailInit", "FPSmmFail.so");
  InstallScanner("scannerNoCount", "FPSmmNoCount.so");
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", {L"one"});
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  NInt count = 0;
  ASSERT_EQ(FPScannerManGetScannerCount(&count), N_OK);
  EXPECT_EQ(count, 1);
  // The uninitialisation has to come before the calls are read, since it is what makes a kept
  // module record its Terminate.
  FPScannerManUninitialize();
  // The failed module was not kept, the incomplete one never initialised:
  // only the good one is terminated.
  Strings terminated;
  for (const std::string& call : ScannerCalls()) {
    if (call.rfind("Terminate", 0) == 0 || call.rfind("Init", 0) == 0) terminated.push_back(call);
  }
  // Sorted so that the comparison does not depend on the order in which the modules were loaded.
  std::sort(terminated.begin(), terminated.end());
  EXPECT_EQ(terminated, (Strings{"Init scannerA", "Init scannerFailInit", "Terminate scannerA"}));
}

TEST_F(ScannerSupportTest, OpeningByIdFindsTheSameScannerWhateverTheCase) {
  Initialize({L"Dev-1", L"Dev-2"});
  // The manager opened both; these calls find them again.
  ScannerImpl* first = nullptr;
  ASSERT_EQ(CreateScanner(nullptr, &first), S_OK);
  struct Case {
    const wchar_t* id;
    HRESULT result;
    bool sameAsFirst;
  };
  // With Dev-1 listed first, an empty id acts like the null one above and gives Dev-1. "DEV-1"
  // matches it without regard to case, "dev-2" finds the other scanner, so its handle differs, and
  // "Dev-3" matches neither.
  const Case cases[] = {
      {L"", S_OK, true},          {L"Dev-1", S_OK, true},
      {L"DEV-1", S_OK, true},     {L"dev-2", S_OK, false},
      {L"Dev-3", FPSS_E_DEVICE_NOT_LISTED, false},
  };
  for (const Case& c : cases) {
    Bstr id(c.id);
    ScannerImpl* handle = nullptr;
    EXPECT_EQ(CreateScanner(id.value, &handle), c.result) << id.Text();
    if (c.result == S_OK) {
      EXPECT_EQ(handle == first, c.sameAsFirst) << id.Text();
    }
  }
  Bstr id;
  ASSERT_EQ(GetDeviceID(first, &id.value), S_OK);
  EXPECT_EQ(id.Text(), L"Dev-1");
}

// Each opener holds its own reference to the one object of a device: the
// application's releases drop only its own, and the object goes with the
// last holder (here the manager's, when the device leaves).
TEST_F(ScannerSupportTest, NoDeviceAndReleasedHandles) {
  Initialize({});
  ScannerImpl* handle = nullptr;
  EXPECT_EQ(CreateScanner(nullptr, &handle), FPSS_E_NO_DEVICE);
  // Handle 0 has no default scanner to make.
  EXPECT_EQ(StartCapturing(nullptr), E_HANDLE);

  SetIds("scannerA", {L"late"});
  // The manager has taken the arrival once it lists the scanner.
  ASSERT_TRUE(PassUntil([&] {
    NInt count = 0;
    return FPScannerManGetScannerCount(&count) == N_OK && count == 1;
  }));
  Bstr id(L"late");
  ASSERT_EQ(CreateScanner(id.value, &handle), S_OK);
  ScannerImpl* again = nullptr;
  ASSERT_EQ(CreateScanner(id.value, &again), S_OK);
  EXPECT_EQ(again, handle);
  // The scripted result serves twice: it shows that a module's code reaches the caller unchanged,
  // and later that the handle still leads to the scanner, because a dead handle gives E_HANDLE
  // instead.
  Edit("scannerA", [](ScannerModuleScript& s) { s.memberResult = static_cast<HRESULT>(0x80042005); });
  EXPECT_EQ(StopCapturing(handle), static_cast<HRESULT>(0x80042005));  // passed through
  // The two CreateScanner calls took two references, so two releases succeed and the third is
  // refused, although the manager still keeps the object alive.
  EXPECT_EQ(ReleaseHandle(handle), S_OK);
  EXPECT_EQ(ReleaseHandle(handle), S_OK);
  EXPECT_EQ(ReleaseHandle(handle), E_HANDLE) << "the manager's reference was released";
  EXPECT_EQ(ReleaseHandle(nullptr), S_OK);
  // Still the manager's.
  EXPECT_EQ(StopCapturing(handle), static_cast<HRESULT>(0x80042005));

  SetIds("scannerA", {});
  // The handle turns invalid before the module's Delete is recorded, so each of the two needs its
  // own wait.
  ASSERT_TRUE(PassUntil([&] { return StopCapturing(handle) == E_HANDLE; }));
  // Taken out of the list first, then stopped and deleted outside its lock.
  EXPECT_TRUE(PassUntil([&] { return ScannerCalls().back() == "Delete late"; }))
      << ScannerCalls().back();
}

TEST_F(ScannerSupportTest, HandleZeroIsTheDefaultScannerMadeOnFirstUse) {
  Initialize({L"first", L"second"});
  EXPECT_EQ(StartCapturing(nullptr), S_OK);
  EXPECT_EQ(ScannerCalls().back(), "StartCapturing first");
  VARIANT value;
  VariantInit(&value);
  // The value 1 is neither null nor a handle that was given out, so it must be refused by lookup,
  // without being dereferenced.
  EXPECT_EQ(GetParameter(reinterpret_cast<ScannerImpl*>(1), 5, &value), E_HANDLE);
}

TEST_F(ScannerSupportTest, LibraryParameters) {
  struct Case {
    LONG id;
    HRESULT result;
    VARTYPE type;
    LONG number;
    const wchar_t* text;
  };
  // A negative id asks for the name of the parameter with the positive id: 1 gives the description
  // and -1 the word "Description". Unknown ids leave the variant empty.
  const Case cases[] = {
      {1, S_OK, VT_BSTR, 0, L"Tavrel SensorHub fingerprint scanner support"},
      {2, S_OK, VT_I4, 1, nullptr},
      {3, S_OK, VT_I4, 0, nullptr},
      {-1, S_OK, VT_BSTR, 0, L"Description"},
      {-2, S_OK, VT_BSTR, 0, L"MajorVersion"},
      {-3, S_OK, VT_BSTR, 0, L"MinorVersion"},
      {7, E_NOTIMPL, VT_EMPTY, 0, nullptr},
      {0, E_NOTIMPL, VT_EMPTY, 0, nullptr},
  };
  for (const Case& c : cases) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(GetParameter(nullptr, c.id, &value), c.result) << c.id;
    EXPECT_EQ(value.vt, c.type) << c.id;
    if (c.type == VT_I4) {
      EXPECT_EQ(value.lVal, c.number) << c.id;
    }
    if (c.text != nullptr) {
      EXPECT_EQ(std::wstring(value.bstrVal), c.text) << c.id;
    }
    VariantClear(&value);
  }
  VARIANT value;
  VariantInit(&value);
  // Known ids, names included, refuse to be set with E_FAIL; ids the library does not know give
  // E_NOTIMPL.
  for (const LONG id : {1, 2, 3, -1, -2, -3}) EXPECT_EQ(SetParameter(nullptr, id, value), E_FAIL);
  for (const LONG id : {0, 4, -7}) EXPECT_EQ(SetParameter(nullptr, id, value), E_NOTIMPL);
}

TEST_F(ScannerSupportTest, ErrorDescriptions) {
  // The module claims more than the 512-byte buffer holds, then nothing.
  Initialize({});
  Edit("scannerA", [](ScannerModuleScript& s) {
    s.errorCode = static_cast<HRESULT>(0x80042010);
    s.errorText = std::string(600, 'x');
    s.errorLength = 600;
  });
  struct Case {
    DWORD code;
    HRESULT result;
    std::wstring text;
  };
  // The module's script answers for 0x80042010 alone: its 600 characters are cut to 512, and the
  // neighbour 0x80042011 gets S_FALSE with no text.
  const Case cases[] = {
      {0x80070005, S_OK, L"Access is denied.\r\n"},
      {0x80041004, S_OK, L"No fingerprint scanner is connected."},
      {0x80041FFF, S_FALSE, L""},
      {0x80042010, S_OK, std::wstring(512, L'x')},
      {0x80042011, S_FALSE, L""},
  };
  for (const Case& c : cases) {
    Bstr text;
    // The call has to overwrite this value even when it finds no text, or Text and the destructor
    // would use address 1 as a string.
    text.value = reinterpret_cast<BSTR>(1);  // set to NULL first
    EXPECT_EQ(GetErrorDescription(static_cast<HRESULT>(c.code), &text.value), c.result) << c.code;
    EXPECT_EQ(text.Text(), c.text) << std::hex << c.code;
  }
  // A negative length counts as no text, even for the code that the module described a moment ago.
  Edit("scannerA", [](ScannerModuleScript& s) { s.errorLength = -5; });
  Bstr text;
  EXPECT_EQ(GetErrorDescription(static_cast<HRESULT>(0x80042010), &text.value), S_FALSE);
  EXPECT_EQ(text.value, nullptr);
}

TEST_F(ScannerSupportTest, EnumeratingIds) {
  Initialize({L"a", L"b", L"c"});
  LONG count = 0;
  ASSERT_EQ(GetDeviceCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  BSTR ids[3] = {};
  // Room for two with three scanners listed fails as a whole: no id is stored, not even the first
  // two, and the count still says 3.
  EXPECT_EQ(EnumDeviceIDs(2, ids, &count), E_INVALIDARG);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ids[0], nullptr);
  ASSERT_EQ(EnumDeviceIDs(count, ids, &count), S_OK);
  EXPECT_EQ(std::wstring(ids[0]) + ids[1] + ids[2], L"abc");
  // The caller owns the strings it was given and frees each one.
  for (BSTR id : ids) SysFreeString(id);
  EXPECT_EQ(EnumDeviceIDs(3, nullptr, &count), E_INVALIDARG);
  EXPECT_EQ(EnumDeviceIDs(3, ids, nullptr), E_INVALIDARG);
}

TEST_F(ScannerSupportTest, CountsBeyondTheCapacityAreIgnored) {
  std::vector<std::wstring> many;
  for (int i = 0; i < 300; ++i) many.push_back(L"id" + std::to_wstring(i));
  // The steps of Initialize are written out here because the reported count has to be scripted
  // before Init runs.
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", many);
  Edit("scannerA", [](ScannerModuleScript& s) { s.reportedCount = 1000; });
  ASSERT_EQ(Init(), S_OK);
  LONG count = 0;
  ASSERT_EQ(GetDeviceCount(&count), S_OK);
  // The module claims 1000 scanners and has 300 ids; both exceed the capacity of 256, which is
  // what remains.
  EXPECT_EQ(count, 256);
}

}  // namespace
}  // namespace devicetest
