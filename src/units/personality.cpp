#include "units/personality.h"

#include "core/random.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"

personalityst::personalityst()
{
    for (int16_t &f : facets) f = 50;
}

personalityst::~personalityst()
{
    clear_owned_pointer_list(value);
    clear_owned_pointer_list(need);
    clear_owned_pointer_list(circumstances);
    clear_owned_pointer_list(habits);
    clear_owned_pointer_list(emotions);
}

// The lists and words in the order of the save layout; the circumstances,
// which only this program keeps, come last.
void personalityst::write_file(compressed_filest &file) const
{
    file.write_int32((int32_t)habits.size());
    for (const personality_habitst *h : habits) {
        file.write_int16(h->habit);
        file.write_int16(h->situation);
    }
    file.write_int32((int32_t)value.size());
    for (const value_entryst *v : value) {
        file.write_int32(v->type);
        file.write_int32(v->strength);
    }
    file.write_int32((int32_t)emotions.size());
    for (const emotion_entryst *e : emotions) {
        for (int32_t v : {e->emotion, e->magnitude, e->strength, e->kind, e->subject, e->subject2,
                          (int32_t)e->flags, e->unnamed, e->year, e->tick})
            file.write_int32(v);
    }
    file.write_int32((int32_t)need.size());
    for (const need_entryst *n : need)
        for (int32_t v : {n->type, n->spec_id, n->level, n->severity}) file.write_int32(v);
    for (int16_t f : facets) file.write_int16(f);
    file.write_int32(stress);
    file.write_int32((int32_t)flags);
    file.write_int32(focus_numerator);
    file.write_int32(focus_denominator);
    file.write_int32(distraction_deadline.year);
    file.write_int32(distraction_deadline.tick);
    file.write_int32((int32_t)circumstances.size());
    for (const personality_circumstancest *c : circumstances) {
        file.write_int32(c->kind);
        file.write_int32(c->subject);
    }
}

bool personalityst::read_file(compressed_filest &file, int32_t version)
{
    (void)version;
    int32_t count = 0;
    if (!file.read_record_count(count, "personality habit")) return false;
    clear_owned_pointer_list(habits);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *h = new personality_habitst();
        habits.push_back(h);
        file.read_int16(h->habit);
        file.read_int16(h->situation);
    }
    if (!file.read_record_count(count, "personality value")) return false;
    clear_owned_pointer_list(value);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *v = new value_entryst();
        value.push_back(v);
        file.read_int32(v->type);
        file.read_int32(v->strength);
    }
    if (!file.read_record_count(count, "personality emotion")) return false;
    clear_owned_pointer_list(emotions);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *e = new emotion_entryst();
        emotions.push_back(e);
        int32_t entry_flags = 0;
        for (int32_t *v : {&e->emotion, &e->magnitude, &e->strength, &e->kind, &e->subject, &e->subject2,
                           &entry_flags, &e->unnamed, &e->year, &e->tick})
            file.read_int32(*v);
        e->flags = (uint32_t)entry_flags;
    }
    if (!file.read_record_count(count, "personality need")) return false;
    clear_owned_pointer_list(need);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *n = new need_entryst();
        need.push_back(n);
        for (int32_t *v : {&n->type, &n->spec_id, &n->level, &n->severity}) file.read_int32(*v);
    }
    for (int16_t &f : facets) file.read_int16(f);
    file.read_int32(stress);
    int32_t saved_flags = 0;
    file.read_int32(saved_flags);
    flags = (uint32_t)saved_flags;
    file.read_int32(focus_numerator);
    file.read_int32(focus_denominator);
    file.read_int32(distraction_deadline.year);
    file.read_int32(distraction_deadline.tick);
    if (!file.read_record_count(count, "personality circumstance")) return false;
    clear_owned_pointer_list(circumstances);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *c = new personality_circumstancest();
        circumstances.push_back(c);
        file.read_int32(c->kind);
        file.read_int32(c->subject);
    }
    return !file.failed();
}

int32_t personalityst::get_facet(int32_t facet) const
{
    return facet >= 0 && facet < PERSONALITY_FACET_COUNT ? facets[facet] : 0;
}

bool personalityst::roll_facet_above(int32_t facet, int32_t threshold) const
{
    const int32_t v = get_facet(facet);
    if (v < threshold) return false;
    const int32_t n = 101 - threshold;
    if (n <= 1) return true;
    return v - threshold >= int32_t(random_below(uint32_t(n)));
}

bool personalityst::roll_facet_below(int32_t facet, int32_t threshold) const
{
    const int32_t v = get_facet(facet);
    if (v > threshold) return false;
    const int32_t n = threshold + 1;
    if (n <= 1) return true;
    return threshold - v >= int32_t(random_below(uint32_t(n)));
}
