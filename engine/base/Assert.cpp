/*
 * Logs the message with its place and the failed condition, then aborts, so control never returns.
 */
#include "engine/base/Assert.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace pe {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    log("%s (%s:%d: %s)", message, file, line, condition);
    std::abort();
}

}  // namespace pe
