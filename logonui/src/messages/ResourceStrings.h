// The user interface's texts: string resources of the module whose
// resources the thread works with, and formats built from them.
#pragma once

#include <boost/format.hpp>

#include <string>

namespace zandrel {

// The string resource `id`; "Resource <id> not found." when the module has
// no such string.
std::wstring LoadResourceString(unsigned id);

// A format of string `id` with "%1%", "%2%" ... placeholders. Fed fewer
// values than it has placeholders, it shows the missing ones empty; surplus
// values are ignored; a malformed format throws boost::io::format_error.
boost::wformat MakeFormat(unsigned id);

}  // namespace zandrel
