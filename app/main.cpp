// Entry point. Until the application shell exists this is a self-check that
// prints which layers the build contains.
#include <cstdio>

int main() {
    std::puts("QuviMarsk: application shell not built yet.");
    std::puts("Built layers: platform/base");
    return 0;
}
