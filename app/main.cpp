// doradove: the program's entry. Its command line is the startup
// parameters; its exit code is 3 after a start-up error.
#include "app/mainbox.h"
#include "app/startup.h"

int main(int argc, char* argv[]) {
    return RunParlan(argc, argv, MAINBOX);
}
