// The framework's exceptions: the family, the per-thread throw-site trace,
// the exception texts and log records, the throw, catch-all and catch-site
// patterns, and the failure reporting of the Windows wrappers.
#pragma once

#include "ExceptionFamily.h"
#include "ExceptionRecords.h"
#include "ExceptionText.h"
#include "FrameworkLogLevel.h"
#include "FrameworkTexts.h"
#include "StdExceptionWithText.h"
#include "ThrowSite.h"
#include "ThrowSiteTrace.h"
#include "WinApiFailure.h"
#include "WrapperSites.h"
