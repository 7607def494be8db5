// Base types of the framework: secured strings, the text conversions and
// files.
#pragma once

#include "unmanaged/File.h"
#include "unmanaged/StringSecured.h"
#include "unmanaged/TextConversions.h"
