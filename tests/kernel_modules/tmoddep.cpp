// A module that needs a library the loader cannot find.
int GoneValue();

extern "C" int DEPPROC() {
    return GoneValue();
}
