// The contest of an interrogation: nine ways of getting a subject to talk,
// each weighed by the interrogator's skill and by the subject's facets,
// values and feelings toward it, as far as the interrogator reads them.

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/interrogation_report.h"
#include "history/intrigue_contest.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/interrogation.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_practice.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// The values an interrogator may appeal to.
constexpr int32_t INTERROGATION_VALUE_LAW = 0, INTERROGATION_VALUE_TRUTH = 5, INTERROGATION_VALUE_COOPERATION = 12,
                  INTERROGATION_VALUE_HARMONY = 18;
// A deity link this strong is worship the interrogator can appeal to.
constexpr int32_t INTERROGATION_WORSHIP_STRENGTH = 75;

// The experience given goes in twice, unchanged: 40 for judging intent, 10 for intrigue and 0 for
// the approach skills. Callers bring the result to the scale of the contest by dividing by 5.
int32_t interrogation_roll_of(unitst &unit, int16_t kind, int32_t experience)
{
    return unit.compute_skill_roll(kind, 11, 5, experience, experience, nullptr, nullptr, 0, -1, -1);
}

// One way of questioning and what it would truly do.
struct interrogation_candidatest {
    int32_t approach = INTERROGATION_APPROACH_NONE;
    // Kept apart from the modifier until the candidate is considered, because a misread skill
    // approach is judged by this part alone.
    int32_t skill_part = 0;
    int32_t modifier = 0;
    int32_t facet = -1, facet_term = 0;
    int16_t facet_value = 50;
    int32_t value = -1, value_strength = 0, value_term = 0;
    int32_t relation = -1, relation_value = 0, relation_term = 0;
    // The target holds a deity's figure id or a value's number; the mark is set only for a deity,
    // which tells the two apart.
    int32_t appeal_target = -1, appeal_mark = -1;
};

struct interrogation_subjectst {
    const personalityst *personality = nullptr;
    const attitude_recordst *feelings = nullptr;  // toward the interrogator; null: none count
};

// The facet as the subject acts on it now, within 0..100.
int32_t interrogation_facet_value(const personalityst &p, int32_t facet)
{
    int32_t v = p.facets[facet];
    // The change is added to the stored facet, and the clamp keeps the sum in range: 90 with a
    // change of 20 counts as 100, so the steepest bravery term stays at -100.
    if (p.uwss_pers_change) v += (*p.uwss_pers_change)[size_t(facet)];
    return std::clamp(v, 0, 100);
}

// Adds the term to the modifier and notes the facet behind it. A zero term leaves the facet at -1,
// so the roll names no facet that made no difference.
void interrogation_cite_facet(interrogation_candidatest &c, const interrogation_subjectst &s, int32_t facet, int32_t term)
{
    c.modifier += term;
    if (term == 0) return;
    c.facet = facet;
    c.facet_value = int16_t(interrogation_facet_value(*s.personality, facet));
    c.facet_term = term;
}

// Only notes the value; unlike the facet and feeling helpers it leaves the modifier alone, so the
// caller must add the term itself. Building rapport adds two values this way but can cite just
// one.
void interrogation_cite_value(interrogation_candidatest &c, int32_t value, int32_t strength, int32_t term)
{
    if (term == 0) return;
    c.value = value;
    c.value_strength = strength;
    c.value_term = term;
}

int32_t interrogation_feeling_of(const attitude_recordst &a, int32_t relation)
{
    switch (relation) {
    case INTERROGATION_FEELING_TRUST: return a.trust;
    case INTERROGATION_FEELING_LOYALTY: return a.loyalty;
    case INTERROGATION_FEELING_LOVE: return a.love;
    case INTERROGATION_FEELING_FEAR: return a.fear;
    default: return a.respect;
    }
}

// The feelings the approach plays on, in order: each adds a tenth of the
// feeling; the first that adds anything is cited, and a later one takes over
// when it outweighs the cited one (a cited loss gives way to any other).
void interrogation_cite_feelings(interrogation_candidatest &c, const interrogation_subjectst &s, std::initializer_list<int32_t> feelings)
{
    if (!s.feelings) return;
    bool cited = false;
    for (int32_t relation : feelings) {
        const int32_t feeling = interrogation_feeling_of(*s.feelings, relation);
        // Loyalty counts only when above 0: disloyalty does not hold an approach back.
        if (relation == INTERROGATION_FEELING_LOYALTY && feeling <= 0) continue;
        // Division drops the remainder toward zero, so feelings from -9 to 9 add nothing and are
        // not cited.
        const int32_t term = feeling / 10;
        c.modifier += term;
        if (term == 0) continue;
        // Trust 30, love -40 and respect 10 give terms 3, -4 and 1, and the modifier takes their
        // sum, 0. Love replaces trust because 4 exceeds 3, then respect replaces love because 1
        // exceeds -4.
        if (!cited || std::abs(term) > c.relation_term) {
            cited = true;
            c.relation = relation;
            c.relation_value = feeling;
            c.relation_term = term;
        }
    }
}

int32_t interrogation_value_strength(const interrogation_subjectst &s, int32_t value)
{
    return s.personality->get_value_strength(value);
}

// The last deity both worship strongly, or -1.
int32_t interrogation_shared_deity(const history_figurest &interrogator, const history_figurest &subject, bool &worships)
{
    // Set as soon as the interrogator has a strong deity of its own, shared or not; without one
    // the worship approach is not offered at all.
    worships = false;
    int32_t shared = -1;
    for (const histfig_hf_linkst *link : interrogator.histfig_links) {
        if (!link || link->get_type() != HISTFIG_HF_LINK_DEITY || link->link_strength < INTERROGATION_WORSHIP_STRENGTH)
            continue;
        worships = true;
        // The search does not stop at a match, so with several shared deities the last in the
        // interrogator's link order is returned.
        for (const histfig_hf_linkst *other : subject.histfig_links)
            if (other && other->get_type() == HISTFIG_HF_LINK_DEITY && other->target_hf == link->target_hf &&
                other->link_strength >= INTERROGATION_WORSHIP_STRENGTH)
                shared = link->target_hf;
    }
    return shared;
}

void interrogation_change_feeling(attitude_recordst &a, int32_t relation, int32_t amount)
{
    int32_t *feeling = relation == INTERROGATION_FEELING_TRUST     ? &a.trust
                       : relation == INTERROGATION_FEELING_LOYALTY ? &a.loyalty
                       : relation == INTERROGATION_FEELING_LOVE    ? &a.love
                       : relation == INTERROGATION_FEELING_FEAR    ? &a.fear
                                                                   : &a.respect;
    // A loss of loyalty stops at 0 while the other feelings can fall to -100: at 10, a loss of 25
    // leaves loyalty 0 but trust -15. A gain uses the wider floor, so loyalty of -50 rises to -25.
    const int32_t low = relation == INTERROGATION_FEELING_LOYALTY && amount < 0 ? 0 : -100;
    // Loyalty already below 0 is not lowered further, nor raised by the floor.
    if (relation == INTERROGATION_FEELING_LOYALTY && amount < 0 && *feeling < 0) return;
    *feeling = std::clamp(*feeling + amount, low, 100);
}

void interrogation_change_feelings(attitude_recordst *a, std::initializer_list<int32_t> feelings, int32_t amount)
{
    if (!a) return;
    for (int32_t relation : feelings) interrogation_change_feeling(*a, relation, amount);
}

constexpr int32_t T_ = INTERROGATION_FEELING_TRUST, L_ = INTERROGATION_FEELING_LOYALTY,
                  V_ = INTERROGATION_FEELING_LOVE, F_ = INTERROGATION_FEELING_FEAR,
                  R_ = INTERROGATION_FEELING_RESPECT;

// Applies the fixed shifts for the approach and its outcome. The subject's depend on both, the
// interrogator's mostly on whether the subject talked. Each feeling named in a list moves by the
// same amount, so the order within a list has no effect.
void interrogation_outcome_feelings(int32_t approach, bool talked, attitude_recordst *subject, attitude_recordst *interrogator)
{
    switch (approach) {
    case INTERROGATION_INTIMIDATE:
        if (talked) {
            interrogation_change_feelings(subject, {F_}, 25);
            interrogation_change_feelings(subject, {V_}, -25);
        } else {
            interrogation_change_feelings(subject, {F_, R_, T_, V_, L_}, -25);
        }
        break;
    case INTERROGATION_FLATTER:
        if (talked) {
            interrogation_change_feelings(subject, {F_, R_}, -25);
            interrogation_change_feelings(subject, {T_, V_}, 25);
        } else {
            interrogation_change_feelings(subject, {F_, R_, T_, V_, L_}, -25);
        }
        break;
    case INTERROGATION_SHARED_WORSHIP:
    case INTERROGATION_BUILD_RAPPORT:
        interrogation_change_feelings(subject, {T_, V_, R_, L_}, talked ? 25 : -25);
        break;
    case INTERROGATION_APPEAL_TO_VALUE:
        if (talked) interrogation_change_feelings(subject, {T_, V_, R_}, 25);
        else interrogation_change_feelings(subject, {R_, T_, V_, L_}, -25);
        break;
    case INTERROGATION_MISREPRESENT:
        if (talked) {
            interrogation_change_feelings(subject, {T_}, 25);
        } else {
            interrogation_change_feelings(subject, {R_, V_, L_}, -25);
            // A failed lie takes 100 from trust, within the floor: 30 falls to -70, and anything
            // at 0 or below ends at -100.
            interrogation_change_feelings(subject, {T_}, -100);
        }
        break;
    default:
        break;
    }
    // The interrogator's side: respect drops for a subject that gives in and grows for one that
    // holds out. Fear of the subject falls only when threats worked.
    if (talked) {
        if (approach == INTERROGATION_INTIMIDATE) interrogation_change_feelings(interrogator, {F_}, -25);
        interrogation_change_feelings(interrogator, {R_}, -25);
    } else {
        interrogation_change_feelings(interrogator, {R_}, 25);
    }
}

}  // namespace

void roll_interrogation(unitst &interrogator, unitst &subject, interrogation_rollst &roll)
{
    history_figurest *fi = world.history.find_figure(interrogator.hist_figure_id);
    history_figurest *fs = world.history.find_figure(subject.hist_figure_id);
    if (!fi || !fs || !nemesis_recordst::find_by_figure_id(world.nemesis.all, fi->global_id) ||
        !nemesis_recordst::find_by_figure_id(world.nemesis.all, fs->global_id))
        return;
    roll.interrogator_hfid = fi->global_id;
    roll.subject_hfid = fs->global_id;
    // Either record may be null: the subject's then adds no feeling terms, and the side without a
    // record has no feelings changed at the end.
    relationship_hf_visualst *subject_record = get_visual_relationship(*fs, fi->global_id, false);
    relationship_hf_visualst *interrogator_record = get_visual_relationship(*fi, fs->global_id, false);
    // Rolled once and used twice: for how well the subject is read, and for the interrogator's
    // insight in the final contest.
    const int32_t judging = interrogation_roll_of(interrogator, INTERROGATION_ROLL_JUDGING_INTENT, 40);
    if (!subject.current_soul) return;
    const int32_t persuasion = interrogation_roll_of(interrogator, INTERROGATION_ROLL_PERSUASION, 0);
    roll.approach = INTERROGATION_APPROACH_NONE;
    roll.perceived_score = roll.modifier = -1000000;
    const int32_t judgement = judging / 5;

    interrogation_subjectst s;
    s.personality = &subject.current_soul->personality;
    s.feelings = subject_record ? &subject_record->attitude : nullptr;

    // Each candidate is weighed, then read by the interrogator, who may
    // misjudge it, and the best-looking one is kept.
    const auto consider = [&](interrogation_candidatest &c) {
        c.modifier += c.skill_part;
        int32_t perceived = c.modifier;
        bool misjudged = false;
        // With a draw of 0 to 9, a judgement of 11 or more never misreads, 1 or less always does,
        // and 5 misreads on draws 0 to 5. Each candidate gets its own draw.
        if (judgement + int32_t(random_below(10)) <= 10) {
            misjudged = true;
            const bool by_skill = c.approach != INTERROGATION_SHARED_WORSHIP && c.approach != INTERROGATION_APPEAL_TO_VALUE;
            // Misread worship and value appeals look worth 0. An appeal to a deity the subject
            // does not share, which starts from -100, can therefore win when the other approaches
            // look worse than 0.
            perceived = by_skill ? c.skill_part : 0;
        }
        // The first candidate always enters because no approach is set yet. After that only a
        // strictly higher score wins, so on a tie the approach tried earlier stays.
        if (roll.approach != INTERROGATION_APPROACH_NONE && perceived <= roll.perceived_score) return;
        roll.approach = c.approach;
        roll.perceived_score = perceived;
        roll.modifier = c.modifier;
        roll.facet = c.facet;
        roll.facet_value = c.facet_value;
        roll.facet_term = c.facet_term;
        roll.value = c.value;
        roll.value_strength = c.value_strength;
        roll.value_term = c.value_term;
        roll.relation = c.relation;
        roll.relation_value = c.relation_value;
        roll.relation_term = c.relation_term;
        roll.appeal_target = c.appeal_target;
        roll.appeal_mark = c.appeal_mark;
        roll.result_flags = misjudged ? INTERROGATION_MISJUDGED : 0;
        roll.spare_a = roll.spare_b = -1;
    };

    {
        interrogation_candidatest c;
        c.approach = INTERROGATION_INTIMIDATE;
        c.skill_part = interrogation_roll_of(interrogator, INTERROGATION_ROLL_INTIMIDATION, 0) / 5;
        const int32_t q = interrogation_facet_value(*s.personality, FACET_BRAVERY);
        const int32_t r = (50 - q) / 5;
        // Courage counts more steeply as it grows. Bravery 30 gives r 4 and a term of 4; 80 gives
        // r -6 and, times 5, -30; 100 gives -10 times 10, or -100.
        interrogation_cite_facet(c, s, FACET_BRAVERY, q <= 60 ? r : q <= 75 ? 2 * r : q <= 90 ? 5 * r : 10 * r);
        interrogation_cite_feelings(c, s, {F_});
        consider(c);
    }
    {
        interrogation_candidatest c;
        c.approach = INTERROGATION_FLATTER;
        c.skill_part = interrogation_roll_of(interrogator, INTERROGATION_ROLL_FLATTERY, 0) / 5;
        const int32_t q = interrogation_facet_value(*s.personality, FACET_VANITY);
        const int32_t v = (q - 50) / 5;
        // The steep end is on the low side here: vanity 70 adds 4, 30 gives -4 doubled to -8, and
        // 5 gives -9 times 10, or -90.
        interrogation_cite_facet(c, s, FACET_VANITY, q < 10 ? 10 * v : q < 25 ? 5 * v : q < 40 ? 2 * v : v);
        interrogation_cite_feelings(c, s, {T_, V_});
        consider(c);
    }
    bool worships = false;
    const int32_t deity = interrogation_shared_deity(*fi, *fs, worships);
    if (worships) {
        interrogation_candidatest c;
        c.approach = INTERROGATION_SHARED_WORSHIP;
        c.skill_part = persuasion / 5 + (deity != -1 ? 10 : -100);
        const int32_t q = interrogation_facet_value(*s.personality, FACET_SWAYED_BY_EMOTIONS);
        interrogation_cite_facet(c, s, FACET_SWAYED_BY_EMOTIONS, (q - 50) / 5);
        const int32_t harmony = interrogation_value_strength(s, INTERROGATION_VALUE_HARMONY);
        c.modifier += harmony / 5;
        interrogation_cite_value(c, INTERROGATION_VALUE_HARMONY, harmony, harmony / 5);
        interrogation_cite_feelings(c, s, {T_, V_, R_, L_});
        if (deity != -1) {
            c.appeal_target = deity;
            c.appeal_mark = INTERROGATION_SHARED_DEITY;
        }
        consider(c);
    }
    // Each value is a candidate of its own with its own chance of misreading. Half the strength
    // counts, against a fifth in the other approaches: strength 30 gives 15 here, 6 there.
    for (int32_t value : {INTERROGATION_VALUE_LAW, INTERROGATION_VALUE_HARMONY, INTERROGATION_VALUE_TRUTH,
                          INTERROGATION_VALUE_COOPERATION}) {
        interrogation_candidatest c;
        c.approach = INTERROGATION_APPEAL_TO_VALUE;
        c.skill_part = persuasion / 5;
        const int32_t q = interrogation_facet_value(*s.personality, FACET_CLOSEMINDED);
        interrogation_cite_facet(c, s, FACET_CLOSEMINDED, (50 - q) / 5);
        const int32_t strength = interrogation_value_strength(s, value);
        c.modifier += strength / 2;
        interrogation_cite_value(c, value, strength, strength / 2);
        interrogation_cite_feelings(c, s, {T_, R_});
        c.appeal_target = value;
        consider(c);
    }
    {
        interrogation_candidatest c;
        c.approach = INTERROGATION_BUILD_RAPPORT;
        int32_t sum = 0;
        for (int16_t kind : {INTERROGATION_ROLL_CONVERSATION, INTERROGATION_ROLL_COMEDY, INTERROGATION_ROLL_CONSOLE,
                             INTERROGATION_ROLL_PACIFY})
            sum += interrogation_roll_of(interrogator, kind, 0);
        // An average of the four rolls on the usual scale: 40, 20, 60 and 40 make 160, and 160 /
        // 20 is 8, as one roll of 40 would give.
        c.skill_part = sum / 20;
        const int32_t q = interrogation_facet_value(*s.personality, FACET_GREGARIOUSNESS);
        interrogation_cite_facet(c, s, FACET_GREGARIOUSNESS, (q - 50) / 5);
        const int32_t harmony = interrogation_value_strength(s, INTERROGATION_VALUE_HARMONY);
        const int32_t cooperation = interrogation_value_strength(s, INTERROGATION_VALUE_COOPERATION);
        const int32_t h = harmony / 5, k = cooperation / 5;
        c.modifier += h + k;
        // Both terms are already in the modifier; this picks the one to cite. Harmony 15 and
        // cooperation -20 give 3 and -4, so cooperation is cited; equal gains cite harmony.
        if (std::abs(k) > h) interrogation_cite_value(c, INTERROGATION_VALUE_COOPERATION, cooperation, k);
        else interrogation_cite_value(c, INTERROGATION_VALUE_HARMONY, harmony, h);
        interrogation_cite_feelings(c, s, {T_, V_, R_, L_});
        consider(c);
    }
    {
        interrogation_candidatest c;
        c.approach = INTERROGATION_MISREPRESENT;
        c.skill_part = interrogation_roll_of(interrogator, INTERROGATION_ROLL_LYING, 0) / 5;
        const int32_t q = interrogation_facet_value(*s.personality, FACET_TRUST);
        interrogation_cite_facet(c, s, FACET_TRUST, (q - 50) / 5);
        interrogation_cite_feelings(c, s, {T_});
        consider(c);
    }

    const int32_t interrogator_intrigue = interrogation_roll_of(interrogator, INTERROGATION_ROLL_INTRIGUE, 10);
    const int32_t subject_judging = interrogation_roll_of(subject, INTERROGATION_ROLL_JUDGING_INTENT, 40);
    const int32_t subject_intrigue = interrogation_roll_of(subject, INTERROGATION_ROLL_INTRIGUE, 10);
    // Practice goes to the skill behind the approach, whether or not the subject talks, and
    // rapport splits the 40 over its four skills. Both units' skill rolls are made by now, so the
    // gain cannot help this contest.
    switch (roll.approach) {
    case INTERROGATION_INTIMIDATE: practice_action(interrogator, INTERROGATION_ROLL_INTIMIDATION, 40, 40); break;
    case INTERROGATION_FLATTER: practice_action(interrogator, INTERROGATION_ROLL_FLATTERY, 40, 40); break;
    case INTERROGATION_SHARED_WORSHIP:
    case INTERROGATION_APPEAL_TO_VALUE: practice_action(interrogator, INTERROGATION_ROLL_PERSUASION, 40, 40); break;
    case INTERROGATION_BUILD_RAPPORT:
        for (int16_t kind : {INTERROGATION_ROLL_CONVERSATION, INTERROGATION_ROLL_COMEDY, INTERROGATION_ROLL_CONSOLE,
                             INTERROGATION_ROLL_PACIFY})
            practice_action(interrogator, kind, 10, 10);
        break;
    case INTERROGATION_MISREPRESENT: practice_action(interrogator, INTERROGATION_ROLL_LYING, 40, 40); break;
    default: break;
    }

    const int32_t a = (judging + interrogator_intrigue) / 5;
    const int32_t b = (subject_judging + subject_intrigue) / 5;
    // The approach's true worth is added outside the roll, so with a modifier of -30 the
    // interrogator's roll must top the subject's by at least 30. A tie goes to the interrogator.
    const int32_t attack = roll.modifier + intrigue_skill_roll(std::max(a, 0));
    const int32_t defence = intrigue_skill_roll(std::max(b, 0));
    if (attack >= defence) roll.result_flags |= INTERROGATION_TALKED;
    else roll.result_flags &= ~INTERROGATION_TALKED;

    // Done last because the candidates read the very record changed here; shifting it sooner would
    // alter the worth of the approaches still to be weighed.
    interrogation_outcome_feelings(roll.approach, (roll.result_flags & INTERROGATION_TALKED) != 0,
                           subject_record ? &subject_record->attitude : nullptr,
                           interrogator_record ? &interrogator_record->attitude : nullptr);
}
