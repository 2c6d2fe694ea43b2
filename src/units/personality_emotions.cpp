// The emotions a personality remembers: finding or making the memory of a
// circumstance, and the reaction that chooses the emotion, bends its strength
// by the creature's facets and steps a weak one down to a milder one.

#include <algorithm>
#include <cstdlib>

#include "defs/personality_vocab.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/calendar.h"

namespace {


// A memory with any of these bits set is passed over by add_thought, which searches the
// unprotected ones.
constexpr uint32_t EMOTION_FLAGS_PROTECTED = 0x70;  // bits 4-6
constexpr uint32_t EMOTION_FLAG_SCALED_TO_ZERO = 0x8;

// The facet that bends an emotion's strength; `inverse` ones shrink as it grows.
struct facet_scalingst {
    // An emotion number stands in one row at most, so the order of the rows does not matter. One
    // facet may have two rows, as FACET_HOPEFUL does, to strengthen some emotions and weaken
    // others.
    int32_t facet;
    bool inverse;
    std::initializer_list<int32_t> emotions;
};
const facet_scalingst FACET_SCALING[] = {
    {FACET_LOVE_PROPENSITY, false, {1, 2, 66, 107}},
    {FACET_HATE_PROPENSITY, false, {30, 41, 43, 45, 84, 104, 132, 158}},
    {FACET_CHEER_PROPENSITY, false, {25, 31, 36, 51, 55, 59, 71, 73, 83, 100, 101, 102, 103, 123, 126, 136}},
    {FACET_DEPRESSION_PROPENSITY, false, {12, 22, 34, 35, 39, 40, 54, 74, 75, 78, 81, 111, 127, 135, 157}},
    {FACET_ANGER_PROPENSITY, false, {4, 11, 24, 65, 69, 80, 97, 117, 125, 162}},
    {FACET_ANXIETY_PROPENSITY, false, {3, 16, 44, 46, 60, 114, 118, 141, 143, 156, 161}},
    {FACET_LUST_PROPENSITY, false, {19, 109, 120}},
    {FACET_HUMOR, false, {10}},
    {FACET_EXCITEMENT_SEEKING, false, {26, 61, 62, 153}},
    {FACET_ALTRUISM, false, {27, 53, 76, 130, 131, 149, 150}},
    {FACET_ACTIVITY_LEVEL, false, {49, 57, 167}},
    {FACET_BASHFUL, false, {52, 82, 90, 112, 142}},
    {FACET_HOPEFUL, false, {63, 86, 116}},
    {FACET_HOPEFUL, true, {47, 87, 121}},
    {FACET_PRIDE, false, {95, 124, 134, 140}},
    {FACET_CURIOUS, false, {96}},
    {FACET_GREGARIOUSNESS, false, {98, 105}},
    {FACET_VANITY, false, {138}},
    {FACET_DUTIFULNESS, false, {163}},
    {FACET_BRAVERY, true, {6, 68, 88}},
    {FACET_TRUST, true, {148}},
};

// Null means that no facet bends this emotion, as with EMOTION_AGONY; the caller then uses the
// strength unscaled.
const facet_scalingst *scaling_of(int32_t emotion)
{
    for (const facet_scalingst &row : FACET_SCALING)
        for (int32_t e : row.emotions)
            if (e == emotion) return &row;
    return nullptr;
}

// Seven bands of the facet, from nothing at 9 or less to full strength above 90, mirrored when
// inverse. A strength of 30 becomes 3 at facet 20, stays 30 at 50, becomes 60 at 70, and is capped
// to 100 at 80; inverse, facet 80 gives 3.
int32_t scale_by_facet(int32_t s, int32_t f, bool inverse)
{
    auto capped = [](int32_t v) { return std::min(v, 100); };
    // The extreme band lifts any positive strength to 100 but leaves 0 alone, so a facet cannot
    // make an emotion out of nothing.
    auto extreme = [&](int32_t v) { return s <= 0 ? s : v; };
    if (!inverse) {
        if (f <= 9) return 0;
        if (f <= 24) return s / 10;
        if (f <= 39) return s / 2;
        if (f <= 60) return s;
        if (f <= 75) return capped(s * 2);
        if (f <= 90) return capped(s * 10);
        return extreme(100);
    }
    if (f <= 9) return extreme(100);
    if (f <= 24) return capped(s * 10);
    if (f <= 39) return capped(s * 2);
    if (f <= 60) return s;
    if (f <= 75) return s / 2;
    if (f <= 90) return s / 10;
    return 0;
}

// A weak emotion becomes the milder one of its family.
void step_down(emotion_entryst &e)
{
    // The caller passes only strengths below 50, which keeps every product here under 100: at most
    // 10 * 8, 20 * 4 or 49 * 2. The emotion moves once per call, so agony at 15 becomes alarm at
    // 60 and goes no further.
    const int32_t t = e.strength;
    auto become = [&](int32_t emotion, int32_t strength) {
        e.emotion = emotion;
        e.strength = strength;
    };
    switch (e.emotion) {
        case EMOTION_AGONY: case 13: case 64: case EMOTION_HORROR: case 118: case 141: case EMOTION_SHOCK: case 152:
            if (t <= 10) become(EMOTION_UNEASINESS, t * 8);
            else if (t <= 20) become(EMOTION_ALARM, t * 4);
            else become(EMOTION_DISTRESS, t * 2);
            break;
        case EMOTION_DISTRESS:
            if (t <= 20) become(EMOTION_UNEASINESS, t * 4);
            else become(EMOTION_ALARM, t * 2);
            break;
        case EMOTION_ALARM: become(EMOTION_UNEASINESS, t * 2); break;
        case 125: case EMOTION_WRATH: become(EMOTION_ANGER, t * 2); break;
        case 39: case 111:
            if (t <= 20) become(EMOTION_SADNESS, t * 4);
            else become(EMOTION_GRIEF, t * 2);
            break;
        case EMOTION_GRIEF: become(EMOTION_SADNESS, t * 2); break;
        case 1: become(EMOTION_FONDNESS, t * 2); break;
        case 103: become(EMOTION_JOY, t); break;
        case 126:
            // Above 10 this emotion keeps both its number and its strength.
            if (t <= 10) become(EMOTION_WONDER, t * 8);
            break;
        default: break;
    }
}

// The emotion a kind of circumstance raises in this personality, with the
// strength to use; EMOTION_NONE for the kinds without a rule here.
int32_t emotion_for(const personalityst &p, int32_t kind, int32_t s, int32_t &strength)
{
    strength = s;
    if (kind != CIRCUMSTANCE_ARTWORK_DEFACED) return EMOTION_NONE;
    // Hopefulness is turned round, so h > 60 means a facet below 40. The order of the tests
    // matters: the pairs of extreme facets come first, then the strongest of the three leanings.
    // Hopefulness 45 (h 55), vulnerability 50 and depression 60 give emptiness; when h equals
    // vulnerability at 50 and depression is 30, the result is shock. Grief is left for a mind with
    // all three below 40.
    const int32_t h = 100 - p.get_facet(FACET_HOPEFUL);
    const int32_t vulnerability = p.get_facet(FACET_STRESS_VULNERABILITY);
    const int32_t depression = p.get_facet(FACET_DEPRESSION_PROPENSITY);
    if (h > 60 && vulnerability > 60) return EMOTION_AGONY;
    if (p.get_facet(FACET_PRIDE) > 60 && p.get_facet(FACET_ANGER_PROPENSITY) > 60)
        return p.get_facet(FACET_VENGEFUL) > 60 ? EMOTION_WRATH : EMOTION_OUTRAGE;
    if (depression > h && depression > vulnerability && depression >= 40) return EMOTION_EMPTINESS;
    if (h > vulnerability && h >= 40) return EMOTION_HOPELESSNESS;
    if (vulnerability >= 40) return EMOTION_SHOCK;
    return EMOTION_GRIEF;
}

}  // namespace

// The entries are allocated one by one, so the returned reference stays good when the list grows.
// The list must hold no null entries.
emotion_entryst &personalityst::add_emotion(int32_t kind, int32_t subject, int32_t subject2, bool protected_only)
{
    emotion_entryst *free_entry = nullptr;
    for (emotion_entryst *e : emotions) {
        if (e->kind == -1) {
            if (!free_entry) {
                *e = emotion_entryst();
                // The search goes on after a free entry is found, because the matching memory may
                // stand behind it.
                free_entry = e;
            }
            continue;
        }
        const bool is_protected = (e->flags & EMOTION_FLAGS_PROTECTED) != 0;
        if (is_protected != protected_only || e->kind != kind || e->subject != subject || e->subject2 != subject2)
            continue;
        // Only the date changes on a match; the old emotion, strength and magnitude stay for the
        // caller to build on.
        e->year = year;
        e->tick = season_count;
        return *e;
    }
    if (!free_entry) {
        free_entry = new emotion_entryst();
        emotions.push_back(free_entry);
    }
    // The entry starts with flags 0, so it counts as unprotected until the caller sets one of bits
    // 4-6.
    free_entry->kind = kind;
    free_entry->subject = subject;
    free_entry->subject2 = subject2;
    free_entry->year = year;
    free_entry->tick = season_count;
    return *free_entry;
}

void personalityst::add_thought(const thought_circumstancest &circumstance, bool can_feel)
{
    emotion_entryst &memory = add_emotion(circumstance.kind, circumstance.subject, circumstance.subject2, false);
    const int32_t s = std::min(std::abs(circumstance.strength), 100);
    // Magnitude adds up over repeats even when no emotion follows: strength 30 gives 30, 60, 90
    // and then 100.
    memory.magnitude = std::min(memory.magnitude + s, 100);
    auto no_emotion = [&] {
        memory.emotion = EMOTION_NONE;
        memory.strength = 0;
    };
    // Also wipes an emotion left by an earlier occurrence, while the magnitude stays as it was.
    if (circumstance.strength == 0) return no_emotion();
    int32_t strength = s;
    const int32_t emotion =
        circumstance.emotion != -1 ? circumstance.emotion : emotion_for(*this, circumstance.kind, s, strength);
    if (!can_feel || emotion == EMOTION_NONE) return no_emotion();
    memory.emotion = emotion;
    if (const facet_scalingst *row = scaling_of(emotion)) {
        // The scaled strength adds to what the memory already holds. With a depression facet of
        // 50, grief at 30 is first stepped down to sadness at 60; a repeat makes 60 + 30 = 90,
        // which stays grief.
        memory.strength = std::min(memory.strength + scale_by_facet(strength, get_facet(row->facet), row->inverse), 100);
        if (memory.strength == 0) memory.flags |= EMOTION_FLAG_SCALED_TO_ZERO;
    } else {
        // Without a facet row the new strength replaces the old one instead of adding to it.
        memory.strength = strength;
    }
    if (circumstance.flags & 1) {
        // Halves the accumulated totals, and does so before the weakness test: a strength of 80
        // becomes 40 and is then stepped down.
        memory.strength /= 2;
        memory.magnitude /= 2;
    }
    if (memory.strength < 50) step_down(memory);
}

void personalityst::add_injury_shock(int32_t amount)
{
    // The sum is taken in 64 bits so that a large amount cannot overflow, and the clamp makes it
    // fit the byte. A negative amount lowers the level.
    injury_shock = int8_t(std::clamp<int64_t>(int64_t(injury_shock) + amount, 0, 100));
}

void personalityst::add_pain_feeling(int32_t amount)
{
    if (amount <= 0) return;
    pain_feeling = int8_t(std::min<int64_t>(int64_t(pain_feeling) + amount, 100));
    // Worked out from the whole level, not from the amount just added: a level of 30 weighs 60 at
    // vulnerability 70 and nothing at 9 or less.
    pain_feeling_strength =
        int8_t(std::clamp(scale_by_facet(pain_feeling, get_facet(FACET_STRESS_VULNERABILITY), false), 0, 100));
}

void unitst::add_injury_shock(int32_t amount)
{
    // The soul is tested first because the call below dereferences it; undead units, ghosts and
    // those flagged as equipment take no shock.
    if (!current_soul || undead_info || (flags3 & (UNIT_FLAGS3_GHOST | UNIT_FLAGS3_EQUIPMENT))) return;
    current_soul->personality.add_injury_shock(amount);
}

void unitst::add_pain_feeling(int32_t amount)
{
    // Pain needs only a soul; the exclusions for injury shock do not apply here.
    if (current_soul) current_soul->personality.add_pain_feeling(amount);
}
