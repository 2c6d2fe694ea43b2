/*
 * Sets up, saves, loads and queries a creature's personality. Writing and reading walk the same
 * sequence: counted lists, facets, single numbers, two optional blocks that each follow a presence
 * mark, and last the circumstance arrays, which a flag word announces. A value is known only by
 * its position, so a change to one method needs its match in the other, and a version test if
 * older files are still to load. The facet getter feeds two random rolls that grow likelier the
 * further a facet lies beyond a threshold.
 */
#include "units/personality.h"

#include "core/random.h"

#include <string>

#include "core/compressed_file.h"
#include "core/int32_array_io.h"
#include "core/id_vector.h"

personalityst::personalityst()
{
    // Fifty is the middle of the 0 to 100 range that the facet rolls work with.
    for (int16_t &f : facets) f = 50;
}

personalityst::~personalityst()
{
    clear();
}

std::unique_ptr<facet_change_arrayst> facet_change_array_new()
{
    auto changes = std::make_unique<facet_change_arrayst>();
    changes->fill(0);
    return changes;
}

namespace {

// Versions at which parts of the record appeared.
constexpr int32_t PERSONALITY_FLAG_WORD_VERSION = 2041;
constexpr int32_t PERSONALITY_LONGTERM_STRESS_VERSION = 2049;
constexpr int32_t PERSONALITY_280_CIRCUMSTANCES_VERSION = 2050;
constexpr int32_t PERSONALITY_281_CIRCUMSTANCES_VERSION = 3541;
constexpr int32_t PERSONALITY_FULL_BANK_ENTRY_VERSION = 2056;

// Reads a counted list, each entry new before `fill` reads it.
template <class T, class Fill>
bool read_personality_list(compressed_filest &file, std::vector<T *> &list, const char *what, Fill fill)
{
    // Frees what the list held, so reading into a record already in use replaces its entries
    // instead of adding to them.
    clear_owned_pointer_list(list);
    int32_t count = 0;
    if (!file.read_record_count(count, what)) return false;
    for (int32_t i = 0; i < count; ++i) {
        // The entry joins the list before it is filled, so if `fill` fails the list already holds
        // the pointer and it can be freed with the others.
        list.push_back(new T());
        if (!fill(*list.back())) return false;
    }
    return true;
}

}  // namespace

void personality_bank_entry_write(compressed_filest &file, const personality_bank_entryst &entry)
{
    write_int32_array(file, entry.words, PERSONALITY_BANK_ENTRY_WORDS);
}

bool personality_bank_entry_read(compressed_filest &file, personality_bank_entryst &entry, int32_t version)
{
    // Entries in files before version 2056 are two words shorter; the last two words then keep the
    // values the entry already had.
    const int32_t n = version >= PERSONALITY_FULL_BANK_ENTRY_VERSION ? PERSONALITY_BANK_ENTRY_WORDS
                                                                     : PERSONALITY_BANK_ENTRY_WORDS - 2;
    return read_int32_array(file, entry.words, n);
}

void personalityst::write_file(compressed_filest &file) const
{
    // Each list of records goes out as its count followed by its entries, the layout
    // `read_personality_list` expects.
    file.write_int32((int32_t)mannerism.size());
    for (const personality_mannerismst *m : mannerism) {
        file.write_int16(m->type);
        file.write_int16(m->situation);
    }
    file.write_short_vector(habit);
    file.write_int32((int32_t)value.size());
    for (const value_entryst *v : value) {
        file.write_int32(v->type);
        file.write_int32(v->strength);
    }
    file.write_int32((int32_t)ethic.size());
    for (const personality_ethicst *e : ethic) {
        file.write_int16(e->ethic);
        file.write_int16(e->response);
    }
    file.write_int32((int32_t)emotions.size());
    for (const emotion_entryst *e : emotions) {
        // The braces need a single type, so the unsigned flags are cast here; the reader takes
        // them back through a signed temporary.
        for (int32_t v : {e->emotion, e->magnitude, e->strength, e->kind, e->subject, e->subject2,
                          (int32_t)e->flags, e->unnamed, e->year, e->tick})
            file.write_int32(v);
    }
    file.write_int32((int32_t)goal.size());
    for (const personality_goalst *g : goal) {
        for (int32_t v : {g->id, g->type, g->target}) file.write_int32(v);
        file.write_int_vector(g->ids);
        file.write_uint32(g->flags);
    }
    file.write_int32((int32_t)circumstances.size());
    for (const personality_circumstancest *c : circumstances) {
        file.write_int32(c->kind);
        file.write_int32(c->subject);
        write_int32_array(file, c->kept, 4);
    }
    file.write_int32((int32_t)need.size());
    for (const need_entryst *n : need)
        for (int32_t v : {n->type, n->spec_id, n->level, n->severity}) file.write_int32(v);
    // No count is written for the facets, so the size of the array is part of the file format.
    for (int16_t f : facets) file.write_int16(f);
    for (int32_t v : {ethic_value_default_enid, ethic_value_default_cultural_identity_id, next_goal_id, stress,
                      longterm_stress, mountain, hardness, mountain_credit, time_without_distress,
                      time_without_eustress})
        file.write_int32(v);
    write_int32_array(file, kept_words_a, 3);
    // The mark tells the reader whether the values follow; without it, an absent array could not
    // be told from the fields after it.
    file.write_presence(uwss_pers_change.get());
    if (uwss_pers_change)
        for (int16_t v : *uwss_pers_change) file.write_int16(v);
    file.write_int32(distraction_deadline.year);
    file.write_int32(distraction_deadline.tick);
    file.write_presence(bank.get());
    if (bank) {
        // The grid of banks has a fixed size and goes out without a count; only the list after it
        // is counted.
        for (const auto &row : bank->banks)
            for (const personality_bank_entryst &entry : row) personality_bank_entry_write(file, entry);
        file.write_int32((int32_t)bank->list.size());
        for (const personality_bank_list_entryst &entry : bank->list) {
            personality_bank_entry_write(file, entry.entry);
            write_int32_array(file, entry.more, 6);
        }
    }
    for (int32_t v : {temptation_greed, temptation_lust, temptation_power, temptation_anger}) file.write_int32(v);
    file.write_uint32(circumstance_flags);
    // The flag word goes first because the reader decides from it whether anything follows.
    // Without the valid flag the record ends here.
    if (!(circumstance_flags & PERSONALITY_CIRCUMSTANCES_VALID)) return;
    // The two values of a kind are stored side by side, so a file that knows fewer kinds simply
    // holds fewer pairs before the closing four words.
    for (int32_t i = 0; i < PERSONALITY_CIRCUMSTANCE_KINDS; ++i) {
        file.write_int32(circumstance_values_a[i]);
        file.write_int32(circumstance_values_b[i]);
    }
    write_int32_array(file, circumstance_words, 4);
}

bool personalityst::read_file(compressed_filest &file, int32_t version)
{
    // The focus summary is derived: worked out again on first use.
    flags = 0;
    focus_numerator = focus_denominator = 0;
    // Shock and pain are of the moment: a loaded creature starts without them.
    injury_shock = pain_feeling = pain_feeling_strength = 0;
    // The order of these conditions is the order of the file: they run from left to right and stop
    // at the first failure, leaving the later lists as they were.
    if (!read_personality_list(file, mannerism, "personality mannerism", [&](personality_mannerismst &m) {
            return file.read_int16(m.type) && file.read_int16(m.situation);
        }) ||
        !file.read_short_vector(habit) ||
        !read_personality_list(file, value, "personality value",
                               [&](value_entryst &v) { return file.read_int32(v.type) && file.read_int32(v.strength); }) ||
        !read_personality_list(file, ethic, "personality ethic", [&](personality_ethicst &e) {
            return file.read_int16(e.ethic) && file.read_int16(e.response);
        }) ||
        !read_personality_list(file, emotions, "personality emotion", [&](emotion_entryst &e) {
            int32_t entry_flags = 0;
            for (int32_t *v : {&e.emotion, &e.magnitude, &e.strength, &e.kind, &e.subject, &e.subject2, &entry_flags,
                               &e.unnamed, &e.year, &e.tick})
                if (!file.read_int32(*v)) return false;
            e.flags = (uint32_t)entry_flags;
            return true;
        }) ||
        !read_personality_list(file, goal, "personality goal", [&](personality_goalst &g) {
            return file.read_int32(g.id) && file.read_int32(g.type) && file.read_int32(g.target) &&
                   file.read_int_vector(g.ids) && file.read_int32(g.flags);
        }) ||
        !read_personality_list(file, circumstances, "personality circumstance",
                               [&](personality_circumstancest &c) {
                                   return file.read_int32(c.kind) && file.read_int32(c.subject) &&
                                          read_int32_array(file, c.kept, 4);
                               }) ||
        !read_personality_list(file, need, "personality need", [&](need_entryst &n) {
            return file.read_int32(n.type) && file.read_int32(n.spec_id) && file.read_int32(n.level) &&
                   file.read_int32(n.severity);
        }))
        return false;
    for (int16_t &f : facets)
        if (!file.read_int16(f)) return false;
    if (!file.read_int32(ethic_value_default_enid) || !file.read_int32(ethic_value_default_cultural_identity_id) ||
        !file.read_int32(next_goal_id) || !file.read_int32(stress))
        return false;
    // An older file has no such number at this place, so nothing may be read for it and the field
    // keeps its value.
    if (version >= PERSONALITY_LONGTERM_STRESS_VERSION && !file.read_int32(longterm_stress)) return false;
    for (int32_t *v : {&mountain, &hardness, &mountain_credit, &time_without_distress, &time_without_eustress})
        if (!file.read_int32(*v)) return false;
    if (!read_int32_array(file, kept_words_a, 3)) return false;
    // Dropped before the mark is read, so that a record read a second time doesn't keep an array
    // the file says is absent.
    uwss_pers_change.reset();
    if (file.read_presence()) {
        uwss_pers_change = facet_change_array_new();
        for (int16_t &v : *uwss_pers_change)
            if (!file.read_int16(v)) return false;
    }
    // The presence answer alone can't tell an absent block from a failed read, so the file's state
    // is checked before going on; the same is done after the bank.
    if (file.failed() || !file.read_int32(distraction_deadline.year) || !file.read_int32(distraction_deadline.tick))
        return false;
    bank.reset();
    if (file.read_presence()) {
        bank = std::make_unique<personality_bank_recordst>();
        for (auto &row : bank->banks)
            for (personality_bank_entryst &entry : row)
                if (!personality_bank_entry_read(file, entry, version)) return false;
        int32_t count = 0;
        if (!file.read_record_count(count, "personality bank entry")) return false;
        for (int32_t i = 0; i < count; ++i) {
            bank->list.emplace_back();
            if (!personality_bank_entry_read(file, bank->list.back().entry, version) ||
                !read_int32_array(file, bank->list.back().more, 6))
                return false;
        }
    }
    if (file.failed()) return false;
    for (int32_t *v : {&temptation_greed, &temptation_lust, &temptation_power, &temptation_anger})
        if (!file.read_int32(*v)) return false;
    // The circumstance arrays always end a read marked valid: older files
    // keep them as made.
    if (version < PERSONALITY_FLAG_WORD_VERSION) {
        // Files before version 2041 have no flag word and no arrays, so the record is complete
        // here.
        circumstance_flags |= PERSONALITY_CIRCUMSTANCES_VALID;
        return true;
    }
    if (!file.read_int32(circumstance_flags)) return false;
    // Matches the writer's early end. As the flag is set all the same, the next save of this
    // record will write the arrays out.
    if (!(circumstance_flags & PERSONALITY_CIRCUMSTANCES_VALID)) {
        circumstance_flags |= PERSONALITY_CIRCUMSTANCES_VALID;
        return true;
    }
    // Versions are tested from newest to oldest: 3541 and later hold every kind, 2050 to 3540 hold
    // 280 pairs, and 2041 to 2049 hold 276. Kinds beyond the stored ones keep their values. A
    // wrong number here would make the four words that follow start at the wrong place.
    const int32_t stored = version >= PERSONALITY_281_CIRCUMSTANCES_VERSION   ? PERSONALITY_CIRCUMSTANCE_KINDS
                           : version >= PERSONALITY_280_CIRCUMSTANCES_VERSION ? 280
                                                                              : 276;
    for (int32_t i = 0; i < stored; ++i)
        if (!file.read_int32(circumstance_values_a[i]) || !file.read_int32(circumstance_values_b[i])) return false;
    return read_int32_array(file, circumstance_words, 4);
}

// A need is identified by its type and `spec_id` together, and its severity only goes up: with 5
// stored, a call with 3 leaves 5 and a call with 8 makes it 8. A new need keeps its default level.
// The list owns the entry returned, so the caller must not delete it.
need_entryst *personalityst::raise_need(int32_t type, int32_t spec_id, int32_t severity)
{
    for (need_entryst *n : need)
        if (n->type == type && n->spec_id == spec_id) {
            if (n->severity < severity) n->severity = severity;
            return n;
        }
    auto *n = new need_entryst();
    n->type = type;
    n->spec_id = spec_id;
    n->severity = severity;
    need.push_back(n);
    return n;
}

// An index out of range reads as 0, not as the starting value of 50, which matters to the rolls
// below.
int32_t personalityst::get_facet(int32_t facet) const
{
    return facet >= 0 && facet < PERSONALITY_FACET_COUNT ? facets[facet] : 0;
}

// The chance rises from the threshold up to 100. With threshold 60 the draw is from 0 to 40, so a
// facet of 60 passes 1 time in 41, one of 70 passes 11 times in 41, and one of 100 passes for
// certain.
bool personalityst::roll_facet_above(int32_t facet, int32_t threshold) const
{
    const int32_t v = get_facet(facet);
    if (v < threshold) return false;
    const int32_t n = 101 - threshold;
    // From a threshold of 100 up there is nothing left to draw from; returning here also keeps a
    // zero or negative range from being cast to a huge unsigned one.
    if (n <= 1) return true;
    return v - threshold >= int32_t(random_below(uint32_t(n)));
}

// The mirror of the roll above, with the chance rising towards 0. With threshold 40, a facet of 40
// passes 1 time in 41, one of 30 passes 11 times in 41, and one of 0 for certain. An index out of
// range counts as 0, so it passes for any threshold of 0 or more.
bool personalityst::roll_facet_below(int32_t facet, int32_t threshold) const
{
    const int32_t v = get_facet(facet);
    if (v > threshold) return false;
    const int32_t n = threshold + 1;
    if (n <= 1) return true;
    return threshold - v >= int32_t(random_below(uint32_t(n)));
}
