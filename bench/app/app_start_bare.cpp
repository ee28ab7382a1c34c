// The bare side of the start-up benchmark: linked against the application's
// libraries, so starting it loads the same shared libraries; it says it is
// up, as the application says it has settled, and exits.
#include <cstdio>

int main() {
    std::puts("settled");
    return 0;
}
