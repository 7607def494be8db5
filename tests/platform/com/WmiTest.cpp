/*
 * Runs WMI account queries from end to end against a small account database seeded for each test.
 * The path is always the same: a locator connects to a namespace, the services object takes a
 * query, the enumerator hands out objects, and Get reads their properties into variants. Query and
 * Column wrap these steps, with a new connection for each query. The tests cover connecting, the
 * accepted and refused query forms, property types, batches, object lifetimes and a broken
 * database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/ComTest.h"
#include "platform/WbemCli.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// The order zoe, alice, bob follows neither the names nor the SIDs, so a sorted answer would be
// noticed. The group line must not show up among the users, and bob's last field is empty, which
// gives him an empty FullName.
constexpr char kAccounts[] =
    "user,disabled:GLIMRA-PC:zoe:S-1-5-21-7-8-9-1005:Users:Zoe Zeta\n"
    "group:GLIMRA-PC:Face Users:S-1-5-21-7-8-9-1010\n"
    "user:GLIMRA-PC:alice:S-1-5-21-7-8-9-1001:Administrators:Alice Liddell\n"
    "user,lockedout:GLIMRA-PC:bob:S-1-5-21-7-8-9-1002::\n";

// A BSTR for the length of the call.
class Text {
 public:
  // Null stays null and does not become an empty text, so that tests can pass a missing argument.
  explicit Text(const wchar_t* text) : text_(text != nullptr ? SysAllocString(text) : nullptr) {}
  ~Text() { SysFreeString(text_); }
  // Two copies would free the same text twice.
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

class WmiTest : public ComTest {
 protected:
  // The member root_ is built before this body runs, so its path already exists here.
  WmiTest() { testsupport::SeedAccounts(root_.Path(), kAccounts); }

  static Owned<IWbemLocator> Locator() {
    void* locator = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_WbemAdministrativeLocator, nullptr,
                         CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IWbemLocator, &locator),
        S_OK);
    return Owned<IWbemLocator>(static_cast<IWbemLocator*>(locator));
  }

  static HRESULT Connect(const wchar_t* path, Owned<IWbemServices>& services,
                         const wchar_t* user = nullptr, LONG flags = 0x80) {
    // Stands for an out-pointer that the call has not written.
    auto* connected = reinterpret_cast<IWbemServices*>(&services);
    // The locator and both texts are temporaries that end with this statement, so the services
    // object has to work without them.
    const HRESULT result = Locator()->ConnectServer(Text(path), Text(user), nullptr, nullptr, flags,
                                                    nullptr, nullptr, &connected);
    // The pointer starts as junk, so a failed call passes only if it stored null. The next line
    // also keeps junk out of services, whose release would otherwise go through a wild pointer.
    EXPECT_TRUE(SUCCEEDED(result) || connected == nullptr);
    services.reset(SUCCEEDED(result) ? connected : nullptr);
    return result;
  }

  static Owned<IWbemServices> Services() {
    Owned<IWbemServices> services;
    EXPECT_EQ(Connect(L"root\\cimv2", services), S_OK);
    return services;
  }

  static HRESULT Query(const wchar_t* query, Owned<IEnumWbemClassObject>& enumerator,
                       const wchar_t* language = L"WQL") {
    IEnumWbemClassObject* answer = nullptr;
    // The services object is a temporary too: it is released before Query returns, and the
    // enumerator must go on working without it.
    const HRESULT result = Services()->ExecQuery(
        Text(language), Text(query), WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY, nullptr,
        &answer);
    // Done after a failure as well, so the caller sees whatever the call left, which should be
    // null.
    enumerator.reset(answer);
    return result;
  }

  // The text property of every object of the answer, in its order.
  static std::vector<std::wstring> Column(const wchar_t* query, const wchar_t* property) {
    Owned<IEnumWbemClassObject> enumerator;
    EXPECT_EQ(Query(query, enumerator), S_OK);
    std::vector<std::wstring> column;
    // The failure is already recorded above, so a refused query cannot pass for an answer without
    // objects.
    if (enumerator == nullptr) return column;
    IWbemClassObject* object = nullptr;
    ULONG returned = 0;
    // The end is WBEM_S_FALSE, which is a success code too; a test with SUCCEEDED would never
    // leave the loop.
    while (enumerator->Next(WBEM_INFINITE, 1, &object, &returned) == WBEM_S_NO_ERROR) {
      const Owned<IWbemClassObject> owner(object);
      VARIANT value;
      EXPECT_EQ(object->Get(property, 0, &value, nullptr, nullptr), WBEM_S_NO_ERROR);
      // The text is copied before VariantClear frees it. The marker keeps a property of another
      // kind apart from an empty text.
      column.emplace_back(value.vt == VT_BSTR ? value.bstrVal : L"(not a text)");
      VariantClear(&value);
    }
    return column;
  }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(WmiTest, OnlyTheLocalCimv2NamespaceConnects) {
  struct Case {
    const wchar_t* path;
    const wchar_t* user;
    LONG flags;
    HRESULT expected;
  };
  // Case does not matter, both kinds of slash work, and a dot names this machine, so
  // //./root/cimv2 is the same as root\cimv2. An empty user counts as none, while a named one is
  // refused for a local connection. Another server has its own error, although its namespace is
  // right.
  const Case cases[] = {
      {L"root\\cimv2", nullptr, 0x80, S_OK},
      {L"ROOT\\CIMV2", nullptr, 0, S_OK},
      {L"\\\\.\\root\\cimv2", L"", 0x80, S_OK},
      {L"//./root/cimv2", nullptr, 0x80, S_OK},
      {L"root\\default", nullptr, 0x80, WBEM_E_INVALID_NAMESPACE},
      {L"\\\\.", nullptr, 0x80, WBEM_E_INVALID_NAMESPACE},
      {L"\\\\server\\root\\cimv2", nullptr, 0x80, HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)},
      {L"root\\cimv2", L"alice", 0x80, WBEM_E_LOCAL_CREDENTIALS},
      {L"root\\cimv2", nullptr, 0x81, WBEM_E_INVALID_PARAMETER},
      {nullptr, nullptr, 0x80, WBEM_E_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // One row has a null path, which must not be streamed as a text.
    SCOPED_TRACE(testing::Message() << (c.path != nullptr ? c.path : L"(null)"));
    Owned<IWbemServices> services;
    EXPECT_EQ(Connect(c.path, services, c.user, c.flags), c.expected);
    EXPECT_EQ(services != nullptr, c.expected == S_OK);
  }
}

TEST_F(WmiTest, LocalAccountsComeInTheDatabasesOrder) {
  EXPECT_EQ(Column(L"Select * from Win32_UserAccount Where LocalAccount = True", L"Name"),
            (std::vector<std::wstring>{L"zoe", L"alice", L"bob"}));
}

TEST_F(WmiTest, ConditionsSelectByBooleanNumberOrTextWithoutRegardToCase) {
  const std::vector<std::wstring> none;
  const std::vector<std::wstring> all = {L"zoe", L"alice", L"bob"};
  struct Case {
    const wchar_t* query;
    std::vector<std::wstring> names;
  };
  // Disabled = FALSE leaves alice and bob, as only zoe's line says disabled. FullName = '' finds
  // bob, but InstallDate = '' finds nobody, because that property is null and null does not equal
  // an empty text. The C++ literal for Caption puts a single backslash into the query.
  const Case cases[] = {
      {L"SELECT * FROM win32_useraccount", all},
      {L"select * from Win32_UserAccount where LocalAccount=false", none},
      {L"select * from Win32_UserAccount where Disabled = FALSE", {L"alice", L"bob"}},
      {L"select * from Win32_UserAccount where disabled = true", {L"zoe"}},
      {L"select * from Win32_UserAccount where Lockout = TRUE", {L"bob"}},
      {L"select * from Win32_UserAccount where Lockout = false", {L"zoe", L"alice"}},
      {L"select * from Win32_UserAccount where SIDType = 1", all},
      {L"select * from Win32_UserAccount where accounttype = 513", none},
      {L"select * from Win32_UserAccount where FullName = 'alice liddell'", {L"alice"}},
      {L"select * from Win32_UserAccount where Caption = \"GLIMRA-PC\\bob\"", {L"bob"}},
      {L"select * from Win32_UserAccount where FullName = ''", {L"bob"}},
      {L"select * from Win32_UserAccount where InstallDate = ''", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.query);
    EXPECT_EQ(Column(c.query, L"Name"), c.names);
  }
}

TEST_F(WmiTest, QueriesOutsideTheFormAreRefused) {
  struct Case {
    const wchar_t* query;
    const wchar_t* language;
    HRESULT expected;
  };
  // An unknown class and an unknown language have codes of their own; the other rows share
  // WBEM_E_INVALID_QUERY. Among them are an unknown property, a text compared with a boolean, a
  // quote that is not closed and a number too large for 32 bits.
  const Case cases[] = {
      {L"Select * from Win32_Process", L"WQL", WBEM_E_INVALID_CLASS},
      {L"Select Name from Win32_UserAccount", L"WQL", WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount Where", L"WQL", WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount Where Age = 3", L"WQL", WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount Where LocalAccount = 'yes'", L"WQL", WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount Where Name = 'bob", L"WQL", WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount Where SIDType = 1234567890123456789", L"WQL",
       WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount Where Name < 'bob'", L"WQL", WBEM_E_INVALID_QUERY},
      {L"Select * from Win32_UserAccount", L"SQL", WBEM_E_INVALID_QUERY_TYPE},
      {L"", L"WQL", WBEM_E_INVALID_QUERY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.query);
    Owned<IEnumWbemClassObject> enumerator;
    EXPECT_EQ(Query(c.query, enumerator, c.language), c.expected);
    EXPECT_EQ(enumerator, nullptr);
  }
}

TEST_F(WmiTest, PropertiesComeWithTheirVariantAndCimTypes) {
  Owned<IEnumWbemClassObject> enumerator;
  ASSERT_EQ(Query(L"Select * from Win32_UserAccount Where Name = 'zoe'", enumerator), S_OK);
  IWbemClassObject* object = nullptr;
  ULONG returned = 0;
  ASSERT_EQ(enumerator->Next(WBEM_INFINITE, 1, &object, &returned), WBEM_S_NO_ERROR);
  const Owned<IWbemClassObject> owner(object);

  struct Case {
    const wchar_t* name;
    VARTYPE vt;
    CIMTYPE type;
    std::wstring value;  // texts, and numbers and booleans in decimal
  };
  // True is VARIANT_TRUE, so it reads as -1 and not 1. The unsigned CIM_UINT32 arrives in the
  // signed VT_I4. Description is an empty text, while InstallDate is VT_NULL and still reports its
  // type as CIM_DATETIME. The row fullname shows that names are found without regard to case.
  const Case cases[] = {
      {L"AccountType", VT_I4, CIM_UINT32, L"512"},
      {L"Caption", VT_BSTR, CIM_STRING, L"GLIMRA-PC\\zoe"},
      {L"Description", VT_BSTR, CIM_STRING, L""},
      {L"Disabled", VT_BOOL, CIM_BOOLEAN, L"-1"},
      {L"Domain", VT_BSTR, CIM_STRING, L"GLIMRA-PC"},
      {L"fullname", VT_BSTR, CIM_STRING, L"Zoe Zeta"},
      {L"InstallDate", VT_NULL, CIM_DATETIME, L""},
      {L"LocalAccount", VT_BOOL, CIM_BOOLEAN, L"-1"},
      {L"Lockout", VT_BOOL, CIM_BOOLEAN, L"0"},
      {L"Name", VT_BSTR, CIM_STRING, L"zoe"},
      {L"PasswordChangeable", VT_BOOL, CIM_BOOLEAN, L"-1"},
      {L"PasswordExpires", VT_BOOL, CIM_BOOLEAN, L"0"},
      {L"PasswordRequired", VT_BOOL, CIM_BOOLEAN, L"-1"},
      {L"SID", VT_BSTR, CIM_STRING, L"S-1-5-21-7-8-9-1005"},
      {L"SIDType", VT_UI1, CIM_UINT8, L"1"},
      {L"Status", VT_BSTR, CIM_STRING, L"OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    VARIANT value;
    CIMTYPE type = 0;
    // Starts at a value other than the expected 0, so the check below proves that Get wrote it.
    LONG flavor = -1;
    ASSERT_EQ(object->Get(c.name, 0, &value, &type, &flavor), WBEM_S_NO_ERROR);
    EXPECT_EQ(value.vt, c.vt);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(flavor, 0);
    // A null value has nothing to compare and ends in the default branch. The text row compares
    // characters, not pointers, because the other side is a std::wstring.
    switch (value.vt) {
      case VT_BSTR: EXPECT_EQ(value.bstrVal, c.value); break;
      case VT_I4: EXPECT_EQ(std::to_wstring(value.lVal), c.value); break;
      case VT_BOOL: EXPECT_EQ(std::to_wstring(value.boolVal), c.value); break;
      case VT_UI1: EXPECT_EQ(std::to_wstring(value.bVal), c.value); break;
      default: break;
    }
    EXPECT_EQ(VariantClear(&value), S_OK);
  }
  VARIANT value;
  EXPECT_EQ(object->Get(L"Age", 0, &value, nullptr, nullptr), WBEM_E_NOT_FOUND);
  EXPECT_EQ(object->Get(L"Name", 1, &value, nullptr, nullptr), WBEM_E_INVALID_PARAMETER);
  CIMTYPE type = 0;
  // The value may be left out to ask for the type alone.
  EXPECT_EQ(object->Get(L"Name", 0, nullptr, &type, nullptr), WBEM_S_NO_ERROR);
  EXPECT_EQ(type, CIM_STRING);
}

TEST_F(WmiTest, NextHandsOutObjectsInBatchesUntilTheAnswerEnds) {
  Owned<IEnumWbemClassObject> enumerator;
  ASSERT_EQ(Query(L"Select * from Win32_UserAccount", enumerator), S_OK);
  IWbemClassObject* objects[2] = {};
  // A value that no call here can return shows that Next writes the count.
  ULONG returned = 9;
  EXPECT_EQ(enumerator->Next(WBEM_INFINITE, 2, objects, &returned), WBEM_S_NO_ERROR);
  EXPECT_EQ(returned, 2u);
  for (IWbemClassObject* object : objects) object->Release();
  // Three users in batches of two give 2, then 1, then 0. WBEM_S_FALSE means fewer than asked for,
  // not none: the one object returned here still has to be released, and only objects[0] belongs
  // to this batch.
  EXPECT_EQ(enumerator->Next(1000, 2, objects, &returned), WBEM_S_FALSE);
  EXPECT_EQ(returned, 1u);
  objects[0]->Release();
  EXPECT_EQ(enumerator->Next(WBEM_INFINITE, 1, objects, &returned), WBEM_S_FALSE);
  EXPECT_EQ(returned, 0u);
  // WBEM_INFINITE is itself negative (-1), but other negative timeouts are refused.
  EXPECT_EQ(enumerator->Next(-2, 1, objects, &returned), WBEM_E_INVALID_PARAMETER);
}

TEST_F(WmiTest, ObjectsOutliveTheEnumeratorAndTheServices) {
  IWbemClassObject* object = nullptr;
  {
    // The enumerator is released at the end of this block, and its services object went when Query
    // returned; the object must still answer Get afterwards.
    Owned<IEnumWbemClassObject> enumerator;
    ASSERT_EQ(Query(L"Select * from Win32_UserAccount", enumerator), S_OK);
    ULONG returned = 0;
    ASSERT_EQ(enumerator->Next(WBEM_INFINITE, 1, &object, &returned), WBEM_S_NO_ERROR);
  }
  const Owned<IWbemClassObject> owner(object);
  VARIANT value;
  ASSERT_EQ(object->Get(L"Name", 0, &value, nullptr, nullptr), WBEM_S_NO_ERROR);
  EXPECT_STREQ(value.bstrVal, L"zoe");
  VariantClear(&value);
}

TEST_F(WmiTest, ADatabaseThatCannotBeReadIsTheProvidersFailure) {
  // Seeds again with a line that stops after the name. The failure is expected from ExecQuery
  // itself, not from the first Next, even though the query asks to return immediately.
  testsupport::SeedAccounts(root_.Path(), "user:GLIMRA-PC:zoe\n");
  Owned<IEnumWbemClassObject> enumerator;
  EXPECT_EQ(Query(L"Select * from Win32_UserAccount", enumerator), WBEM_E_PROVIDER_FAILURE);
}

}  // namespace
