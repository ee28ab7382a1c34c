/*
 * Takes the process name from the main bundle when it gives a non-empty one, and otherwise from
 * the GNU C library; the identifier is asked of the system each time.
 */
#include "platform/foundation/ProcessInfo.h"

#include <cerrno>
#include <unistd.h>

#include "platform/foundation/Bundle.h"

namespace fnd {

ProcessInfo& ProcessInfo::processInfo() {
    static ProcessInfo info;
    return info;
}

std::string ProcessInfo::processName() const {
    if (const std::string* name = Bundle::mainBundle()->infoDictionary().findString(Bundle::kExecutableKey)) {
        if (!name->empty()) {
            return *name;
        }
    }
    return program_invocation_short_name;
}

int ProcessInfo::processIdentifier() const { return static_cast<int>(::getpid()); }

}  // namespace fnd
