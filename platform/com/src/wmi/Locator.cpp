/*
 * Takes a caller from a namespace path to the answer of a query. ConnectServer accepts only the
 * local root\cimv2 and hands out a Services object, whose ExecQuery parses the text, reads the
 * class's objects, drops those that do not match and wraps the rest in an enumerator. All reading
 * and filtering happens inside ExecQuery, so its errors surface there and not while enumerating.
 */
#include "wmi/Locator.h"

#include <algorithm>
#include <string>

#include "objects/ComObject.h"
#include "wmi/Enumerator.h"
#include "wmi/WqlQuery.h"

namespace platform::com::wmi {

namespace {

// The flags a caller may set. Neither changes the work: the query is complete when ExecQuery
// returns, and the enumerator only goes forward.
constexpr LONG kQueryFlags = WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY;

bool IsEmpty(const BSTR text) { return text == nullptr || *text == L'\0'; }

class Services final : public ComObject<IWbemServices, IID_IWbemServices> {
 public:
  HRESULT ExecQuery(const BSTR language, const BSTR query, LONG flags, IWbemContext*,
                    IEnumWbemClassObject** enumerator) override {
    if (enumerator == nullptr) return WBEM_E_INVALID_PARAMETER;
    *enumerator = nullptr;
    if (language == nullptr || query == nullptr || (flags & ~kQueryFlags) != 0) {
      return WBEM_E_INVALID_PARAMETER;
    }
    if (!SameName(language, L"WQL")) return WBEM_E_INVALID_QUERY_TYPE;
    return WithoutExceptions(WBEM_E_OUT_OF_MEMORY, [&] {
      WqlQuery parsed;
      if (const HRESULT result = ParseWql(query, parsed); FAILED(result)) return result;
      std::optional<std::vector<Instance>> answer = parsed.wmiClass->instances();
      // A provider that cannot read is kept apart from an empty answer: a query that matches
      // nothing succeeds, with an enumerator of no objects.
      if (!answer) return WBEM_E_PROVIDER_FAILURE;
      std::erase_if(*answer, [&](const Instance& instance) { return !parsed.Matches(instance); });
      return CreateEnumerator(*parsed.wmiClass, std::move(*answer), enumerator);
    });
  }
};

// The namespace of a path, "\\.\" and "/" taken as the calling code may
// write them; nullopt for another machine.
std::optional<std::wstring> LocalNamespace(std::wstring path) {
  std::ranges::replace(path, L'/', L'\\');
  if (!path.starts_with(L"\\\\")) return path;
  // In "\\.\root\cimv2" the separator after the machine is at 3, so the machine is the one
  // character at 2 and the namespace starts at 4.
  const std::size_t end = path.find(L'\\', 2);
  // With no separator after the machine, `end` is npos and compare cuts the count to what is left:
  // "\\." is local with an empty namespace, which ConnectServer then refuses.
  if (path.compare(2, end - 2, L".") != 0) return std::nullopt;
  return end == std::wstring::npos ? std::wstring() : path.substr(end + 1);
}

class Locator final : public ComObject<IWbemLocator, IID_IWbemLocator> {
 public:
  HRESULT ConnectServer(const BSTR networkResource, const BSTR user, const BSTR password,
                        const BSTR, LONG securityFlags, const BSTR, IWbemContext*,
                        IWbemServices** services) override {
    if (services == nullptr) return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    if (networkResource == nullptr || (securityFlags & ~WBEM_FLAG_CONNECT_USE_MAX_WAIT) != 0) {
      return WBEM_E_INVALID_PARAMETER;
    }
    return WithoutExceptions(WBEM_E_OUT_OF_MEMORY, [&] {
      const std::optional<std::wstring> name = LocalNamespace(networkResource);
      if (!name) return HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);
      if (!SameName(*name, L"root\\cimv2")) return WBEM_E_INVALID_NAMESPACE;
      // Null and empty both count as no credentials. This comes last, so a wrong machine or
      // namespace is reported first.
      if (!IsEmpty(user) || !IsEmpty(password)) return WBEM_E_LOCAL_CREDENTIALS;
      return MakeObject<Services>(IID_IWbemServices, reinterpret_cast<void**>(services));
    });
  }
};

}  // namespace

HRESULT CreateLocator(REFIID interfaceId, void** object) {
  return MakeObject<Locator>(interfaceId, object);
}

}  // namespace platform::com::wmi
