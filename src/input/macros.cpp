// Key macros: recording delivered batches, scheduling them again as pending
// deliveries, and the macro files under prefs/macros.
#include "input/macros.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "core/errorlog.h"
#include "core/paths.h"
#include "input/enabler_input.h"
#include "input/interface_keys.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *END_OF_MACRO = "End of macro";
constexpr const char *END_OF_GROUP = "\tEnd of group";
constexpr const char *UNKNOWN_BINDING = "Binding name unknown while loading macro: ";

// One line without its line end (the CRs before the LF are dropped too, so a
// file edited on another system, or converted twice, still reads; a name
// therefore never ends in a CR, which its file could not keep). False at the
// end of the file and for a line over the limit, which is never read further
// than one byte past it.
bool read_macro_line(std::istream &in, std::string &line)
{
    line.clear();
    bool any = false;
    for (std::istream::int_type c = in.get(); c != std::istream::traits_type::eof(); c = in.get()) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() > MACRO_LINE_LIMIT)
            return false;
        line.push_back(static_cast<char>(c));
    }
    if (!any)
        return false;
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() <= MACRO_LINE_LIMIT;
}

void report_unknown_binding(const std::string &rest)
{
    std::cout << UNKNOWN_BINDING << rest << '\n';
}

// Adds the key of `token` to the group; an unknown token is reported with `rest`.
bool add_token(interface_key_set &group, const std::string &token, const std::string &rest)
{
    const std::optional<int32_t> key = interface_key_from_token(token);
    if (!key) {
        report_unknown_binding(rest);
        return false;
    }
    group.insert(*key);
    return true;
}

void close_group(key_macro &macro, interface_key_set &group)
{
    if (!group.empty())
        macro.push_back(std::move(group));
    group.clear();
}

// The compact form after its first tab: a token alone, or a count, white space
// and a token; each makes groups of its own.
void read_compact_line(key_macro &macro, interface_key_set &group, const std::string &rest)
{
    if (rest.find('\t') == std::string::npos) {
        if (add_token(group, rest, rest))
            close_group(macro, group);
        return;
    }
    std::istringstream fields(rest);
    int32_t count = 0;
    if (!(fields >> count)) {
        std::cout << "Quantity not numeric or Unexpected tab(s) while loading macro: " << rest << '\n';
        return;
    }
    std::string token;
    fields >> token;
    if (token.empty()) {
        std::cout << "Binding missing while loading macro: " << rest << '\n';
        return;
    }
    if (count <= 0)
        return;
    if (count > MACRO_MAX_GROUPS - static_cast<int32_t>(macro.size())) {
        std::cout << "Quantity too large while loading macro: " << rest << '\n';
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (add_token(group, token, rest))
            close_group(macro, group);
    }
}

// Files already reported in this run: a damaged file is named once, not again
// every time the macro list is read (each opening of the Macros page).
std::set<std::string> reported_macro_files;

void report_bad_macro_file(const std::string &path, const std::string &problem)
{
    if (!reported_macro_files.insert(path).second)
        return;
    const std::string text = "The macro file " + path + " " + problem + "; it is skipped.";
    errorlog_write_string(text);
    show_message_box("", text);
}

constexpr const char *MACRO_FORMAT_ERROR =
    "is not in the macro format (it ends before its \"End of macro\" line or has a line over 99 characters)";

// The stem of the n-th file a name may take: the sanitized name, then
// "<sanitized>_2", "<sanitized>_3" ... for other names that sanitize alike.
std::string candidate_stem(const std::string &sanitized, int32_t n)
{
    return n <= 1 ? sanitized : sanitized + "_" + std::to_string(n);
}

// The name line of a macro file, or empty when it cannot be read.
std::string name_line_of(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string name;
    if (!in || !read_macro_line(in, name))
        return {};
    return name;
}

bool is_candidate_stem(const std::string &stem, const std::string &sanitized)
{
    if (stem == sanitized)
        return true;
    if (stem.size() <= sanitized.size() + 1 || stem.compare(0, sanitized.size(), sanitized) != 0 ||
        stem[sanitized.size()] != '_')
        return false;
    return std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(sanitized.size()) + 1, stem.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Different names can sanitize to one file name ("a/b" and "a:b"); the second
// takes the next free numbered file instead of overwriting the first.
constexpr int32_t MAX_NAME_CANDIDATES = 1000;

} // namespace

std::string sanitize_macro_file_name(std::string_view name)
{
    if (name.empty())
        return "_";
    std::string out(name);
    for (char &c : out) {
        const bool reserved = c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' ||
                              c == '\\' || c == '|';
        if (reserved || static_cast<signed char>(c) <= 31)
            c = '_';
    }
    return out;
}

void enabler_inputst::record_macro_batch(const interface_key_set &keys, bool any_from_macro)
{
    if (any_from_macro)
        return;
    interface_key_set group = keys;
    for (int32_t k : {interface_key::RECORD_MACRO, interface_key::PLAY_MACRO, interface_key::SAVE_MACRO,
                      interface_key::LOAD_MACRO})
        group.erase(k);
    if (!group.empty())
        active_macro.push_back(std::move(group));
}

void enabler_inputst::toggle_macro_recording()
{
    if (macro_recording) {
        macro_recording = false;
    } else {
        active_macro.clear();
        macro_recording = true;
    }
}

void enabler_inputst::play_active_macro(int32_t repetitions, uint64_t now, int32_t step_ms)
{
    const uint64_t step = static_cast<uint64_t>(std::max(step_ms, 1));
    for (int32_t r = 0; r < repetitions; ++r) {
        // Pending deliveries are ordered by due time first, so the last one is
        // the latest: each repetition follows everything already scheduled.
        uint64_t start = now;
        if (!pending_key_events.empty())
            start = std::max(start, pending_key_events.rbegin()->due);
        for (const interface_key_set &group : active_macro) {
            ++input_serial;
            const uint64_t group_due = start;
            for (int32_t key : group) {
                pending_key_eventst event;
                event.repeat_state = KEY_EVENT_ONCE;
                event.key = key;
                event.serial = input_serial;
                event.due = group_due;
                event.frame_stamp = frames_completed();
                event.from_macro = true;
                pending_key_events.insert(event);
                start += step;
            }
        }
        macro_play_end_time = std::max(macro_play_end_time, start);
    }
}

bool enabler_inputst::load_macro_file(const std::string &path)
{
    std::ifstream in{fs::path(path), std::ios::binary};
    std::string name;
    if (!in) {
        report_bad_macro_file(path, "could not be read");
        return false;
    }
    if (!read_macro_line(in, name)) {
        report_bad_macro_file(path, MACRO_FORMAT_ERROR);
        return false;
    }
    if (macro_store.count(name))
        return false;

    key_macro macro;
    interface_key_set group;
    std::string line;
    for (;;) {
        if (!read_macro_line(in, line)) {
            report_bad_macro_file(path, MACRO_FORMAT_ERROR);
            return false;
        }
        if (line == END_OF_MACRO) {
            // A file whose last line lacks its line end is still whole.
            close_group(macro, group);
            macro_store.emplace(name, std::move(macro));
            return true;
        }
        if (line == END_OF_GROUP) {
            close_group(macro, group);
        } else if (line.empty()) {
            // A blank line (an editor's leftover) carries nothing.
        } else if (line.size() >= 2 && line[0] == '\t' && line[1] == '\t') {
            const std::string token = line.substr(2);
            add_token(group, token, token);
        } else {
            read_compact_line(macro, group, line.substr(1));
        }
    }
}

bool enabler_inputst::write_macro_file(const std::string &path, const std::string &name) const
{
    std::ofstream out{fs::path(path), std::ios::binary | std::ios::trunc};
    if (!out)
        return false;
    out << name << '\n';
    for (const interface_key_set &group : active_macro) {
        for (int32_t key : group)
            out << "\t\t" << interface_key_token(key) << '\n';
        out << END_OF_GROUP << '\n';
    }
    out << END_OF_MACRO << '\n';
    out.close();
    return !out.fail();
}

std::vector<std::string> enabler_inputst::list_macros()
{
    for (const root_pathst &root : path_roots_in_order(relative_pathst(MACRO_FOLDER))) {
        std::error_code ec;
        if (!fs::is_directory(root.full_path, ec))
            continue;
        // Sorted, so that which of two files with one name line wins does not
        // depend on the order the file system lists them in.
        std::vector<fs::path> files;
        fs::recursive_directory_iterator it(root.full_path, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code type_ec;
            if (it->path().extension() == MACRO_EXTENSION && it->is_regular_file(type_ec))
                files.push_back(it->path());
        }
        if (ec)
            errorlog_write_string("Could not read the macro folder " + root.full_path.string() + ": " +
                                  ec.message());
        std::sort(files.begin(), files.end());
        for (const fs::path &file : files)
            load_macro_file(file.string());
    }
    std::vector<std::string> names;
    names.reserve(macro_store.size());
    for (const auto &[name, macro] : macro_store)
        names.push_back(name);
    return names;
}

void enabler_inputst::save_macro(const std::string &name)
{
    macro_store[name] = active_macro;

    const fs::path folder = path_preferred(relative_pathst(MACRO_FOLDER));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        errorlog_write_string("Could not create the macro folder " + folder.string() + ": " + ec.message());
        return;
    }
    const std::string sanitized = sanitize_macro_file_name(name);
    fs::path target;
    for (int32_t n = 1; n <= MAX_NAME_CANDIDATES; ++n) {
        fs::path candidate = folder / (candidate_stem(sanitized, n) + MACRO_EXTENSION);
        if (!fs::exists(candidate, ec) || name_line_of(candidate) == name) {
            target = std::move(candidate);
            break;
        }
    }
    if (target.empty()) {
        errorlog_write_string("No free file name for the macro " + name + " in " + folder.string());
        return;
    }
    // Written beside the target and moved over it, so a failed write leaves an
    // earlier save of the macro in place.
    fs::path partial = target;
    partial += ".partial";
    if (write_macro_file(partial.string(), name)) {
        fs::rename(partial, target, ec);
        if (!ec)
            return;
    }
    fs::remove(partial, ec);
    errorlog_write_string("Could not write the macro file " + target.string());
}

void enabler_inputst::delete_macro(const std::string &name)
{
    macro_store.erase(name);
    const fs::path folder = path_preferred(relative_pathst(MACRO_FOLDER));
    const std::string sanitized = sanitize_macro_file_name(name);
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path &file = it->path();
        if (file.extension() == MACRO_EXTENSION && is_candidate_stem(file.stem().string(), sanitized) &&
            name_line_of(file) == name)
            doomed.push_back(file);
    }
    for (const fs::path &file : doomed)
        fs::remove(file, ec);
}

void enabler_inputst::choose_macro(const std::string &name)
{
    auto it = macro_store.find(name);
    if (it != macro_store.end())
        active_macro = it->second;
}
