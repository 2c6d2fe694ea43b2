// The line reader every text file of definitions and graphics goes through.
//
// Properties: no line is empty or ends in white space, and none holds a line
// end; the lines written back with LF or with CR LF ends read the same.
#include "core/textfile.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> read_lines(const std::string &path)
{
    std::vector<std::string> lines{"left over"};
    read_text_file_lines(lines, path);
    return lines;
}

void write_lines(const std::string &path, const std::vector<std::string> &lines, const std::string &end)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + end;
    fuzz_write_file(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    const std::string path = fuzz_file("lines.txt");
    fuzz_write_file(path, data, size);
    const std::vector<std::string> lines = read_lines(path);
    for (const std::string &line : lines) {
        fuzz_require(!line.empty(), "no line is empty");
        fuzz_require(line.find('\n') == std::string::npos, "no line holds a line end");
        const char last = line.back();
        fuzz_require(last != ' ' && last != '\t' && last != '\r' && last != '\v' && last != '\f',
                     "no line ends in white space");
    }
    for (const char *end : {"\n", "\r\n"}) {
        write_lines(path, lines, end);
        fuzz_require(read_lines(path) == lines, "the lines written back read the same");
    }
    fuzz_require(read_lines(fuzz_file("absent.txt")).empty(), "a missing file has no lines");
}
