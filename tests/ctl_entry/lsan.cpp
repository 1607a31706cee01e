// Under the leak checker: fontconfig keeps its configuration, loaded once
// per process, until exit; the controls draw text, so it is loaded here too.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
