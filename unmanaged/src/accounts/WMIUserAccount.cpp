/*
 * Lists the local user accounts by a WMI query and turns each answer object into a WMIUserAccount.
 * ExecWMIQueryOnLocalSystem prepares COM, obtains a locator, connects it to the services, runs the
 * query and pulls the objects one by one. ReadAccount walks the property table for each object,
 * and Store puts a value into the member its row names, provided the value has the kind the
 * member's type calls for. Interfaces and call texts sit in small owners, so an exception from any
 * step releases what was obtained before it.
 */
#include "unmanaged/accounts/WMIUserAccount.h"

#include <new>
#include <variant>

#include "platform/WbemCli.h"
#include "unmanaged/accounts/WinCOMInitializer.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

// One reference of an interface, released also when an exception leaves.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (interface_ != nullptr) interface_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  // For the out-pointer of the call that hands the interface out.
  Interface** Out() { return &interface_; }
  // CoCreateInstance hands out its interface through a void**, whatever interface was asked for.
  void** OutAsVoid() { return reinterpret_cast<void**>(&interface_); }
  Interface* operator->() const { return interface_; }
  Interface& operator*() const { return *interface_; }

 private:
  Interface* interface_ = nullptr;
};

// A BSTR for the length of a call.
class CallText {
 public:
  explicit CallText(const std::wstring& text)
      : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    // SysAllocStringLen is given the length, so null means a lack of memory; an empty text still
    // yields a valid BSTR.
    if (text_ == nullptr) throw std::bad_alloc();
  }
  ~CallText() { SysFreeString(text_); }
  CallText(const CallText&) = delete;
  CallText& operator=(const CallText&) = delete;

  // A temporary CallText lives until the end of the full expression, so the BSTR stays valid for
  // the whole call it is passed to.
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

// Where a property's value goes: a text, a boolean (-1 or 0), the account
// type, the SID type, or nowhere.
using Field =
    std::variant<std::wstring WMIUserAccount::*, std::int32_t WMIUserAccount::*,
                 std::uint32_t WMIUserAccount::*, std::uint8_t WMIUserAccount::*, std::monostate>;

struct PropertyField {
  const wchar_t* name;
  Field field;
};

// The member's type decides which VARIANT kind Store accepts, so a row must pair a property with a
// member of the fitting type. InstallDate is fetched but goes nowhere.
const PropertyField kProperties[] = {
    {L"AccountType", &WMIUserAccount::accountType},
    {L"Caption", &WMIUserAccount::caption},
    {L"Description", &WMIUserAccount::description},
    {L"Disabled", &WMIUserAccount::disabled},
    {L"Domain", &WMIUserAccount::domain},
    {L"FullName", &WMIUserAccount::fullName},
    {L"InstallDate", std::monostate()},
    {L"LocalAccount", &WMIUserAccount::localAccount},
    {L"Lockout", &WMIUserAccount::lockout},
    {L"Name", &WMIUserAccount::name},
    {L"PasswordChangeable", &WMIUserAccount::passwordChangeable},
    {L"PasswordExpires", &WMIUserAccount::passwordExpires},
    {L"PasswordRequired", &WMIUserAccount::passwordRequired},
    {L"SID", &WMIUserAccount::sid},
    {L"SIDType", &WMIUserAccount::sidType},
    {L"Status", &WMIUserAccount::status},
};

// Merges the call operators of several lambdas into one object, so that std::visit picks the
// handler by the member pointer's type.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

// A value of another kind than the field's, a null included, is not stored.
void Store(const VARIANT& value, const Field& field, WMIUserAccount& account) {
  std::visit(Overloaded{
                 [&](std::wstring WMIUserAccount::*text) {
                   if (value.vt == VT_BSTR && value.bstrVal != nullptr) {
                     // SysStringLen takes the BSTR's own length, so the copy does not stop at an
                     // embedded NUL.
                     account.*text = std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
                   }
                 },
                 [&](std::int32_t WMIUserAccount::*flag) {
                   // Any value other than VARIANT_FALSE is stored as -1, which leaves exactly two
                   // values to compare with.
                   if (value.vt == VT_BOOL) account.*flag = value.boolVal != VARIANT_FALSE ? -1 : 0;
                 },
                 [&](std::uint32_t WMIUserAccount::*number) {
                   // WMI delivers a uint32 property as a signed VT_I4. The cast keeps the bits:
                   // 512 stays 512, and -1 would become 4294967295.
                   if (value.vt == VT_I4) account.*number = static_cast<std::uint32_t>(value.lVal);
                 },
                 [&](std::uint8_t WMIUserAccount::*number) {
                   if (value.vt == VT_UI1) account.*number = value.bVal;
                 },
                 [](std::monostate) {},
             },
             field);
}

WMIUserAccount ReadAccount(IWbemClassObject& object) {
  WMIUserAccount account;
  for (const PropertyField& property : kProperties) {
    VARIANT value;
    // VariantClear below runs even when Get fails, so the variant must be valid beforehand.
    VariantInit(&value);
    // A property that cannot be read is no error: its member keeps the value the constructor gave
    // it.
    if (object.Get(property.name, 0, &value, nullptr, nullptr) == WBEM_S_NO_ERROR) {
      Store(value, property.field, account);
    }
    // Frees the BSTR that Get may have allocated; Store has made its own copy by now.
    VariantClear(&value);
  }
  return account;
}

void Check(HRESULT result, const char* reportedName) {
  // Stricter than FAILED(): a success code other than S_OK, such as S_FALSE, throws as well.
  if (result != S_OK) {
    ZANDREL_THROW_WINAPI(sites::kExecWMIQueryOnLocalSystem, static_cast<DWORD>(result),
                         reportedName);
  }
}

}  // namespace

// Full name "Front Desk" with name "desk1" gives "Front Desk (desk1)"; an empty full name, or one
// equal to the name, gives the name alone.
std::wstring WMIUserAccount::DisplayName() const {
  if (fullName.empty() || fullName == name) return name;
  return fullName + L" (" + name + L")";
}

// Appends to the list without clearing it, so entries the caller already had stay in front.
void ExecWMIQueryOnLocalSystem(std::vector<WMIUserAccount>& accounts) try {
  // CoCreateInstance needs COM initialised on the calling thread, so this comes first.
  WinCOMInitializer::InitializeForThread();
  Held<IWbemLocator> locator;
  Check(CoCreateInstance(CLSID_WbemAdministrativeLocator, nullptr,
                         CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IWbemLocator,
                         locator.OutAsVoid()),
        sites::kCreateWbemLocator);
  Held<IWbemServices> services;
  // Null user and password connect as the caller's current security context. The max-wait flag
  // bounds the time the call may block, where it could otherwise wait indefinitely on a broken
  // server.
  Check(locator->ConnectServer(CallText(texts::kWmiNamespace), nullptr, nullptr, nullptr,
                               WBEM_FLAG_CONNECT_USE_MAX_WAIT, nullptr, nullptr, services.Out()),
        sites::kConnectServer);
  const std::wstring query =
      std::wstring(texts::kUserAccountQuery) + L" " + texts::kLocalAccountCondition;
  Held<IEnumWbemClassObject> enumerator;
  // The call may return before the answer is complete, and the waiting then happens in Next.
  // Forward-only lets WMI drop objects already delivered, so the enumerator cannot be rewound.
  Check(services->ExecQuery(CallText(texts::kWmiQueryLanguage), CallText(query),
                            WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY, nullptr,
                            enumerator.Out()),
        sites::kExecQuery);
  for (;;) {
    // Declared inside the loop so that each object is released before the next is fetched; Out()
    // does not release a reference already held.
    Held<IWbemClassObject> object;
    ULONG returned = 0;
    // The end of the answer and a failure alike end the list.
    if (enumerator->Next(WBEM_INFINITE, 1, object.Out(), &returned) != WBEM_S_NO_ERROR) break;
    accounts.push_back(ReadAccount(*object));
  }
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
