// Under the leak checker: fontconfig keeps its configuration, loaded once
// per process when text is first drawn, until exit; that is not a leak of
// ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// A matched suppression is not a finding: the checker says nothing of it,
// so a program that ends cleanly writes nothing to its stderr.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
