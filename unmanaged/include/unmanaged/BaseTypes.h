// Base types of the framework: secured strings and the text conversions.
#pragma once

#include "unmanaged/StringSecured.h"
#include "unmanaged/TextConversions.h"
