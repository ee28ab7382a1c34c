// Entry point. Until the application shell exists this is a self-check:
// it prints what the build holds and checks that the bundle is readable.
#include <cstdio>

#include "platform/foundation/Bundle.h"

int main() {
    const auto bundle = fnd::Bundle::mainBundle();
    std::printf("QuviMarsk %s (%s): application shell not built yet.\n", bundle->shortVersion().c_str(),
                bundle->buildVersion().c_str());
    std::puts("Built: platform base, runloop, foundation, net, ui, render; local backend;");
    std::puts("       subsystem 1: request engine, database and older request paths, helpers.");
    return 0;
}
