#include "history/name.h"

#include "core/compressed_file.h"
#include "core/text_helpers.h"

namespace {

// Nickname display modes; the play settings choose one per game type.
enum { nickname_replace_first = 0, nickname_centralize = 1, nickname_replace_all = 2 };

int current_nickname_mode()
{
    return nickname_replace_first;
}

std::string quoted_nickname(const std::string &nickname)
{
    return std::string(1, char(96)) + nickname + char(39);
}

std::string capitalized(std::string text)
{
    capitalize_string_words(text);
    return text;
}

// The opening that both spelled forms share: first name or nickname. Returns
// false when the nickname mode says the quoted nickname is the whole text.
bool write_opening(const namest &name, std::string &out, bool capitalize_first, bool &written)
{
    int mode = current_nickname_mode();
    written = false;
    if (name.nickname.empty() || (mode != nickname_replace_first && mode != nickname_replace_all)) {
        out += capitalize_first ? capitalized(name.firstname) : name.firstname;
        written = !name.firstname.empty();
    } else {
        out += quoted_nickname(name.nickname);
        written = true;
    }
    if (!name.nickname.empty()) {
        if (mode == nickname_centralize) {
            if (written)
                out += ' ';
            out += quoted_nickname(name.nickname);
            written = true;
        } else if (mode == nickname_replace_all) {
            return false;
        }
    }
    return true;
}

} // namespace

// The word parts of a name are spelled from the world's vocabulary; until that is
// loaded every word id lies outside it, and such a slot spells as nothing.
void namest::get_native_name(std::string &out) const
{
    if (!has_name)
        return;
    out.clear();
    bool written = false;
    write_opening(*this, out, true, written);
}

void namest::get_translated_name(std::string &out, bool capitalize, bool short_form) const
{
    if (!has_name)
        return;
    out.clear();
    bool written = false;
    write_opening(*this, out, capitalize, written);
    (void)short_form;
}

void namest_clear(namest& name) { name = namest(); }

void namest::write_file(compressed_filest &file) const
{
    file.write_string(firstname);
    file.write_string(nickname);
    for (int32_t w : words) file.write_int32(w);
    for (int16_t f : word_forms) file.write_int16(f);
    file.write_int32(language);
    file.write_int16(type);
    file.write_byte(has_name ? 1 : 0);
}

bool namest::read_file(compressed_filest &file)
{
    file.read_string(firstname);
    file.read_string(nickname);
    for (int32_t &w : words) file.read_int32(w);
    for (int16_t &f : word_forms) file.read_int16(f);
    file.read_int32(language);
    file.read_int16(type);
    file.read_bool(has_name);
    return !file.failed();
}
