// A library that the loader cannot find, needed by TMODDEP.
int GoneValue() {
    return 1;
}
