// The key bindings file (interface.txt) from any text.
//
// Properties: the bindings read, written, read into fresh tables and written
// again give the same file, and the second read finds the same bindings and
// repeat modes as the first.
#include <algorithm>
#include <iostream>
#include <sstream>

#include "fuzz_support.h"
#include "input/enabler_input.h"
#include "input/interface_keys.h"

namespace {

// The bindings in key order; one input bound to several keys is kept in the
// order read, which a file written by key need not repeat.
std::string describe(const enabler_inputst &tables)
{
    std::vector<std::string> pairs;
    for (const auto &[input, key] : tables.key_bindings) {
        std::ostringstream one;
        // A key's repeat mode is written with its bindings.
        one << key << '=' << tables.get_repeat_mode(key) << ':' << input.kind << ',' << int(input.modifiers) << ','
            << input.value;
        pairs.push_back(one.str());
    }
    std::sort(pairs.begin(), pairs.end());
    std::string out;
    for (const std::string &p : pairs)
        out += p + ' ';
    return out;
}

std::string written(enabler_inputst &tables)
{
    std::ostringstream out;
    fuzz_require(tables.write_bindings(out), "the bindings are written");
    return out.str();
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    static const bool tables_built = (build_interface_key_tables(), true);
    (void)tables_built;
    // The reader reports what it skips on standard output; here that is noise.
    std::cout.setstate(std::ios::failbit);

    enabler_inputst first;
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    first.read_bindings(in);
    const std::string file = written(first);

    enabler_inputst second;
    std::istringstream again(file);
    second.read_bindings(again);
    fuzz_require(written(second) == file, "write, read, write gives the same file");
    fuzz_require(describe(second) == describe(first), "the file written holds every binding read");
}
