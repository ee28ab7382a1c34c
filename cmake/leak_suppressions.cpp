// fontconfig and pango keep process-wide caches that they never free (and
// fontconfig stores pointers as offsets the leak checker cannot follow); it
// would report them at the exit of every run that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\nleak:libgobject\n";
}
