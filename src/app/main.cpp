// The process entry: Linux already hands us UTF-8 arguments, so the platform
// entry only forwards them to the program's main routine, once the heap is the
// one the simulation is tuned for (a restart of the process, done first so
// that nothing has been opened or drawn yet).
#include "app/engine_main.h"
#include "platform/huge_page_heap.h"

int main(int argc, char **argv)
{
    use_huge_page_heap(argv);
    return engine_main(argc, argv);
}
