/*
 * Holds the log level, 2 until Logger::Initialize stores another.
 */
#include "unmanaged/logger/FrameworkLogLevel.h"

namespace zandrel {

std::atomic<std::int32_t> CurrentLogLevel{2};

}  // namespace zandrel
