// Under the leak checker: fontconfig keeps its configuration, loaded once
// per process when text is first drawn, until exit; that is not a leak of
// ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
