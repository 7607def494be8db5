/*
 * Turns query text into a class with an optional condition, and tests objects against it. ParseWql
 * cuts the text into tokens, which are views into the caller's text, and checks them by position.
 * It stores a condition only when the literal's type fits the property's, and Matches relies on
 * that when it reads the literal.
 */
#include "wmi/WqlQuery.h"

#include <vector>

namespace platform::com::wmi {

namespace {

bool IsQuote(wchar_t c) { return c == L'\'' || c == L'"'; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// "=", "*", a quoted text with its quotes, or a word; nullopt for a quote
// that is not closed.
std::optional<std::vector<std::wstring_view>> Tokenize(std::wstring_view text) {
  std::vector<std::wstring_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (IsQuote(text[i])) {
      // Only the same kind of quote closes the text, so "it's" in double quotes is one token.
      end = text.find(text[i], i + 1);
      if (end == std::wstring_view::npos) return std::nullopt;
      ++end;
    } else if (text[i] != L'=' && text[i] != L'*') {
      // A word also ends at a quote, "=" or "*", so Disabled=TRUE gives the same three tokens as
      // Disabled = TRUE.
      while (end < text.size() && !IsSpace(text[end]) && !IsQuote(text[end]) && text[end] != L'=' &&
             text[end] != L'*') {
        ++end;
      }
    }
    tokens.push_back(text.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// TRUE, FALSE, a decimal integer of at most 18 digits, or a quoted text.
std::optional<Value> ParseLiteral(std::wstring_view token) {
  // Tokenize yields no empty token and no unclosed quote, so front() is valid and the size is at
  // least 2; '' becomes an empty text.
  if (IsQuote(token.front())) return std::wstring(token.substr(1, token.size() - 2));
  if (SameName(token, L"TRUE")) return true;
  if (SameName(token, L"FALSE")) return false;
  const bool negative = token.starts_with(L'-');
  const std::wstring_view digits = token.substr(negative ? 1 : 0);
  // Eighteen nines stay below the std::int64_t limit of about 9.2 * 10^18, so the loop cannot
  // overflow. A lone "-" has no digits and is refused.
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  std::int64_t number = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    number = number * 10 + (c - L'0');
  }
  return negative ? -number : number;
}

// Whether a literal can be compared with a property of the type.
bool Fits(const Value& literal, CIMTYPE type) {
  switch (type) {
    case CIM_BOOLEAN: return std::holds_alternative<bool>(literal);
    case CIM_SINT32:
    case CIM_UINT8:
    case CIM_UINT32: return std::holds_alternative<std::int64_t>(literal);
    // Texts and dates alike are compared with a quoted literal.
    default: return std::holds_alternative<std::wstring>(literal);
  }
}

constexpr std::size_t kSelectTokens = 4;
// SELECT * FROM and the class make 4 tokens; WHERE, property, "=" and literal add 4. A second
// condition breaks the count and is refused.
constexpr std::size_t kWhereTokens = 8;

}  // namespace

HRESULT ParseWql(std::wstring_view text, WqlQuery& query) {
  const auto tokens = Tokenize(text);
  if (!tokens || (tokens->size() != kSelectTokens && tokens->size() != kWhereTokens) ||
      !SameName((*tokens)[0], L"SELECT") || (*tokens)[1] != L"*" ||
      !SameName((*tokens)[2], L"FROM")) {
    return WBEM_E_INVALID_QUERY;
  }
  const WmiClass* wmiClass = FindClass((*tokens)[3]);
  if (wmiClass == nullptr) return WBEM_E_INVALID_CLASS;
  // Assigning the whole query also clears a condition left from earlier use.
  query = {wmiClass, std::nullopt};
  if (tokens->size() == kSelectTokens) return WBEM_S_NO_ERROR;

  if (!SameName((*tokens)[4], L"WHERE") || (*tokens)[6] != L"=") return WBEM_E_INVALID_QUERY;
  const auto property = FindProperty(*wmiClass, (*tokens)[5]);
  std::optional<Value> literal = ParseLiteral((*tokens)[7]);
  if (!property || !literal || !Fits(*literal, wmiClass->properties[*property].type)) {
    return WBEM_E_INVALID_QUERY;
  }
  query.condition = WqlQuery::Condition{*property, std::move(*literal)};
  return WBEM_S_NO_ERROR;
}

bool WqlQuery::Matches(const Instance& instance) const {
  if (!condition) return true;
  const Value& value = instance[condition->property];
  if (const auto* text = std::get_if<std::wstring>(&value)) {
    // Texts match without regard to case. The std::get holds because Fits allowed only a text
    // literal for a text property.
    return SameName(*text, std::get<std::wstring>(condition->literal));
  }
  // A null matches nothing.
  return !std::holds_alternative<std::monostate>(value) && value == condition->literal;
}

}  // namespace platform::com::wmi
