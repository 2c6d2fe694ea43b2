// The bindings file: reading prefs/interface.txt and data/init/interface.txt into
// the binding table, and writing the table back.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/preference_file.h"
#include "core/setting_checks.h"
#include "core/text_helpers.h"
#include "input/enabler_input.h"
#include "input/keyboard_keys.h"
#include "platform/message_box.h"

namespace {

// A key without a name in the keyboard table is written as its display form
// "SDL+<keycode>", which the reader accepts back, so such a binding survives a
// save and a reload.
constexpr std::string_view unnamed_key_prefix = "SDL+";

// Matches a tag pattern in which '*' captures a run of the line: the run always
// takes its first character (so ':' and ']' can be captured) and extends up to,
// not including, the next ':' or ']' or the end of the line. Text after the
// pattern is ignored. captures[0] is the whole line.
bool match_tag_pattern(std::string_view pattern, std::string_view line, std::vector<std::string_view> &captures)
{
    captures.clear();
    captures.push_back(line);
    std::size_t at = 0;
    for (char p : pattern) {
        if (at >= line.size())
            return false;
        if (p == '*') {
            std::size_t start = at++;
            while (at < line.size() && line[at] != ':' && line[at] != ']')
                ++at;
            captures.push_back(line.substr(start, at - start));
        } else {
            if (line[at] != p)
                return false;
            ++at;
        }
    }
    return true;
}

// Whether a number field starts with digits (after blanks and a sign), so that
// a field without any is told apart from one that reads 0.
bool has_leading_digits(std::string_view text)
{
    std::size_t at = text.find_first_not_of(" \t");
    if (at != std::string_view::npos && (text[at] == '+' || text[at] == '-'))
        ++at;
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

uint8_t parse_byte(std::string_view text)
{
    return uint8_t(uint32_t(string_to_int(std::string(text))) & 0xFF);
}

std::optional<int32_t> keycode_from_written_name(std::string_view name)
{
    if (auto code = keycode_from_key_name(name))
        return code;
    if (name.substr(0, unnamed_key_prefix.size()) != unnamed_key_prefix)
        return std::nullopt;
    std::string_view number = name.substr(unnamed_key_prefix.size());
    if (number.empty() || number.size() > 11)
        return std::nullopt;
    std::size_t digits_from = number[0] == '-' ? 1 : 0;
    if (digits_from == number.size())
        return std::nullopt;
    for (std::size_t i = digits_from; i < number.size(); ++i) {
        if (number[i] < '0' || number[i] > '9')
            return std::nullopt;
    }
    int64_t value = 0;
    for (std::size_t i = digits_from; i < number.size(); ++i)
        value = value * 10 + (number[i] - '0');
    if (digits_from)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

// The first character of the text as a code point; 0 for anything that is not
// a well-formed UTF-8 start.
int32_t decode_first_utf8(std::string_view text)
{
    if (text.empty())
        return 0;
    auto byte = [&](std::size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(0);
    if (lead < 0x80)
        return lead;
    int extra;
    int32_t code;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < std::size_t(extra) + 1)
        return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return code;
}

const char *repeat_token(int32_t mode)
{
    switch (mode) {
    case REPEAT_SLOW:
        return "REPEAT_SLOW";
    case REPEAT_FAST:
        return "REPEAT_FAST";
    default:
        return "REPEAT_NOT";
    }
}

} // namespace

// One binding line of a BIND block. False when the line is none of the binding
// forms, which ends the block.
static bool read_binding_line(enabler_inputst &input, std::string_view line, int32_t key, int32_t version)
{
    std::vector<std::string_view> caps;
    if (match_tag_pattern("[SYM:*:*]", line, caps)) {
        if (auto keycode = keycode_from_written_name(caps[2]))
            input.add_binding({INPUT_KIND_KEY, parse_byte(caps[1]), *keycode}, key);
        else
            std::cout << "Unknown SDLKey: " << caps[2] << '\n';
        return true;
    }
    if (match_tag_pattern("[KEY:*]", line, caps)) {
        int32_t code = decode_first_utf8(caps[1]);
        uint8_t modifiers = 0;
        if (is_shift_letter(code)) {
            modifiers = MODIFIER_SHIFT;
            code += 32;
        }
        if (auto keycode = keycode_from_char(code))
            input.add_binding({INPUT_KIND_KEY, modifiers, *keycode}, key);
        else
            std::cout << "Broken unicode: " << line << '\n';
        return true;
    }
    if (match_tag_pattern("[BUTTON:*:*]", line, caps)) {
        uint8_t button = parse_byte(caps[2]);
        if (button == 0) {
            std::cout << "Broken button (should be [BUTTON:#:#]): " << line << '\n';
            return true;
        }
        input_matchst match{INPUT_KIND_BUTTON, parse_byte(caps[1]), button};
        // Files from before the wheel had a tag of its own bound it as buttons 4 and 5.
        if (version < 1 && (button == 4 || button == 5)) {
            match.kind = INPUT_KIND_WHEEL;
            match.value = button == 4 ? 1 : -1;
        }
        input.add_binding(match, key);
        return true;
    }
    if (match_tag_pattern("[MOUSEWHEEL:*:*]", line, caps)) {
        if (caps[2] == "UP" || caps[2] == "DOWN")
            input.add_binding({INPUT_KIND_WHEEL, parse_byte(caps[1]), caps[2] == "UP" ? 1 : -1}, key);
        else
            std::cout << "Broken mousewheel (should be [MOUSEWHEEL:#:UP|DOWN]: " << line << '\n';
        return true;
    }
    return false;
}

void enabler_inputst::read_bindings(std::istream &in)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);

    int32_t version = 0;
    std::vector<std::string_view> caps;
    std::size_t i = 0;
    while (i < lines.size()) {
        std::string_view current = lines[i++];
        if (match_tag_pattern("[VERSION:*]", current, caps)) {
            // A version without digits is ignored rather than read as 0.
            if (has_leading_digits(caps[1]))
                version = string_to_int(std::string(caps[1]));
            continue;
        }
        if (!match_tag_pattern("[BIND:*:*]", current, caps))
            continue;
        std::optional<int32_t> key = interface_key_from_token(caps[1]);
        if (!key) {
            std::cout << "Unknown binding: " << caps[1] << '\n';
            continue;
        }
        // The file read first wins: a key bound already skips this block, whose
        // binding lines the outer walk then passes over.
        bool already_bound = std::any_of(key_bindings.begin(), key_bindings.end(),
                                         [&](const auto &pair) { return pair.second == *key; });
        if (already_bound)
            continue;
        int32_t mode = REPEAT_NOT;
        if (caps[2] == "REPEAT_FAST")
            mode = REPEAT_FAST;
        else if (caps[2] == "REPEAT_SLOW")
            mode = REPEAT_SLOW;
        else if (caps[2] != "REPEAT_NOT")
            std::cout << "Broken repeat request: " << caps[2] << '\n';
        repeat_mode_entry(*key) = mode;
        while (i < lines.size() && read_binding_line(*this, lines[i], *key, version))
            ++i;
    }
}

bool enabler_inputst::load_bindings(std::string_view relative_path, bool install_first)
{
    std::cout << "Loading bindings from " << relative_path << '\n';
    // Read through the settings-file checks, so that an empty, unreadable or
    // damaged file is named in the error log; the blocks are then read whole.
    std::string text;
    const bool found = read_settings_file(
        relative_pathst(std::filesystem::path(relative_path), install_first), [&text](const std::string &line) {
            text += line;
            text += '\n';
            std::vector<std::string_view> caps;
            return match_tag_pattern("[BIND:*:*]", line, caps) && interface_key_from_token(caps[1]).has_value();
        });
    if (!found)
        return false;
    std::istringstream in(text);
    read_bindings(in);
    return true;
}

void enabler_inputst::read_shipped_bindings()
{
    std::istringstream in(SHIPPED_BINDINGS_TEXT);
    read_bindings(in);
}

bool enabler_inputst::fall_back_to_shipped_bindings()
{
    if (!key_bindings.empty())
        return false;
    errorlog_write_string("No key binding could be read from the bindings files; the shipped default bindings "
                          "are used.");
    read_shipped_bindings();
    return true;
}

bool enabler_inputst::write_bindings(std::ostream &out)
{
    std::vector<std::pair<input_matchst, int32_t>> entries(key_bindings.begin(), key_bindings.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });

    out << "\n[VERSION:1]\n";
    bool first = true;
    int32_t previous_key = 0;
    for (const auto &[input, key] : entries) {
        if (!out.good())
            return false;
        if (first || key != previous_key) {
            out << "[BIND:" << interface_key_token(key) << ':' << repeat_token(get_repeat_mode(key)) << "]\n";
            first = false;
            previous_key = key;
        }
        switch (input.kind) {
        case INPUT_KIND_KEY: {
            const std::string *name = key_name_of_keycode(input.value);
            out << "[SYM:" << int(input.modifiers) << ':';
            if (name)
                out << *name;
            else
                out << unnamed_key_prefix << input.value;
            out << "]\n";
            break;
        }
        case INPUT_KIND_BUTTON:
            out << "[BUTTON:" << int(input.modifiers) << ':' << (uint32_t(input.value) & 0xFF) << "]\n";
            break;
        case INPUT_KIND_WHEEL:
            out << "[MOUSEWHEEL:" << int(input.modifiers) << (input.value > 0 ? ":UP]\n" : ":DOWN]\n");
            break;
        default:
            break;
        }
    }
    out.flush();
    return out.good();
}

bool enabler_inputst::save_bindings(std::string_view relative_path)
{
    std::cout << "Saving bindings to " << relative_path << '\n';
    std::ostringstream text;
    if (!write_bindings(text))
        return false;
    // A root that cannot take the file switches portable mode and the file is
    // written there instead, like the other preference files.
    const preference_write_resultst result =
        write_preference_file_text(relative_pathst{std::filesystem::path(std::string(relative_path))}, text.str());
    if (!result.message.empty()) {
        errorlog_write_string(result.message);
        show_message_box("", result.message);
    }
    return result.written;
}
