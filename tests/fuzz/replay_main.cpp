// Runs a fuzz target over saved inputs, without libFuzzer: the seed corpus and
// the regression inputs of faults found before, so that none comes back. Each
// argument is a file, a folder (every file in it, in name order) or
// @list (a file naming one path a line).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

namespace {

bool add_inputs(const std::string &arg, std::vector<fs::path> &inputs)
{
    if (!arg.empty() && arg[0] == '@') {
        std::ifstream list(arg.substr(1));
        if (!list)
            return false;
        for (std::string line; std::getline(list, line);)
            if (!line.empty() && !add_inputs(line, inputs))
                return false;
        return true;
    }
    const fs::path path = fs::absolute(arg);
    if (fs::is_directory(path)) {
        std::vector<fs::path> found;
        for (const fs::directory_entry &e : fs::recursive_directory_iterator(path))
            if (e.is_regular_file())
                found.push_back(e.path());
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
        return true;
    }
    if (!fs::is_regular_file(path))
        return false;
    inputs.push_back(path);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (!add_inputs(argv[i], inputs)) {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    // The paths are absolute: the target may change the working folder.
    LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path &input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s\n", input.string().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
