/*
 * Translates an initialisation result code into its text by a linear search through a constant
 * table. StartCore in LogCore.cpp uses it to qualify its bail-out message.
 */
#include <array>
#include <string_view>

#include "logging/LogCodes.h"

namespace logging {
namespace {

// The views refer to string literals, so the texts live as long as the program and are
// NUL-terminated. InitCodeString relies on both when it returns a bare pointer; a view of part of
// a string would break that.
struct InitCodeText {
  std::int32_t code;
  std::string_view text;
};

// Searched in this order; the texts are reported verbatim.
constexpr std::array kInitCodeTexts{
    InitCodeText{0, "operation completed successfully"},
    InitCodeText{-1, "out of memory"},
    InitCodeText{-2, "general exception"},
    InitCodeText{-3, "unknown error"},
    InitCodeText{-4, "unspecified error"},
    InitCodeText{-5, "feature not implemented"},
    InitCodeText{-6, "cannot create TSS index"},
    InitCodeText{-7, "cannot create thread"},
    InitCodeText{-10001, "no backends specified"},
    InitCodeText{-10002, "all backends failed"},
    InitCodeText{-10003, "invalid process identifier"},
    InitCodeText{-10004, "API mutex initialisation failed"},
    InitCodeText{-10005, "feature intentionally failed"},
    InitCodeText{-10006, "backend requires initialisation parameter"},
    InitCodeText{-10010, "backend requires initialisation configuration information"},
    InitCodeText{-10007, "an invalid argument was passed to the backend"},
    InitCodeText{-10008, "an argument was too long"},
    InitCodeText{-10009, "an argument was out of range"},
    InitCodeText{-10011, "permission to access a required resource was denied"},
    InitCodeText{-10012, "required resource is already is use"},
    InitCodeText{-10013,
                 "a version was requested of a later version of Pantheios than was used to "
                 "create the back-end"},
    InitCodeText{-10014,
                 "a version was requested of a previous version of Pantheios that is no longer "
                 "supported by the back-end"},
    InitCodeText{-20001, "feature intentionally failed"},
    InitCodeText{-20002, "system not configured for frontend"},
};

}  // namespace

// The length is optional and leaves out the NUL: code -1 returns "out of memory" and stores 13.
const char* InitCodeString(std::int32_t code, std::uint32_t* length) {
  // This stays in place for a code that is not in the table. A default-constructed view would hold
  // a null pointer, which callers would then receive.
  std::string_view text = "";
  for (const InitCodeText& entry : kInitCodeTexts) {
    // The table is not in numeric order, as -10010 stands before -10007, so a binary search would
    // not work here.
    if (entry.code == code) {
      text = entry.text;
      break;
    }
  }
  if (length != nullptr) *length = static_cast<std::uint32_t>(text.size());
  return text.data();
}

}  // namespace logging
