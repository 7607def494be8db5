// Base types of the framework: secured strings and the text conversions.
#pragma once

#include "StringSecured.h"
#include "TextConversions.h"
