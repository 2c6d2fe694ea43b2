// The stored macros as the key-binding settings list and delete them: one file
// prefs/macros/<name>.mak per macro.
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "input/enabler_input.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *MACRO_FOLDER = "prefs/macros";
constexpr const char *MACRO_EXTENSION = ".mak";

} // namespace

std::vector<std::string> enabler_inputst::list_macros()
{
    std::vector<std::string> names;
    for (const root_pathst &root : path_roots_in_order(relative_pathst(MACRO_FOLDER))) {
        std::error_code ec;
        for (fs::directory_iterator it(root.full_path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code type_ec;
            if (it->path().extension() != MACRO_EXTENSION || !it->is_regular_file(type_ec))
                continue;
            const std::string name = it->path().stem().string();
            bool listed = false;
            for (const std::string &n : names)
                listed = listed || n == name;
            if (!listed)
                names.push_back(name);
        }
    }
    return names;
}

void enabler_inputst::delete_macro(const std::string &name)
{
    macro_store.erase(name);
    const fs::path file = path_preferred(relative_pathst(std::string(MACRO_FOLDER) + "/" + name + MACRO_EXTENSION));
    // The name came from the folder listing; it never leaves the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return;
    std::error_code ec;
    fs::remove(file, ec);
}
