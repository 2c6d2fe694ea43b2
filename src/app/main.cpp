// The process entry: Linux already hands us UTF-8 arguments, so the platform
// entry only forwards them to the program's main routine.
#include "app/engine_main.h"

int main(int argc, char **argv)
{
    return engine_main(argc, argv);
}
