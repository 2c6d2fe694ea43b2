// A shared library with one plain entry, for the library loading tests.
extern "C" int dv_probe_answer()
{
    return 42;
}
