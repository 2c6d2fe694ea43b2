// The sound definition files of a content folder: music_file_*.txt and
// sound_file_*.txt anywhere below its `sound` folder, each declaring custom
// songs (with title, author and looping) or custom sounds by token, which
// the player registers and starts loading.
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "audio/musicsound.h"
#include "core/errorlog.h"
#include "core/textfile.h"

namespace fs = std::filesystem;

namespace {

struct sound_file_entryst {
    std::string token;
    relative_pathst file;
    std::string author, title;
    bool loops = false;
};

// Each '[' of the line starts a tag whose name runs to the next ':' or ']'
// (or the line's end) and whose argument, when a ':' follows the name, runs
// to the next ':' or ']'; further fields and text outside tags are ignored.
template <class Tag>
void for_each_tag(const std::string &line, Tag tag)
{
    for (size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
        const size_t name_end = line.find_first_of(":]", open + 1);
        const std::string name = line.substr(open + 1, name_end == std::string::npos ? std::string::npos
                                                                                      : name_end - open - 1);
        std::string argument;
        if (name_end != std::string::npos && line[name_end] == ':') {
            const size_t end = line.find_first_of(":]", name_end + 1);
            argument = line.substr(name_end + 1, end == std::string::npos ? std::string::npos : end - name_end - 1);
        }
        tag(name, argument);
    }
}

std::vector<sound_file_entryst> parse_entries(const std::vector<std::string> &lines, bool music,
                                              const fs::path &sound_folder)
{
    std::vector<sound_file_entryst> entries;
    // The first line names the file itself.
    for (size_t i = 1; i < lines.size(); ++i) {
        for_each_tag(lines[i], [&](const std::string &name, const std::string &argument) {
            if (name == (music ? "MUSIC_FILE" : "SOUND_FILE")) {
                if (!argument.empty()) {
                    entries.emplace_back();
                    entries.back().token = argument;
                }
                return;
            }
            if (entries.empty()) return;
            sound_file_entryst &entry = entries.back();
            if (name == "FILE") {
                if (!argument.empty()) entry.file = relative_pathst(sound_folder / argument);
            } else if (music && name == "LOOPS") {
                entry.loops = true;
            } else if (music && name == "AUTHOR") {
                if (!argument.empty()) entry.author = argument;
            } else if (music && name == "TITLE") {
                if (!argument.empty()) entry.title = argument;
            }
        });
    }
    return entries;
}

}  // namespace

void musicsoundst::read_sound_definitions(const fs::path &content_folder)
{
    const fs::path root = path_resolve(relative_pathst(content_folder));
    std::error_code code;
    if (!fs::exists(root / "sound", code)) {
        if (code && code != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("sound folder test", root / "sound", code);
        return;
    }
    // The walk's own order differs between machines; sorted, every load
    // registers the entries, and so spends the slots, alike.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator walk(root / "sound", code), end; !code && walk != end; walk.increment(code)) {
        const fs::path &path = walk->path();
        if (path.extension().string() != ".txt") continue;
        const std::string name = path.filename().string();
        if (name.rfind("music_file_", 0) == 0 || name.rfind("sound_file_", 0) == 0) files.push_back(path);
    }
    if (code) throw fs::filesystem_error("sound folder walk", root / "sound", code);
    std::sort(files.begin(), files.end());

    const fs::path sound_folder = content_folder / "sound";
    for (const fs::path &path : files) {
        const bool music = path.filename().string().rfind("music_file_", 0) == 0;
        std::vector<std::string> lines;
        read_text_file_lines(lines, path);
        errorlog_set_context("*** Error(s) found in the file \"" + path.string() + "\"");
        const std::vector<sound_file_entryst> entries = parse_entries(lines, music, sound_folder);
        errorlog_clear_context();
        for (const sound_file_entryst &entry : entries) {
            if (music) set_custom_song(entry.token, entry.file, entry.title, entry.author, entry.loops);
            else set_custom_sound(entry.token, entry.file);
        }
    }
}
