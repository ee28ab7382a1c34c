#pragma once

#include <string>

namespace fnd {

// Facts about the running process (NSProcessInfo).
class ProcessInfo {
public:
    static ProcessInfo& processInfo();
    // The application's executable name: the main bundle's
    // CFBundleExecutable, else the program's own name.
    std::string processName() const;
    int processIdentifier() const;
};

}  // namespace fnd
