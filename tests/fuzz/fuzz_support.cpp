/*
 * Gives each fuzz program its working folder, its property check, its file and line helpers, and
 * the two entry points that drive fuzz_one. LLVMFuzzerInitialize has to run before the first
 * input, because the first call of fuzz_folder makes the folder and moves the process into it.
 * After that LLVMFuzzerTestOneInput hands over one input at a time, and a property that fails ends
 * the process through fuzz_require.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/errorlog.h"

namespace {

void remove_folder()
{
    std::error_code ignored;
    std::filesystem::remove_all(fuzz_folder(), ignored);
}

} // namespace

const std::filesystem::path &fuzz_folder()
{
    static const std::filesystem::path folder = [] {
        // mkdtemp overwrites the six X's in place, so from then on the string holds the real
        // folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "dv_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::filesystem::current_path(pattern);
        std::atexit(remove_folder);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::string fuzz_file(const std::string &name) { return (fuzz_folder() / name).string(); }

void fuzz_require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property does not hold: %s\n", property);
    std::fflush(stderr);
    // abort raises a signal that libFuzzer reports as a crash; it also skips the atexit handlers,
    // so the folder is still there afterwards.
    std::abort();
}

void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    fuzz_require(bool(out), "the scratch file can be written");
}

std::vector<uint8_t> fuzz_read_file(const std::string &path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fuzz_flag_bytes(const flagarrayst &flags)
{
    return std::string(reinterpret_cast<const char *>(flags.bytes), size_t(flags.byte_count));
}

std::vector<std::string> fuzz_lines(const std::string &text)
{
    // A newline at the very end adds no empty line: "a\n" and "a" both give one line, while
    // "a\n\nb" gives three.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string fuzz_join(const std::vector<std::string> &lines, size_t from, size_t to)
{
    std::string text;
    // A range that is empty or starts past the end gives an empty text.
    for (size_t i = from; i < to && i < lines.size(); ++i)
        text += lines[i] + '\n';
    return text;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Called for its effect: relative paths written later land in the new folder.
    fuzz_folder();
    // Error lines go to the folder's log only, never to a window.
    errorlog_set_window_handler([](const std::string &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Counts from 1, so the logs are removed before runs 4096, 8192 and so on. A log not there yet
    // is no error.
    static uint64_t runs = 0;
    // The logs grow by a line per complaint: start them afresh now and then.
    if (++runs % 4096 == 0) {
        std::error_code ignored;
        std::filesystem::remove(fuzz_folder() / ERRORLOG_FILE_NAME, ignored);
        std::filesystem::remove(fuzz_folder() / GAMELOG_FILE_NAME, ignored);
    }
    fuzz_one(data, size);
    return 0;
}

void fuzz_require_line_by_line(const std::string &text,
                               const std::function<std::string(const std::vector<std::string> &)> &read)
{
    const std::vector<std::string> lines = fuzz_lines(text);
    // The added 1 avoids a division by zero on an empty text and lets either part be empty.
    // "a\nb\n" has 4 bytes and 2 lines, so 4 % 3 = 1 splits before the second line.
    const size_t at = text.size() % (lines.size() + 1);
    const std::string whole = read({text});
    // fuzz_join ends the last line with a newline even if the text had none, so this also asks the
    // reader to treat both endings alike.
    fuzz_require(read({fuzz_join(lines, 0, at), fuzz_join(lines, at, lines.size())}) == whole,
                 "the text read in two parts leaves what it leaves read whole");
    fuzz_require(read({text, text}) == whole, "the text read twice leaves what it leaves read once");
}
