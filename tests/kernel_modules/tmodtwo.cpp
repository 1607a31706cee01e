// A second test module, built as lib<name>.so.
extern "C" int TWOPROC() {
    return 2;
}
