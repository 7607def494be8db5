#include "messages/ResourceStrings.h"

#include "platform/WinResources.h"
#include "platform/mfc/ModuleState.h"

namespace zandrel {

namespace {

// Every error but too few and too many values: a text may use fewer values
// than a message carries, or more.
constexpr unsigned char kFormatErrors =
    boost::io::all_error_bits & ~(boost::io::too_few_args_bit | boost::io::too_many_args_bit);
static_assert(kFormatErrors == 249);

}  // namespace

std::wstring LoadResourceString(unsigned id) {
  const wchar_t* text = nullptr;
  // Size 0 asks for a pointer into the table instead of a copy, so a string
  // of any length is read whole.
  const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (text == nullptr) return L"Resource " + std::to_wstring(id) + L" not found.";
  return std::wstring(text, static_cast<std::size_t>(length));
}

boost::wformat MakeFormat(unsigned id) {
  boost::wformat format(LoadResourceString(id));
  format.exceptions(kFormatErrors);
  return format;
}

}  // namespace zandrel
