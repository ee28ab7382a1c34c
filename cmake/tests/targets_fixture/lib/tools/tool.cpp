// A tool of the library: never part of it (it would not compile there).
#error "tools/ must not be built into the library"
