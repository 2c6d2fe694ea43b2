/*
 * Spells a name's slots of word ids as text, and saves and loads the name. Both spellings begin
 * with a shared opening that writes the first name or nickname and may end the text there. Then
 * come the compound words, the group around the article and the "of" part, with one flag carried
 * along to tell whether a space is due. The native form fuses the slots of a part into one word,
 * while the translated form keeps most words apart and adds the English articles. Saving and
 * loading walk the same fields in the same order, so a change to one must be matched in the other.
 */
#include "history/name.h"

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/d_init.h"
#include "defs/name_vocab.h"
#include "history/language.h"
#include "world/world.h"

namespace {

int current_nickname_mode()
{
    // Guards the array index: a game type outside the table gets the replace-first mode.
    if (gametype < 0 || gametype >= D_INIT_GAMETYPE_COUNT) return D_INIT_NICKNAME_REPLACE_FIRST;
    return d_init.nickname[gametype];
}

std::string quoted_nickname(const std::string &nickname)
{
    // Character 96 is the backtick and 39 the apostrophe, so Axe becomes `Axe'.
    return std::string(1, char(96)) + nickname + char(39);
}

// Takes its text by value because the capitalizing works in place, which leaves the caller's
// stored name untouched.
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
    // The first name gives way only when there is a nickname and the mode is one of the two
    // replacing ones; an empty nickname keeps the first name in every mode.
    if (name.nickname.empty() || (mode != D_INIT_NICKNAME_REPLACE_FIRST && mode != D_INIT_NICKNAME_REPLACE_ALL)) {
        out += capitalize_first ? capitalized(name.firstname) : name.firstname;
        written = !name.firstname.empty();
    } else {
        out += quoted_nickname(name.nickname);
        written = true;
    }
    if (!name.nickname.empty()) {
        // Here the first name is already out, so Urist with the nickname Axe opens as Urist `Axe'
        // and the other parts follow.
        if (mode == D_INIT_NICKNAME_CENTRALIZE) {
            if (written)
                out += ' ';
            out += quoted_nickname(name.nickname);
            written = true;
        } else if (mode == D_INIT_NICKNAME_REPLACE_ALL) {
            return false;
        }
    }
    return true;
}

// Only -1 marks an empty slot; word id 0 counts as a word.
bool holds(const namest &name, int32_t slot) { return name.words[slot] != -1; }

// The spelling of a slot's word in the name's language; empty for anything out
// of range.
std::string native_text(const language_tablesst &tables, const namest &name, int32_t slot)
{
    if (name.language < 0 || name.language >= int32_t(tables.translations.size()) ||
        !tables.translations[size_t(name.language)])
        return std::string();
    // The native spelling also passes slots that hold -1, and a null result adds nothing to the
    // fused word.
    const std::string *text = tables.translations[size_t(name.language)]->spelling(name.words[slot]);
    return text ? *text : std::string();
}

// Capitalizes after the slots are joined, so the part is treated as one word. Empty text returns
// before the space is added and leaves the flag as it was.
void native_part(std::string &out, bool &written, std::string text)
{
    if (text.empty())
        return;
    if (written)
        out += ' ';
    capitalize_string_words(text);
    out += text;
    written = true;
}

} // namespace

void namest::get_native_name(std::string &out) const { get_native_name(world.language, out); }

void namest::get_translated_name(std::string &out, bool capitalize, bool short_form) const
{
    get_translated_name(world.language, out, capitalize, short_form);
}

void namest::get_native_name(const language_tablesst &tables, std::string &out) const
{
    if (!has_name)
        return;
    out.clear();
    bool written = false;
    if (!write_opening(*this, out, true, written))
        return;
    if (holds(*this, NAME_WORD_SLOT_FRONT_COMPOUND) || holds(*this, NAME_WORD_SLOT_REAR_COMPOUND))
        native_part(out, written,
                    native_text(tables, *this, NAME_WORD_SLOT_FRONT_COMPOUND) +
                        native_text(tables, *this, NAME_WORD_SLOT_REAR_COMPOUND));
    if (holds(*this, NAME_WORD_SLOT_THE) || holds(*this, NAME_WORD_SLOT_THE_ADJ1) ||
        holds(*this, NAME_WORD_SLOT_THE_ADJ2))
        native_part(out, written,
                    native_text(tables, *this, NAME_WORD_SLOT_THE_ADJ1) +
                        native_text(tables, *this, NAME_WORD_SLOT_THE_ADJ2) +
                        native_text(tables, *this, NAME_WORD_SLOT_THE_COMPOUND) +
                        native_text(tables, *this, NAME_WORD_SLOT_THE));
    if (holds(*this, NAME_WORD_SLOT_OF))
        native_part(out, written, native_text(tables, *this, NAME_WORD_SLOT_OF));
}

void namest::get_translated_name(const language_tablesst &tables, std::string &out, bool capitalize,
                                 bool short_form) const
{
    if (!has_name)
        return;
    out.clear();
    bool written = false;
    if (!write_opening(*this, out, capitalize, written))
        return;
    auto english = [&](int32_t slot) {
        return holds(*this, slot) ? tables.word_form_text(words[slot], word_forms[slot]) : std::string();
    };
    auto cap = [capitalize](std::string text) { return capitalize ? capitalized(std::move(text)) : text; };

    // In the short form a part is skipped once something stands before it, so a first name alone
    // is the whole result.
    if ((holds(*this, NAME_WORD_SLOT_FRONT_COMPOUND) || holds(*this, NAME_WORD_SLOT_REAR_COMPOUND)) &&
        !(short_form && written)) {
        std::string text = english(NAME_WORD_SLOT_FRONT_COMPOUND) + english(NAME_WORD_SLOT_REAR_COMPOUND);
        if (!text.empty()) {
            if (written)
                out += ' ';
            out += cap(text);
            written = true;
        }
    }
    if ((holds(*this, NAME_WORD_SLOT_THE) || holds(*this, NAME_WORD_SLOT_THE_ADJ1) ||
         holds(*this, NAME_WORD_SLOT_THE_ADJ2)) &&
        !(short_form && written)) {
        bool article = false;
        for (int32_t slot : {NAME_WORD_SLOT_THE_ADJ1, NAME_WORD_SLOT_THE_ADJ2, NAME_WORD_SLOT_THE_COMPOUND,
                             NAME_WORD_SLOT_THE}) {
            std::string text = english(slot);
            if (text.empty())
                continue;
            if (written)
                out += ' ';
            if (!article) {
                // The article comes once, before the first word that has text. It is capitalized
                // only at the very start: "The Silver Hall", but "Urist the Silver Hall".
                out += out.empty() && capitalize ? "The " : "the ";
                article = true;
            }
            out += cap(text);
            if (slot == NAME_WORD_SLOT_THE_COMPOUND) {
                out += '-';
                // Clearing the flag keeps the next word tight against the hyphen, as in "the
                // Fire-Hall".
                written = false;
            } else {
                written = true;
            }
        }
    }
    if (holds(*this, NAME_WORD_SLOT_OF) && !(short_form && written)) {
        std::string text = english(NAME_WORD_SLOT_OF);
        if (!text.empty()) {
            if (written)
                out += ' ';
            out += out.empty() ? "Of " : "of ";
            out += cap(text);
        }
    }
}

// Assigning a fresh value takes the defaults from the struct itself, so a field added there is
// reset here too.
void namest_clear(namest& name) { name = namest(); }

void namest_copy(namest &destination, const namest &source)
{
    if (&destination != &source)
        destination = source;
}

void namest::write_file(compressed_filest &file) const
{
    file.write_byte(has_name ? 1 : 0);
    if (!has_name)
        return;
    file.write_string(firstname);
    file.write_string(nickname);
    for (int32_t w : words) file.write_int32(w);
    for (int16_t f : word_forms) file.write_int16(f);
    file.write_int32(language);
    file.write_int16(type);
}

bool namest::read_file(compressed_filest &file)
{
    file.read_bool(has_name);
    if (!has_name)
        return !file.failed();
    file.read_string(firstname);
    file.read_string(nickname);
    for (int32_t &w : words) file.read_int32(w);
    for (int16_t &f : word_forms) file.read_int16(f);
    file.read_int32(language);
    file.read_int16(type);
    // Failure is tested once, after the last field, so a false result can leave the name partly
    // overwritten.
    return !file.failed();
}
