// Under the leak checker: fontconfig keeps its configuration, loaded once
// per process, until exit (a plain FcInit and FcFontMatch show the same
// bytes); that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
