/*
 * Carries a personality's feelings through to memory, stress and breakdown. age_emotions sums the
 * distress and relief of the felt emotions and stores the ageing ones as short-term memories;
 * update_stress takes two such totals and moves the stress and, more slowly, the long-term stress.
 * recall_and_promote_memories passes memories from the short-term bank to the long-term bank and
 * on to the core list, and brings some back as emotions. The last functions read the resulting
 * stress to ask for a meeting or start a breakdown.
 */
#include "units/status/emotional_upkeep.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/personality_vocab.h"
#include "units/actions/unit_links.h"
#include "units/personality.h"
#include "units/personality_reflection.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "keepstead/plotinfo.h"
#include "objects/meeting_request_office.h"
#include "units/strange_mood.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_memory_text.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"

namespace emotional_upkeep_parts {

constexpr int32_t EMOTION_KINDS = EMOTION_TYPE_LAST + 1;
// Both limits are compared with the result of age_of: from 600 a feeling loses its strength and
// may become a memory, and from 100800 its entry is cleared.
constexpr int32_t MEMORY_AGE = 600;
constexpr int32_t EMOTION_LIFETIME = 100800;
constexpr int32_t THOUGHT_REUNION = 6, THOUGHT_CONFLICT_A = 8, THOUGHT_CONFLICT_B = 14, THOUGHT_WEAPON_SEEN = 22;
constexpr int32_t THOUGHT_RELIVED = 187;
// Covers the three RELIVED marks that relive sets, one for each store a memory can come back from.
constexpr uint32_t EMOTION_RELIVED = 0x70;  // bits 4 to 6
constexpr int32_t TIME_LIMIT = 806400;
constexpr int16_t STATUS_RECENT_BREAKDOWN = 60;
constexpr int16_t ANN_CITIZEN_TANTRUM = 183;
constexpr int16_t ANN_STRESSED_CITIZEN = 181;
constexpr int32_t BREAKDOWN_CAUSE_STRESS = 67;

// The words of a memory slot.
enum { W_TYPE, W_BASE, W_STRENGTH, W_THOUGHT, W_SUBJECT, W_SUBJECT2, W_FLAGS, W_YEAR, W_TICK, W_STORED_YEAR, W_STORED_TICK };

// One severity class of emotions. A smaller divider means a stronger class, relief tells which
// total it feeds, and bound is the stress level past which the class stops counting.
struct group_rowst {
    int32_t divider;
    bool relief;
    int32_t bound;
    const char *tokens;
};

const group_rowst group_rows[] = {
    {1, false, 100000,
     "AGONY ANGST ANGUISH DESPAIR FEAR HORROR MISERY PANIC RAGE SHAKEN SHOCK TERROR WRATH"},
    {2, false, 37500,
     "ANGER BITTERNESS DEFEAT DISMAY DISTRESS FEROCITY FRIGHT GRIEF HATRED HOPELESSNESS LOATHING MORTIFICATION "
     "OUTRAGE"},
    {4, false, 17500,
     "AGITATION AGGRAVATION ALARM ANXIETY AVERSION CONTEMPT DEJECTION DISGUST EMPTINESS GLOOM GUILT HUMILIATION "
     "INSULT ISOLATION LONELINESS REJECTION REMORSE SADNESS SHAME UNHAPPINESS"},
    {8, false, 17500,
     "ALIENATION ANNOYANCE BOREDOM CONFUSION DISAPPOINTMENT DISILLUSIONMENT DISLIKE DISPLEASURE DOUBT "
     "EMBARRASSMENT EXASPERATION FRUSTRATION GLUMNESS GROUCHINESS GRUMPINESS IRRITATION NERVOUSNESS PESSIMISM "
     "REGRET RESENTMENT RIGHTEOUS_INDIGNATION SELF_PITY SUSPICION UNEASINESS WORRY RESTLESS"},
    {1, true, -100000, "ADORATION BLISS DELIGHT EUPHORIA JOY JUBILATION LOVE RAPTURE"},
    {2, true, -37500,
     "AFFECTION CARING ELATION EMPATHY EXCITEMENT EXHILARATION GAIETY GLEE HAPPINESS HOPE JOVIALITY PASSION "
     "RELIEF REPENTANCE TENDERNESS THRILL TRIUMPH"},
    {4, true, -17500, "AMUSEMENT EAGERNESS FREEDOM GRATITUDE JOLLINESS OPTIMISM PLEASURE PRIDE ZEAL"},
    {8, true, -17500,
     "ACCEPTANCE AROUSAL CONTENTMENT ENJOYMENT ENTHUSIASM EXPECTANCY FONDNESS INTEREST LUST NOSTALGIA PATIENCE "
     "SATISFACTION SYMPATHY WONDER ADMIRATION"},
};

// Built on the first call and shared afterwards. A word that the emotion vocabulary doesn't know
// is skipped, and an emotion in no row keeps the default entry.
const std::array<emotion_stress_groupst, EMOTION_KINDS> &group_table()
{
    static const std::array<emotion_stress_groupst, EMOTION_KINDS> table = [] {
        std::array<emotion_stress_groupst, EMOTION_KINDS> t{};
        for (const group_rowst &row : group_rows) {
            const std::string words = row.tokens;
            size_t at = 0;
            while (at < words.size()) {
                size_t end = words.find(' ', at);
                if (end == std::string::npos) end = words.size();
                if (auto e = emotion_type_tokens.get_value(words.substr(at, end - at)); e && *e >= 0 &&
                                                                                       *e < EMOTION_KINDS)
                    t[size_t(*e)] = {row.divider, row.relief, row.bound};
                at = end + 1;
            }
        }
        return t;
    }();
    return table;
}

// What one emotion of strength s adds: 20 per step of the divider.
int32_t stress_step(int32_t divider, int32_t s, bool relived)
{
    // A strength below the divider still counts as one step. With divider 8, a strength of 5 gives
    // 1 step and adds 20, and a strength of 20 gives 2 steps and adds 40; relived, they count as 1
    // and 2.
    int32_t v = divider == 1 ? s : (s <= divider - 1 ? 1 : s / divider);
    return relived ? v : 20 * v;
}

int32_t age_of(int32_t felt_year, int32_t felt_tick)
{
    return (year - felt_year) * TICKS_PER_YEAR + season_count - felt_tick;
}

int32_t slot_weight(const personality_bank_entryst &slot)
{
    return emotion_memory_weight(slot.words[W_TYPE], slot.words[W_STRENGTH]);
}

void empty_slot(personality_bank_entryst &slot) { slot = personality_bank_entryst(); }

// Moves a memory into the long-term bank in a weakened form, or lets it fade away. It takes a free
// slot if there is one, otherwise the lightest slot that is lighter than the newcomer. A slot of
// equal weight gives way one time in three. When all eight are heavier, nothing is stored, and the
// caller empties the short-term slot all the same.
void move_to_long_term(personality_bank_recordst &bank, const personality_bank_entryst &from)
{
    int32_t s = from.words[W_STRENGTH];
    // A strength of 10 becomes 6 and a strength of 1 stays 1, so a positive strength doesn't fade
    // to nothing here. The weight below is taken from the weakened value.
    if (s > 0) s = s / 2 + 1;
    const int32_t w = emotion_memory_weight(from.words[W_TYPE], s);
    int32_t best = -1, low = w;
    for (int32_t i = 0; i < 8; ++i) {
        personality_bank_entryst &slot = bank.banks[1][i];
        if (slot.words[W_TYPE] == -1) {
            best = i;
            low = -1;
            // The search goes on after a free slot, because a later slot may already hold the same
            // memory and must not be doubled.
            continue;
        }
        if (slot.words[W_THOUGHT] == from.words[W_THOUGHT] && slot.words[W_SUBJECT] == from.words[W_SUBJECT] &&
            slot.words[W_SUBJECT2] == from.words[W_SUBJECT2]) {
            // The same thought about the same subjects keeps the stronger of its two versions. A
            // renewed one is dated now.
            if (slot_weight(slot) < w) {
                slot.words[W_TYPE] = from.words[W_TYPE];
                slot.words[W_BASE] = from.words[W_BASE];
                slot.words[W_STRENGTH] = s;
                slot.words[W_YEAR] = year;
                slot.words[W_TICK] = season_count;
            }
            return;
        }
        const int32_t sw = slot_weight(slot);
        if (sw < low || (sw == low && random_below(3) == 0)) {
            best = i;
            low = sw;
        }
    }
    if (best == -1) return;
    personality_bank_entryst &to = bank.banks[1][best];
    to = from;
    to.words[W_STRENGTH] = s;
    // Only bit 0, the mark that the memory has been relived, goes along with it.
    to.words[W_FLAGS] &= 1;
}

}  // namespace emotional_upkeep_parts

// An emotion out of range, -1 included, gets a shared default entry, so callers can use the
// reference without testing the number first.
const emotion_stress_groupst &emotion_stress_group(int32_t emotion)
{
    static const emotion_stress_groupst none;
    if (emotion < 0 || emotion >= emotional_upkeep_parts::EMOTION_KINDS) return none;
    return emotional_upkeep_parts::group_table()[size_t(emotion)];
}

// Whole division with no floor, unlike stress_step. A strength of 30 weighs 15 with divider 2 and
// 3 with divider 8, while a strength of 7 with divider 8 weighs 0 and is too slight for
// age_emotions to store.
int32_t emotion_memory_weight(int32_t emotion, int32_t strength)
{
    const int32_t d = emotion_stress_group(emotion).divider;
    return d > 0 ? strength / d : 0;
}

int32_t thought_memory_category(int32_t thought) { return get_memory_category(thought); }

bool is_periodic_emotion_tick(const unitst &u)
{
    // Adding the id spreads the units over different ticks: unit 25 passes the second test when
    // season_count is 75, 175 and so on. The phase test must hold as well.
    return precise_phase % 144 == 0 && (season_count + u.id) % 100 == 0;
}

// Files a feeling in the short-term bank, where memories of one category compete for one slot. A
// rival in the same category is replaced if it is lighter, or one time in three if it weighs the
// same; otherwise the new memory is lost, even when other slots are free. Without such a rival it
// takes a free slot, or pushes out the lightest memory of another category, whatever its own
// weight.
void store_short_term_memory(personalityst &p, int32_t emotion, int32_t base_strength, int32_t strength,
                             int32_t thought, int32_t subject, int32_t subject2, int32_t felt_year, int32_t felt_tick)
{
    using namespace emotional_upkeep_parts;
    const int32_t k = thought_memory_category(thought);
    // Thoughts without a category leave no memory.
    if (k == -1) return;
    const int32_t w = emotion_memory_weight(emotion, strength);
    // The starting value also protects heavy memories: a slot weighing 10000 or more is not pushed
    // out by a feeling of another category.
    int32_t best = -1, low = 10000;
    // A new record takes its first memory in slot 0.
    const bool fresh = !p.bank;
    if (fresh) {
        p.bank = std::make_unique<personality_bank_recordst>();
        best = 0;
    }
    for (int32_t i = 0; i < 8 && !fresh; ++i) {
        personality_bank_entryst &slot = p.bank->banks[0][i];
        if (slot.words[W_TYPE] == -1) {
            best = i;
            // No weight of zero or more gets below this, so a free slot is preferred to an
            // occupied one. The loop still runs on to look for the category.
            low = -1;
            continue;
        }
        if (thought_memory_category(slot.words[W_THOUGHT]) == k) {
            const int32_t sw = slot_weight(slot);
            if (slot.words[W_THOUGHT] == thought && slot.words[W_SUBJECT] == subject &&
                slot.words[W_SUBJECT2] == subject2) {
                // The same memory again only refreshes its slot, and only when it is stronger. The
                // new date restarts the year that must pass before the slot moves to the long-term
                // bank.
                if (sw < w) {
                    slot.words[W_TYPE] = emotion;
                    slot.words[W_BASE] = base_strength;
                    slot.words[W_STRENGTH] = strength;
                    slot.words[W_YEAR] = year;
                    slot.words[W_TICK] = season_count;
                }
                return;
            }
            if (sw < w || (sw == w && random_below(3) == 0)) {
                best = i;
                // A rival in the same category settles the choice, even over a free slot found
                // earlier.
                break;
            }
            return;
        }
        const int32_t sw = slot_weight(slot);
        if (sw < low) {
            best = i;
            low = sw;
        }
    }
    if (best == -1) return;
    int32_t *words = p.bank->banks[0][best].words;
    words[W_TYPE] = emotion;
    words[W_BASE] = base_strength;
    words[W_STRENGTH] = strength;
    words[W_THOUGHT] = thought;
    words[W_SUBJECT] = subject;
    words[W_SUBJECT2] = subject2;
    words[W_FLAGS] = 0;
    // The memory keeps the moment it was felt, which its age is counted from; the moment of
    // storing goes in separate words.
    words[W_YEAR] = felt_year;
    words[W_TICK] = felt_tick;
    words[W_STORED_YEAR] = year;
    words[W_STORED_TICK] = season_count;
}

namespace emotional_upkeep_parts {

// What the emotion adds to the distress or the relief of the periodic step.
void add_stress_of(const personalityst &p, const emotion_entryst &e, int32_t &distress, int32_t &relief)
{
    const emotion_stress_groupst &g = emotion_stress_group(e.emotion);
    // A divider of 0 marks an emotion that moves neither total.
    if (g.divider == 0) return;
    if (e.kind == THOUGHT_RELIVED) {
        // A relived memory eases the opposite feeling instead.
        int32_t &other = g.relief ? distress : relief;
        // This can only cancel what emotions earlier in the list have already added, and it stops
        // at zero, so the order of the list affects the totals.
        if (other > 0) other = std::max(0, other - stress_step(g.divider, e.strength, true));
        return;
    }
    if (g.relief) {
        // Relief counts until the stress has sunk past the bound of its class, and distress,
        // below, until it has risen past it. At a stress of 40000 an emotion of the 37500 class
        // adds no distress, while one of the 100000 class still does.
        if (p.stress >= g.bound) relief += stress_step(g.divider, e.strength, false);
    } else if (p.stress <= g.bound) {
        distress += stress_step(g.divider, e.strength, false);
    }
}

}  // namespace emotional_upkeep_parts

// Walks the felt emotions once and starts both totals from zero. With periodic set, old feelings
// fade or expire; with learning set, they leave memories and count toward the totals. Expired
// entries are marked with -1 and stay in the list, which is why the loop skips a kind of -1.
void age_emotions(personalityst &p, bool periodic, bool learning, int32_t &distress, int32_t &relief)
{
    using namespace emotional_upkeep_parts;
    distress = relief = 0;
    for (emotion_entryst *e : p.emotions) {
        if (e->kind == -1) continue;
        // The countdown of the acted-upon mark.
        if (e->unnamed > 0 && --e->unnamed == 0) e->flags &= ~1u;
        const int32_t t = e->kind;
        // These four thoughts are left out of the ageing, so their strength and entry outlast both
        // limits here.
        if (periodic && t != THOUGHT_REUNION && t != THOUGHT_CONFLICT_A && t != THOUGHT_CONFLICT_B &&
            t != THOUGHT_WEAPON_SEEN) {
            const int32_t age = age_of(e->year, e->tick);
            // Tested before the memory step, so an emotion first met at this age is cleared
            // without being stored.
            if (age >= EMOTION_LIFETIME) {
                e->emotion = -1;
                e->kind = -1;
                continue;
            }
            if (age >= MEMORY_AGE) {
                // A relived feeling is kept out of the bank, or recalling a memory would store it
                // afresh.
                if (learning && !(e->flags & EMOTION_RELIVED) && e->emotion != -1 && t != THOUGHT_RELIVED &&
                    emotion_memory_weight(e->emotion, e->strength) > 0)
                    store_short_term_memory(p, e->emotion, e->magnitude, e->strength, t, e->subject, e->subject2,
                                            e->year, e->tick);
                // Cleared after storing, since the memory needs the old values. A strength of 0
                // also gives a weight of 0, so the next passes don't store the same feeling again,
                // and the test below keeps it out of the totals.
                e->magnitude = 0;
                e->strength = 0;
            }
        }
        if (!learning || e->emotion == -1 || e->strength <= 0 || t == THOUGHT_REUNION) continue;
        // Remembered so that the change made by this one emotion can be told from the running
        // totals.
        const int32_t d0 = distress, r0 = relief;
        add_stress_of(p, *e, distress, relief);
        // The soul that keeps statistics notes what each circumstance did,
        // relived ones apart.
        if ((p.circumstance_flags & PERSONALITY_CIRCUMSTANCES_VALID) && t < PERSONALITY_CIRCUMSTANCE_KINDS) {
            int32_t *by_thought = (e->flags & EMOTION_RELIVED) ? p.circumstance_values_b : p.circumstance_values_a;
            // Distress counts up and relief down: an emotion that adds 40 distress books +40. A
            // relived one that takes 2 off the distress books -2.
            by_thought[t] += (distress - d0) - (relief - r0);
        }
    }
}

namespace emotional_upkeep_parts {

// How a memory of an emotion kind comes back to mind.
enum recall_rule : uint8_t { RECALL_NEVER, RECALL_ALWAYS, RECALL_UNLESS_DEPRESSIVE, RECALL_PASSION, RECALL_FACET };
// The facet is used by RECALL_FACET alone; the other rules leave it at -1.
struct recall_entryst {
    recall_rule rule = RECALL_NEVER;
    int16_t facet = -1;
};

// Indexed by emotion number and built on the first call. An emotion that no list below names keeps
// RECALL_NEVER, so its memories stay stored without coming back.
const std::vector<recall_entryst> &recall_table()
{
    static const std::vector<recall_entryst> table = [] {
        std::vector<recall_entryst> t(size_t(EMOTION_TYPE_LAST + 1));
        auto set = [&](std::initializer_list<const char *> names, recall_rule rule, int16_t facet) {
            for (const char *name : names)
                if (std::optional<int32_t> v = emotion_type_tokens.get_value(name); v && *v >= 0 && size_t(*v) < t.size())
                    t[size_t(*v)] = {rule, facet};
        };
        set({"ACCEPTANCE", "AMAZEMENT", "AMBIVALENCE", "APATHY", "ASTONISHMENT", "AWE", "EXPECTANCY", "INTEREST",
             "NOSTALGIA", "PATIENCE", "SERVILE", "WONDER"},
            RECALL_ALWAYS, -1);
        set({"EAGERNESS", "FREEDOM", "HOPE", "OPTIMISM", "RELIEF"}, RECALL_UNLESS_DEPRESSIVE, -1);
        set({"PASSION"}, RECALL_PASSION, -1);
        set({"ADORATION", "AFFECTION", "CARING", "EMPATHY", "FONDNESS", "LOVE", "SYMPATHY", "TENDERNESS",
             "ADMIRATION"},
            RECALL_FACET, FACET_LOVE_PROPENSITY);
        set({"AGITATION", "AGGRAVATION", "ANGER", "FEROCITY", "RAGE", "WRATH"}, RECALL_FACET, FACET_ANGER_PROPENSITY);
        set({"AGONY", "ALARM", "ANGST", "ANGUISH", "ANXIETY", "CONFUSION", "DISMAY", "DISTRESS", "DOUBT",
             "EMBARRASSMENT", "EXASPERATION", "FEAR", "FRIGHT", "FRUSTRATION", "HORROR", "HUMILIATION",
             "MORTIFICATION", "NERVOUSNESS", "PANIC", "SHAKEN", "SHAME", "SHOCK", "SUSPICION", "TERROR",
             "UNEASINESS", "WORRY", "RESTLESS"},
            RECALL_FACET, FACET_ANXIETY_PROPENSITY);
        set({"ALIENATION", "BOREDOM", "DEFEAT", "DEJECTION", "DESPAIR", "DISAPPOINTMENT", "DISILLUSIONMENT",
             "EMPTINESS", "GLOOM", "GLUMNESS", "GRIEF", "GRIM_SATISFACTION", "GUILT", "HOPELESSNESS", "ISOLATION",
             "LONELINESS", "MISERY", "PESSIMISM", "REJECTION", "REGRET", "REMORSE", "REPENTANCE", "SADNESS",
             "SELF_PITY", "UNHAPPINESS"},
            RECALL_FACET, FACET_DEPRESSION_PROPENSITY);
        set({"ANNOYANCE", "AVERSION", "BITTERNESS", "CONTEMPT", "DISGUST", "DISLIKE", "DISPLEASURE", "GROUCHINESS",
             "GRUMPINESS", "HATRED", "INSULT", "IRRITATION", "LOATHING", "OUTRAGE", "RIGHTEOUS_INDIGNATION"},
            RECALL_FACET, FACET_HATE_PROPENSITY);
        set({"BLISS", "CONTENTMENT", "DELIGHT", "ELATION", "ENJOYMENT", "EUPHORIA", "GAIETY", "GLEE", "HAPPINESS",
             "JOLLINESS", "JOVIALITY", "JOY", "JUBILATION", "PLEASURE", "RAPTURE", "SATISFACTION", "TRIUMPH"},
            RECALL_FACET, FACET_CHEER_PROPENSITY);
        set({"AROUSAL", "LUST"}, RECALL_FACET, FACET_LUST_PROPENSITY);
        set({"AMUSEMENT"}, RECALL_FACET, FACET_HUMOR);
        set({"ENTHUSIASM", "ZEAL"}, RECALL_FACET, FACET_ACTIVITY_LEVEL);
        set({"EXCITEMENT", "EXHILARATION", "THRILL"}, RECALL_FACET, FACET_EXCITEMENT_SEEKING);
        set({"GRATITUDE"}, RECALL_FACET, FACET_GRATITUDE);
        set({"PRIDE"}, RECALL_FACET, FACET_PRIDE);
        set({"RESENTMENT"}, RECALL_FACET, FACET_ENVY_PROPENSITY);
        set({"VENGEFULNESS"}, RECALL_FACET, FACET_VENGEFUL);
        return t;
    }();
    return table;
}

constexpr uint32_t RELIVED_LONG_TERM = 1u << 4, RELIVED_SHORT_TERM = 1u << 5, RELIVED_CORE = 1u << 6;
// Together with RELIVED_CORE, these are the bits wiped from a revived emotion before its own mark
// is set.
constexpr uint32_t RELIVED_CLEARED = (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8);

// Relives the memory: it is marked, and the feeling comes back as it was.
void relive(personalityst &p, personality_bank_entryst &m, uint32_t mark)
{
    m.words[W_FLAGS] |= 1;
    emotion_entryst &e = p.add_emotion(m.words[W_THOUGHT], m.words[W_SUBJECT], m.words[W_SUBJECT2], true);
    e.emotion = m.words[W_TYPE];
    e.magnitude = m.words[W_BASE];
    e.strength = m.words[W_STRENGTH];
    // The mark tells which store the memory came from. It lies within EMOTION_RELIVED, so
    // age_emotions doesn't store the feeling again and books its effect in the separate
    // statistics.
    e.flags = (e.flags & ~RELIVED_CLEARED & ~RELIVED_CORE) | mark;
}

}  // namespace emotional_upkeep_parts

bool memory_comes_back(const personalityst &p, int32_t emotion)
{
    using namespace emotional_upkeep_parts;
    const std::vector<recall_entryst> &table = recall_table();
    if (emotion < 0 || size_t(emotion) >= table.size()) return false;
    switch (table[size_t(emotion)].rule) {
    case RECALL_ALWAYS: return true;
    case RECALL_UNLESS_DEPRESSIVE: return p.roll_facet_below(FACET_DEPRESSION_PROPENSITY, 90);
    case RECALL_PASSION:
        // Passion has to pass on both facets.
        return p.roll_facet_above(FACET_LOVE_PROPENSITY, 10) && p.roll_facet_above(FACET_LUST_PROPENSITY, 10);
    case RECALL_FACET: return p.roll_facet_above(table[size_t(emotion)].facet, 10);
    default: return false;
    }
}

// Makes three separate draws: one in 200 for a core memory, then one in 100 for the long-term bank
// and one in 100 for the short-term bank. The long-term bank is handled before the short-term one,
// so a memory can't go from short-term to core in a single call. Without a bank there is nothing
// to do.
void recall_and_promote_memories(personalityst &p)
{
    using namespace emotional_upkeep_parts;
    if (!p.bank) return;
    personality_bank_recordst &bank = *p.bank;
    if (random_below(200) == 0 && !bank.list.empty()) {
        personality_bank_entryst &core = bank.list[random_below(uint32_t(bank.list.size()))].entry;
        if (memory_comes_back(p, core.words[W_TYPE])) relive(p, core, RELIVED_CORE);
    }
    if (random_below(100) == 0) {
        std::vector<int32_t> candidates;
        for (int32_t i = 0; i < 8; ++i)
            if (bank.banks[1][i].words[W_TYPE] != -1 && memory_comes_back(p, bank.banks[1][i].words[W_TYPE]))
                candidates.push_back(i);
        if (!candidates.empty()) {
            personality_bank_entryst &slot = bank.banks[1][candidates[random_below(uint32_t(candidates.size()))]];
            // One time in three the chosen memory moves to the core list instead of being felt
            // again.
            if (random_below(3) == 0) {
                // It becomes part of who the unit is.
                personality_bank_list_entryst core;
                core.entry = slot;
                core.entry.words[W_FLAGS] &= 1;
                bank.list.push_back(core);
                empty_slot(slot);
                // Works on the copy in the list, as the slot has just been emptied.
                reflect_on_memory(p, bank.list.back());
            } else {
                relive(p, slot, RELIVED_LONG_TERM);
            }
        }
    }
    if (random_below(100) == 0) {
        std::vector<int32_t> candidates;
        for (int32_t i = 0; i < 8; ++i) {
            personality_bank_entryst &slot = bank.banks[0][i];
            if (slot.words[W_TYPE] == -1) continue;
            // A memory younger than a year may be relived, and an older one moves on. Since this
            // runs only when the draw above succeeds, a memory can stay here well past its year.
            if (age_of(slot.words[W_YEAR], slot.words[W_TICK]) < TICKS_PER_YEAR) {
                if (memory_comes_back(p, slot.words[W_TYPE])) candidates.push_back(i);
                continue;
            }
            move_to_long_term(bank, slot);
            empty_slot(slot);
        }
        if (!candidates.empty())
            relive(p, bank.banks[0][candidates[random_below(uint32_t(candidates.size()))]], RELIVED_SHORT_TERM);
    }
}

void update_stress(personalityst &p, int32_t d, int32_t r)
{
    using namespace emotional_upkeep_parts;
    // Every point of feeling takes 50 off the time and a call without any adds 100, up to the
    // limit. A distress of 40 takes off 2000, as much as 20 quiet calls add. The product is taken
    // in 64 bits so that a large amount can't overflow.
    auto time_step = [](int32_t &time, int32_t amount) {
        if (amount != 0) {
            if (time > 0) time = std::max<int32_t>(0, int32_t(std::max<int64_t>(0, int64_t(time) - 50LL * amount)));
        } else {
            time = std::min(time + 100, TIME_LIMIT);
        }
    };
    time_step(p.time_without_distress, d);
    time_step(p.time_without_eustress, r);
    if (d != 0 || r != 0) {
        const int32_t v = p.get_facet(FACET_STRESS_VULNERABILITY);
        // Read before the change below. Relief is scaled up only for a unit that is already under
        // stress, and the lower bands scale distress alone.
        const bool stressed = p.stress > 0;
        if (v > 90) {
            d *= 2;
            if (stressed) r *= 2;
        } else if (v >= 76) {
            // Multiplying before dividing keeps the fraction as long as possible: a distress of 20
            // becomes 50 here.
            d = d * 5 / 2;
            if (stressed) r = r * 5 / 2;
        } else if (v >= 61) {
            d = d * 5 / 4;
            if (stressed) r = r * 5 / 4;
        } else if (v >= 40) {
        } else if (v >= 25) {
            d /= 2;
        } else if (v >= 10) {
            d /= 4;
        } else {
            // Below 10 distress has no effect on the stress, but it has already shortened the time
            // without distress above.
            d = 0;
        }
        if (p.circumstance_flags & PERSONALITY_CIRCUMSTANCES_VALID) {
            // The statistics take the scaled amounts, relief in word 0 and distress in word 1.
            p.circumstance_words[0] += r;
            p.circumstance_words[1] += d;
        }
        p.stress = int32_t(std::clamp<int64_t>(int64_t(p.stress) + d - r, -100000, 100000));
    }
    // The long-term stress follows the stress slowly, by its band and its
    // own level.
    const int32_t s = p.stress;
    int32_t &t = p.longterm_stress;
    // Column 0 is a long-term stress above 60000, 1 above 30000, 2 above zero, and 3 zero or less.
    const int32_t column = t > 60000 ? 0 : t > 30000 ? 1 : t > 0 ? 2 : 3;
    if (s >= 50000) {
        // Climbs by 5 up to 120000. The inner max keeps a value already above the ceiling from
        // being pulled down to it.
        t = std::min(t + 5, std::max(t, 120000));
    } else if (s >= 25000) {
        // This band draws toward 60000, by 3 from below and by 1 from above.
        t = column == 0 ? t - 1 : std::min(t + 3, std::max(t, 60000));
    } else if (s >= 10000) {
        // This band draws toward 30000, falling faster when the long-term stress is above 60000.
        t = column == 0 ? t - 3 : column == 1 ? t - 1 : std::min(t + 1, std::max(t, 30000));
    } else if (s > -10000) {
        static const int32_t steps[4] = {-5, -3, -1, 0};
        // Near calm, a positive long-term stress wears off and one at or below zero stays as it
        // is.
        t += steps[column];
    } else {
        const int32_t band = s > -25000 ? 0 : s > -50000 ? 1 : 2;
        // The calmer the unit and the higher its long-term stress, the faster it falls. A stress
        // of -30000 is band 1 and a long-term stress of 40000 is column 1, which gives -1 - 2 - 4
        // = -7.
        const int32_t step = -1 - 2 * band - 2 * (3 - column);
        // Above zero no floor is needed, as the largest step is -11. At zero or below, the fall
        // ends at -50000.
        if (column < 3)
            t += step;
        else if (t > -50000)
            t = std::max(t + step, -50000);
    }
}

namespace emotional_upkeep_parts {

constexpr int32_t VALUE_STOICISM = 14;
constexpr int32_t REQUEST_PRIEST = 92, REQUEST_SOMEBODY_IN_CHARGE = 28;

// The weighted draws of a facet, as the breakdowns draw them: as many draws
// in 0..facet as the weight.
int32_t facet_draws(const personalityst &p, int32_t facet, int32_t weight)
{
    // A facet below zero draws as zero, since the bound must be at least 1.
    const uint32_t bound = uint32_t(std::max(0, p.get_facet(facet))) + 1;
    int32_t sum = 0;
    for (int32_t i = 0; i < weight; ++i) sum += int32_t(random_below(bound));
    return sum;
}

// Whether the unit's figure has any link to the entity.
bool linked_to(const unitst &u, int32_t entity)
{
    const history_figurest *figure = u.get_historical_figure();
    if (!figure || entity == -1) return false;
    for (const histfig_entity_linkst *link : figure->entity_links)
        if (link && link->entity_id == entity) return true;
    return false;
}

}  // namespace emotional_upkeep_parts

// Adds a request for a meeting about the unit's stress and returns true only when it did so. The
// unit must have a stress of 10000 or more, be in no mood, and pass the tests of profession,
// values and facets, after a chance of one in ten.
bool ask_for_stress_meeting(unitst &u)
{
    using namespace emotional_upkeep_parts;
    if (!u.current_soul) return false;
    personalityst &p = u.current_soul->personality;
    if (p.stress < 10000 || random_below(10) != 0 || u.mood != -1 || u.soldier_mood != -1 ||
        is_special_profession(u.profession) || p.get_value_strength(VALUE_STOICISM) > 10 ||
        !p.roll_facet_above(FACET_STRESS_VULNERABILITY, 25) || !p.roll_facet_below(FACET_PRIVACY, 75))
        return false;
    // A priest of its own religion at the keepstead, else somebody in charge
    // when the unit is none of the government's.
    int32_t base = -1;
    // The probe is not given to the unit. It serves to learn which responsibility the office
    // search settles on.
    unit_meeting_requestst probe;
    probe.code = REQUEST_PRIEST;
    int32_t entity = -1;
    int16_t responsibility = -1;
    request_office(probe, &u, entity, responsibility);
    if (responsibility == RESPONSIBILITY_RELIGION)
        base = REQUEST_PRIEST;
    else if (!linked_to(u, plotinfo.group_id))
        base = REQUEST_SOMEBODY_IN_CHARGE;
    if (base == -1) return false;
    // Six draws on each side decide between the two codes of a pair. With every facet at 50, both
    // sums run from 0 to 300. A tie goes to the second code, so a priest's request is 92 when a is
    // larger and 93 otherwise.
    const int32_t a = facet_draws(p, FACET_ANGER_PROPENSITY, 3) + facet_draws(p, FACET_ASSERTIVENESS, 3);
    const int32_t b = facet_draws(p, FACET_DEPRESSION_PROPENSITY, 4) + facet_draws(p, FACET_GREGARIOUSNESS, 2);
    u.add_meeting_request(a > b ? base : base + 1, true);
    return true;
}

// Returns the soldier_mood to set: 2 for a tantrum, 3 for depression, 4 for wandering obliviously.
// Anger must beat both others outright, and sadness must beat anxiety. Equal anger and sadness
// above anxiety give 3, and three equal sums give 4.
int16_t choose_stress_breakdown(int32_t anger, int32_t anxiety, int32_t sadness)
{
    if (anger > anxiety && anger > sadness) return 2;
    if (sadness > anxiety) return 3;
    return 4;
}

// Starts a breakdown when both the present and the long-term stress are high, and returns true if
// it did. The draw of one in ten is made only for units past both limits, and a unit already in a
// mood or with its recent-breakdown counter still running is passed over.
bool check_stress_breakdown(unitst &u)
{
    using namespace emotional_upkeep_parts;
    if (!u.current_soul) return false;
    personalityst &p = u.current_soul->personality;
    if (p.stress < 25000 || p.longterm_stress < 50000 || random_below(10) != 0) return false;
    if (u.mood != -1 || u.soldier_mood != -1 || u.get_status_counter(STATUS_RECENT_BREAKDOWN)) return false;
    // Set before the outcome is chosen, so both kinds of breakdown start the pause. The value lies
    // between 16800 and 40790.
    u.set_status_counter(STATUS_RECENT_BREAKDOWN,
                         10 * (1680 + 120 * int32_t(random_below(20)) + int32_t(random_below(120))));
    // At the far end of stress the mind goes; the mood code picks the kind
    // of madness and tells of it.
    if (p.stress >= 50000 && p.longterm_stress >= 100000 && random_below(5) == 0) {
        suffer_breakdown(u, false, BREAKDOWN_CAUSE_STRESS);
        // Leaves before a soldier_mood is picked, so the two kinds of breakdown don't start
        // together.
        return true;
    }
    auto draws = [&p](int32_t facet) {
        const uint32_t v = uint32_t(std::max(0, p.get_facet(facet))) + 1;
        return int32_t(random_below(v) + random_below(v) + random_below(v));
    };
    const int32_t anger = draws(FACET_ANGER_PROPENSITY);
    const int32_t anxiety = draws(FACET_ANXIETY_PROPENSITY);
    const int32_t sadness = draws(FACET_DEPRESSION_PROPENSITY);
    const int16_t state = choose_stress_breakdown(anger, anxiety, sadness);
    u.soldier_mood = state;
    // Lasts 1500 to 3000 for a tantrum, 6000 to 12000 for depression and 3500 to 7000 for the last
    // state, all within 16 bits.
    u.soldier_mood_timer = int16_t(state == 2   ? 1500 + random_below(1501)
                                   : state == 3 ? 6000 + random_below(6001)
                                                : 3500 + random_below(3501));
    // The breakdown takes hold either way; this decides only whether the player is told.
    if (gamemode == GAMEMODE_KEEPSTEAD && u.is_player_civ_member()) {
        std::string name;
        u.get_name_with_training(name, false);
        // Told where the unit really is, inside whatever holds it.
        int16_t x, y, z;
        get_unit_position(u, x, y, z);
        if (state == 2)
            report_unit_message(u, ANN_CITIZEN_TANTRUM, name + " is throwing a tantrum!", 6, 1, x, y, z);
        else if (state == 3)
            report_unit_message(u, ANN_STRESSED_CITIZEN, name + " has slipped into depression...", 6, 0, x, y, z);
        else
            report_unit_message(u, ANN_STRESSED_CITIZEN, name + " is stumbling around obliviously!", 3, 0, x, y, z);
    }
    return true;
}
