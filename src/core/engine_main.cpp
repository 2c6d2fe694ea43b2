/*
 * Ignores both of its arguments and returns 0 at once.
 */
#include "core/engine_main.h"

int engine_main(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    return 0;
}
