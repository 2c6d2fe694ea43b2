// Key macro files (prefs/macros/*.mak) from any bytes.
//
// Properties: a file that fails to load stores nothing; one that loads stores
// one macro under its name line, of groups that are never empty and hold only
// keys that have a token; loading it again changes nothing; the macro saved
// under its name and listed by a fresh run comes back under the same name
// with the same groups, and writing it then gives the very file saved.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/paths.h"
#include "fuzz_support.h"
#include "input/enabler_input.h"
#include "input/interface_keys.h"
#include "input/macros.h"

namespace fs = std::filesystem;

namespace {

void set_up_once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A broken file's message box goes to standard error, never to a window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    build_interface_key_tables();
    fs::create_directories(fuzz_folder() / "install");
    fs::create_directories(fuzz_folder() / "pref");
    set_path_roots(fuzz_folder() / "install", fuzz_folder() / "pref");
}

std::string file_text(const fs::path &path)
{
    const std::vector<uint8_t> bytes = fuzz_read_file(path.string());
    return std::string(bytes.begin(), bytes.end());
}

void require_sound_groups(const key_macro &macro)
{
    for (const interface_key_set &group : macro) {
        fuzz_require(!group.empty(), "a loaded macro has no empty group");
        for (int32_t key : group)
            fuzz_require(interface_key_from_token(interface_key_token(key)) == key,
                         "a loaded macro holds only keys that have a token");
    }
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    set_up_once();
    // The reader reports unknown bindings on standard output; here that is noise.
    std::cout.setstate(std::ios::failbit);
    std::error_code ignored;
    const fs::path folder = fuzz_folder() / "pref" / MACRO_FOLDER;
    fs::remove_all(folder, ignored);

    const std::string input = fuzz_file("input.mak");
    fuzz_write_file(input, data, size);
    enabler_inputst first;
    if (!first.load_macro_file(input)) {
        fuzz_require(first.macro_store.empty(), "a file that fails to load stores nothing");
        return;
    }
    fuzz_require(first.macro_store.size() == 1, "a file that loads stores one macro");
    const std::string name = first.macro_store.begin()->first;
    const key_macro macro = first.macro_store.begin()->second;
    require_sound_groups(macro);
    fuzz_require(!first.load_macro_file(input) && first.macro_store.size() == 1 && first.macro_store[name] == macro,
                 "a name already stored is never loaded again");

    first.choose_macro(name);
    first.save_macro(name);

    enabler_inputst fresh;
    const std::vector<std::string> names = fresh.list_macros();
    fuzz_require(names == std::vector<std::string>{name}, "the macro saved is listed under its name");
    fuzz_require(fresh.macro_store[name] == macro, "the macro saved and loaded again has the same groups");

    // The file the save wrote is the only one in the folder.
    fs::path saved;
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        saved = e.path();
    fresh.choose_macro(name);
    const std::string again = fuzz_file("again.mak");
    fuzz_require(fresh.write_macro_file(again, name), "the macro loaded again is written");
    fuzz_require(file_text(again) == file_text(saved), "write, read, write gives the same file");
}
