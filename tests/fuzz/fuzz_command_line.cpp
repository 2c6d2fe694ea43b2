// The command line from any text.
//
// Properties: options are never empty and hold no dash outside quotes; the
// options joined again with dashes split the same; the region is -1 or a
// plain number; reading is the same every time.
#include "app/command_line.h"
#include "fuzz_support.h"
#include "keepstead/game.h"

namespace {

bool has_unquoted_dash(const std::string &option)
{
    bool quoted = false;
    for (char c : option) {
        if (c == '"')
            quoted = !quoted;
        if (c == '-' && !quoted)
            return true;
    }
    return false;
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    command_linest record;
    parse_command_line(record, text);
    fuzz_require(record.original == text, "the line is kept as given");
    std::string joined;
    for (const std::string &option : record.arg_vector) {
        fuzz_require(!option.empty(), "no option is empty");
        fuzz_require(!has_unquoted_dash(option), "no option holds a dash outside quotes");
        joined += "-" + option;
    }
    fuzz_require(record.gen_id >= -1 && record.gen_id <= 999999999, "the region is -1 or a number of 9 digits");
    fuzz_require(!record.use_param || !record.world_param.empty(), "a parameter set asked for has a title");

    command_linest again;
    parse_command_line(again, joined);
    fuzz_require(again.arg_vector == record.arg_vector, "the options joined again split the same");
    command_linest twice;
    parse_command_line(twice, text);
    fuzz_require(twice.arg_vector == record.arg_vector && twice.gen_id == record.gen_id &&
                     twice.use_seed == record.use_seed && twice.world_seed == record.world_seed &&
                     twice.use_param == record.use_param && twice.world_param == record.world_param,
                 "the line reads the same every time");
}
