// Under the leak checker: fontconfig keeps its configuration, loaded once
// per process when the controls first draw text, until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
