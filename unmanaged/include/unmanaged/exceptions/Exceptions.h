// The framework's exceptions: the family, the per-thread throw-site trace,
// the exception texts and log records, the throw, catch-all and catch-site
// patterns, and the failure reporting of the Windows wrappers.
#pragma once

#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/ExceptionText.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/StdExceptionWithText.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/logger/FrameworkLogLevel.h"
