/*
 * Carries a unit through a strange mood: the periodic check picks the unit, the start gives it a
 * job with a list of wanted items, and the deadline or the finished work ends it.
 * check_strange_mood counts eligible units, weighs the made items and dug-out ground against the
 * moods already finished, then draws one unit by weight. start_strange_mood settles kind, craft,
 * job type and requirements in that order, since each step reads what the earlier ones left on the
 * unit. The cooldown and the mood count live in plotinfo, and the itemmade lists supply the
 * allowance, the liked bars and the glass kinds.
 */
#include "units/strange_mood_start.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/name_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "history/language.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "units/strange_mood.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"
#include "world/world_upkeep.h"

namespace {

// Set against mood_start_draw, which yields 0 to 2147483646, so a draw below this comes up half
// the time.
constexpr uint32_t MOOD_DRAW_HALF = 1073741824u;
// 2147483647 / 100 rounded up, so a draw below it has a chance of one in a hundred.
constexpr uint32_t ONE_IN_A_HUNDRED = 21474837u;
constexpr int16_t JOB_CANCEL_TAKEN_BY_MOOD = 42;
// Counted down by one at each call of advance_strange_mood_deadline, so the breakdown falls on the
// 50000th call.
constexpr int32_t MOOD_DEADLINE = 50000;
constexpr int32_t NAMING_CONTEXT_ARTIFACT = 1;

// Requirement flag bits as the reaction readers set them.
constexpr uint32_t REQ1_BIT3 = 1u << 3, REQ1_BIT8 = 1u << 8;
constexpr uint32_t REQ2_ANY_PLANT = 1u << 14, REQ2_ANY_SILK = 1u << 15, REQ2_ANY_BONE = 1u << 17,
                   REQ2_ANY_SHELL = 1u << 18, REQ2_BIT19 = 1u << 19, REQ2_BODY_PART = 1u << 25,
                   REQ2_ANY_YARN = 1u << 31;
constexpr uint32_t REQ3_HARD = 1u << 6, REQ3_METAL = 1u << 8;
constexpr int32_t ITEM_LIST_CORPSES = 34;

// The three values must stay consecutive: further_requirement reaches them as MAT_GLASS_GREEN plus
// 0 to 2 and recognises them by a range test.
constexpr int16_t MAT_GLASS_GREEN = 3, MAT_GLASS_CLEAR = 4, MAT_GLASS_CRYSTAL = 5;

uint32_t mood_start_draw() { return mt_genrand() % 2147483647u; }

// Decides which skills choose_mood_skill may consider. The default branch relies on the numeric
// order of the skill values, so a skill inserted between SKILL_FORGE_WEAPON and SKILL_BONECARVE
// becomes a mood craft without being listed here.
bool is_mood_skill(int16_t s)
{
    switch (s) {
    case SKILL_MINING: case SKILL_CARPENTRY: case SKILL_ENGRAVE_STONE: case SKILL_MASONRY: case SKILL_TANNER:
    case SKILL_WEAVING: case SKILL_CLOTHESMAKING: case SKILL_BOWYER: case SKILL_MECHANICS: case SKILL_CUT_STONE:
    case SKILL_CARVE_STONE:
        return true;
    default:
        return s >= SKILL_FORGE_WEAPON && s <= SKILL_BONECARVE;
    }
}

bool is_stone_skill(int16_t s)
{
    return s == SKILL_MINING || s == SKILL_ENGRAVE_STONE || s == SKILL_MASONRY || s == SKILL_STONECRAFT ||
           s == SKILL_CUT_STONE || s == SKILL_CARVE_STONE;
}
bool is_metal_skill(int16_t s)
{
    return s == SKILL_FORGE_WEAPON || s == SKILL_FORGE_ARMOR || s == SKILL_FORGE_FURNITURE || s == SKILL_METALCRAFT;
}
bool is_gem_skill(int16_t s) { return s == SKILL_CUTGEM || s == SKILL_ENCRUSTGEM; }
bool is_cloth_skill(int16_t s) { return s == SKILL_WEAVING || s == SKILL_CLOTHESMAKING; }
bool is_leather_skill(int16_t s) { return s == SKILL_TANNER || s == SKILL_LEATHERWORK; }

// Puts a new requirement at the end of the job's list, which keeps the pointer. Callers refine the
// returned object afterwards; it stays valid as the list grows because the list holds pointers,
// not the objects themselves.
job_item_requirementst *append(jobst &job, int16_t item_type, int16_t mat_type, int32_t quantity)
{
    auto *r = new job_item_requirementst;
    r->item_type = item_type;
    r->mat_type = mat_type;
    r->quantity = quantity;
    job.job_items.push_back(r);
    return r;
}

// The soul's liked materials (seen in play, of the material kind) in order.
template <typename Fn>
void for_each_liked_material(const unitst &u, Fn fn)
{
    if (!u.current_soul) return;
    for (const unit_preference *p : u.current_soul->preferences) {
        if (!(p->flags & UNIT_PREFERENCE_NOTICED) || p->type != UNIT_PREFERENCE_MATERIAL) continue;
        if (fn(int16_t(p->ids[2]), p->ids[3])) return;
    }
}

// A type and index that decode to no material count as lacking the flag.
bool material_has(int16_t type, int32_t index, int32_t flag)
{
    const materialst *m = decode_material(world, type, index);
    return m && m->flags.is_set(flag);
}

uint32_t random_cloth_flag()
{
    static constexpr uint32_t flags[3] = {REQ2_ANY_PLANT, REQ2_ANY_SILK, REQ2_ANY_YARN};
    return flags[random_below(3)];
}

// The first liking that is silk, plant thread or yarn, tested in that order, settles the cloth; a
// random kind is drawn only when no liking fits. The quantity is in units of 10000 per piece, so q
// = 3 asks for 30000.
void first_cloth(jobst &job, const unitst &u, int32_t q)
{
    job_item_requirementst *r = append(job, ITEM_TYPE_CLOTH, -1, q * 10000);
    r->min_dimension = 10000;
    uint32_t flag = 0;
    for_each_liked_material(u, [&](int16_t type, int32_t index) {
        if (material_has(type, index, MATERIAL_FLAG_SILK)) flag = REQ2_ANY_SILK;
        else if (material_has(type, index, MATERIAL_FLAG_THREAD_PLANT)) flag = REQ2_ANY_PLANT;
        else if (material_has(type, index, MATERIAL_FLAG_YARN)) flag = REQ2_ANY_YARN;
        return flag != 0;
    });
    r->flags2 |= flag ? flag : random_cloth_flag();
}

// A metal the unit likes and the keepstead has made bars of, else any.
void first_bar(jobst &job, const unitst &u, int32_t q)
{
    job_item_requirementst *r = append(job, ITEM_TYPE_BAR, 0, q);
    std::vector<int32_t> candidates;
    for_each_liked_material(u, [&](int16_t type, int32_t index) {
        if (type != 0 || !material_has(type, index, MATERIAL_FLAG_ITEMS_METAL)) return false;
        // The itemmade lists run in parallel, and the entry found first from the back decides:
        // with a count of zero the metal is no candidate, even if an earlier entry matches too.
        for (size_t i = itemmade.size(); i-- > 0;) {
            if (itemmade[i] != ITEM_TYPE_BAR || itemmade_subtype[i] != -1 || itemmade_subcat1[i] != 0 ||
                itemmade_subcat2[i] != index)
                continue;
            if (itemmade_number[i] > 0) candidates.push_back(index);
            break;
        }
        return false;
    });
    // With no candidate, mat_index keeps its default and no random number is drawn. A metal liked
    // twice is listed twice and so is twice as likely.
    if (!candidates.empty()) r->mat_index = candidates[random_below(uint32_t(candidates.size()))];
}

// A liked glass is taken with its index, but clear and crystal only if they have been made. Green
// is accepted without that test, here and in the fallback list, so there is at least one kind to
// ask for.
void first_glass(jobst &job, const unitst &u, int32_t q, const made_glassst &glass)
{
    job_item_requirementst *r = append(job, ITEM_TYPE_ROUGH, -1, q);
    bool found = false;
    for_each_liked_material(u, [&](int16_t type, int32_t index) {
        if (type == MAT_GLASS_GREEN || (type == MAT_GLASS_CLEAR && glass.clear) ||
            (type == MAT_GLASS_CRYSTAL && glass.crystal)) {
            r->mat_type = type, r->mat_index = index, found = true;
        }
        return found;
    });
    if (found) return;
    std::vector<int16_t> kinds{MAT_GLASS_GREEN};
    if (glass.clear) kinds.push_back(MAT_GLASS_CLEAR);
    if (glass.crystal) kinds.push_back(MAT_GLASS_CRYSTAL);
    r->mat_type = kinds[random_below(uint32_t(kinds.size()))];
}

// Bone is the default; the first liking for a bone or shell material decides otherwise. The item
// type stays open, and the flags alone narrow the choice to body parts of that kind.
void first_bone(jobst &job, const unitst &u, int32_t q)
{
    job_item_requirementst *r = append(job, ITEM_TYPE_NONE, -1, q);
    uint32_t flag = REQ2_ANY_BONE;
    for_each_liked_material(u, [&](int16_t type, int32_t index) {
        if (material_has(type, index, MATERIAL_FLAG_BONE)) return flag = REQ2_ANY_BONE, true;
        if (material_has(type, index, MATERIAL_FLAG_SHELL)) return flag = REQ2_ANY_SHELL, true;
        return false;
    });
    r->flags2 |= REQ2_BODY_PART | flag;
}

// The dark kinds are handled before the craft and ignore it. A fell mood wants exactly one corpse
// whatever q is, while a macabre one picks evenly among remains, bone and a third kind of body
// part.
void first_requirement(jobst &job, const unitst &u, int32_t q, const made_glassst &glass)
{
    const int16_t s = u.mood_skill;
    if (u.mood == MOOD_FELL) {
        job_item_requirementst *r = append(job, ITEM_TYPE_CORPSE, -1, 1);
        r->flags1 |= REQ1_BIT3 | REQ1_BIT8;
        r->item_list = ITEM_LIST_CORPSES;
        return;
    }
    if (u.mood == MOOD_MACABRE) {
        const uint32_t pick = random_below(3);
        job_item_requirementst *r = append(job, pick == 0 ? ITEM_TYPE_REMAINS : ITEM_TYPE_NONE, -1, q);
        r->flags1 |= REQ1_BIT3;
        if (pick == 1) r->flags2 |= REQ2_BODY_PART | REQ2_ANY_BONE;
        if (pick == 2) r->flags2 |= REQ2_BODY_PART | REQ2_BIT19;
        return;
    }
    if (is_stone_skill(s) || s == SKILL_MECHANICS) {
        append(job, ITEM_TYPE_BOULDER, 0, q)->flags3 |= REQ3_HARD;
    } else if (s == SKILL_CARPENTRY || s == SKILL_WOODCRAFT || s == SKILL_BOWYER || s == SKILL_PAPERMAKING ||
               s == SKILL_BOOKBINDING) {
        append(job, ITEM_TYPE_WOOD, -1, q);
    } else if (is_leather_skill(s)) {
        append(job, ITEM_TYPE_SKIN_TANNED, -1, q);
    } else if (is_cloth_skill(s)) {
        first_cloth(job, u, q);
    } else if (is_metal_skill(s)) {
        first_bar(job, u, q);
    } else if (is_gem_skill(s)) {
        append(job, ITEM_TYPE_ROUGH, 0, q);
    } else if (s == SKILL_GLASSMAKER) {
        first_glass(job, u, q, glass);
    } else {
        // Skills without a branch of their own end here, so each craft gets a first requirement.
        // further_requirement depends on that, as it reads the front of the list.
        first_bone(job, u, q);
    }
}

// The item type a craft may not ask for again as an extra. ITEM_TYPE_NONE means nothing is barred
// by type, as for glassmaking and bone carving; the comparison with the first requirement still
// applies to those.
int16_t excluded_item_type(int16_t s)
{
    if (is_stone_skill(s)) return ITEM_TYPE_BLOCKS;
    if (s == SKILL_CARPENTRY || s == SKILL_WOODCRAFT || s == SKILL_BOWYER) return ITEM_TYPE_WOOD;
    if (is_leather_skill(s)) return ITEM_TYPE_SKIN_TANNED;
    if (is_cloth_skill(s)) return ITEM_TYPE_CLOTH;
    if (is_metal_skill(s)) return ITEM_TYPE_BAR;
    if (is_gem_skill(s)) return ITEM_TYPE_SMALLGEM;
    return ITEM_TYPE_NONE;
}

bool glass_missing(int16_t mat_type, const made_glassst &glass)
{
    return (mat_type == MAT_GLASS_GREEN && !glass.green) || (mat_type == MAT_GLASS_CLEAR && !glass.clear) ||
           (mat_type == MAT_GLASS_CRYSTAL && !glass.crystal);
}

// One further requirement of the table of ten, drawn until one fits the mood.
void further_requirement(jobst &job, const unitst &u, const made_glassst &glass)
{
    const job_item_requirementst first = *job.job_items.front();
    const int16_t excluded = excluded_item_type(u.mood_skill);
    // Each rejected roll is drawn afresh, so the kinds that fit stay equally likely among the ten
    // cases, except that a glass roll can also fail on its kind.
    for (;;) {
        int16_t type = ITEM_TYPE_NONE, mat = -1;
        uint32_t flags2 = 0, flags3 = 0;
        switch (random_below(10)) {
        case 0: type = ITEM_TYPE_WOOD; break;
        case 1: type = ITEM_TYPE_BAR, mat = 0, flags3 = REQ3_METAL; break;
        case 2: type = ITEM_TYPE_SMALLGEM; break;
        case 3: type = ITEM_TYPE_BLOCKS, mat = 0; break;
        case 4: type = ITEM_TYPE_ROUGH, mat = 0; break;
        case 5: type = ITEM_TYPE_BOULDER, mat = 0; break;
        case 6: flags2 = REQ2_BODY_PART | REQ2_ANY_BONE; break;
        case 7: type = ITEM_TYPE_SKIN_TANNED; break;
        case 8: type = ITEM_TYPE_CLOTH, flags2 = random_cloth_flag(); break;
        // Case 9: 3 plus 0, 1 or 2 gives green, clear or crystal glass.
        default: type = ITEM_TYPE_ROUGH, mat = int16_t(MAT_GLASS_GREEN + random_below(3)); break;
        }
        const bool glass_kind = mat >= MAT_GLASS_GREEN && mat <= MAT_GLASS_CRYSTAL;
        // Only item type and material type are compared, not the flags. A first requirement for
        // shell therefore also rules out the bone of case 6, since both have no item type and
        // material -1.
        if (type == first.item_type && mat == first.mat_type) continue;
        if (excluded != ITEM_TYPE_NONE && type == excluded) continue;
        if (u.mood_skill == SKILL_GLASSMAKER && glass_kind) continue;
        // Unlike first_glass, this refuses green too when none has been made, so an extra never
        // asks for a glass the keepstead has not produced.
        if (glass_kind && glass_missing(mat, glass)) continue;
        job_item_requirementst *r = append(job, type, mat, 1);
        r->flags2 |= flags2;
        r->flags3 |= flags3;
        if (type == ITEM_TYPE_BAR) r->min_dimension = 150;
        if (type == ITEM_TYPE_CLOTH) r->min_dimension = 10000;
        return;
    }
}

// A fresh name is made first, in the language of the unit's own name. Outside the dark kinds, one
// artifact in a hundred then takes its maker's name instead. It reads u.mood, so the kind must be
// settled before this runs.
void name_artifact(unitst &u)
{
    namest_clear(u.artifact_name);
    make_name_from_word_set(world.language, u.artifact_name, u.name.language, NAME_TYPE_ITEM,
                            NAMING_CONTEXT_ARTIFACT);
    if (u.mood == MOOD_FELL || u.mood == MOOD_MACABRE) return;
    if (mood_start_draw() < ONE_IN_A_HUNDRED) namest_copy(u.artifact_name, u.name);
    else (void)mood_start_draw();
}

// Eligible for a strange mood in the first scan (the second adds the pair
// links and the unit's own first mood).
bool eligible_for_mood(unitst &u)
{
    if (u.flags1 & UNIT_FLAGS1_INACTIVE) return false;
    u.update_body_capability_flags();
    return u.usable_grasp_count > 0 && u.mood == MOOD_NONE && profession_allows_strange_mood(u.profession) &&
           u.has_caste_flag(CASTE_RAW_FLAG_STRANGE_MOODS) && u.is_player_civ_member();
}

// The number of entries a unit gets in the draw. With one candidate of weight 21 and one of weight
// 6, the first is taken in 21 cases out of 27.
int32_t candidate_weight(int16_t profession)
{
    constexpr int16_t WOODWORKER = 1, CARPENTER = 2, BOWYER = 3, STONEWORKER = 5, STONE_CARVER = 7,
                      METALSMITH = 16;
    if (profession == METALSMITH || (profession >= 18 && profession <= 32)) return 21;
    if (profession == WOODWORKER || profession == CARPENTER || profession == BOWYER || profession == STONEWORKER ||
        profession == STONE_CARVER)
        return 11;
    return 6;
}

// The dug-out, uncovered ground of the map in whole embark areas.
}  // namespace

// Collects the mood skills tied for the highest rating and draws one of them. Ratings of 3, 5 and
// 5 leave the two fives. Since best_rating starts at 0, a mood skill rated 0 still counts when
// nothing is higher; with no mood skill at all the result is stone crafting.
int16_t choose_mood_skill(const unitst &u)
{
    if (!u.current_soul) return SKILL_STONECRAFT;
    std::vector<int16_t> best;
    int32_t best_rating = 0;
    for (const unit_skill *sk : u.current_soul->skills) {
        if (!is_mood_skill(sk->skill)) continue;
        if (sk->rating > best_rating) {
            best.clear();
            best_rating = sk->rating;
        }
        if (sk->rating == best_rating) best.push_back(sk->skill);
    }
    if (best.empty()) best.push_back(SKILL_STONECRAFT);
    return best[random_below(uint32_t(best.size()))];
}

int16_t mood_job_type(int16_t mood, int16_t s)
{
    if (mood == MOOD_FELL) return 58;
    if (mood == MOOD_MACABRE) return 57;
    if (s == SKILL_CUTGEM || s == SKILL_ENCRUSTGEM) return 54;
    if (is_metal_skill(s)) return 55;
    if (s == SKILL_CARPENTRY) return 59;
    // Narrower than is_stone_skill: engraving and stone crafting fall through to 53, the job type
    // of crafts without one of their own.
    if (s == SKILL_MINING || s == SKILL_MASONRY || s == SKILL_CUT_STONE || s == SKILL_CARVE_STONE) return 60;
    if (s == SKILL_BOWYER) return 61;
    if (is_leather_skill(s)) return 62;
    if (is_cloth_skill(s)) return 63;
    if (s == SKILL_GLASSMAKER) return 64;
    if (s == SKILL_MECHANICS) return 65;
    return 53;
}

made_glassst glass_made_so_far()
{
    made_glassst glass;
    for (size_t i = itemmade.size(); i-- > 0;) {
        // The bounds test covers a subcategory list shorter than itemmade. An entry counts by
        // being present; its number made is not looked at.
        if (itemmade[i] != ITEM_TYPE_ROUGH || i >= itemmade_subcat1.size()) continue;
        glass.green |= itemmade_subcat1[i] == MAT_GLASS_GREEN;
        glass.clear |= itemmade_subcat1[i] == MAT_GLASS_CLEAR;
        glass.crystal |= itemmade_subcat1[i] == MAT_GLASS_CRYSTAL;
    }
    return glass;
}

// Needs u.mood and u.mood_skill already set, and expects an empty requirement list, because
// further_requirement takes the front entry as the craft's own.
void make_mood_requirements(jobst &job, const unitst &u, int32_t eligible, const made_glassst &glass)
{
    int32_t q = int32_t(random_below(3)) + 1;
    const bool gem = is_gem_skill(u.mood_skill);
    // Gem crafts drop back to a single gem half the time, on top of the one in three that rolled 1
    // anyway.
    if (gem && mood_start_draw() >= MOOD_DRAW_HALF) q = 1;
    first_requirement(job, u, q, glass);
    // A fell mood wants its corpse and nothing more, and a single gem is likewise left without
    // extras.
    if (u.mood == MOOD_FELL || (gem && q == 1)) return;
    // Each 20 eligible units and each finished mood widen the range by one. With 45 eligible and 2
    // moods finished, (45 + 40) / 20 + 1 is 5, so 0 to 4 extras follow. Fewer than 20 eligible and
    // no finished mood give k = 1 and no extras.
    const int32_t k = (eligible + 20 * plotinfo.strange_mood_count) / 20 + 1;
    const int32_t further = k == 1 ? 0 : std::min(int32_t(random_below(uint32_t(k))), 7);
    for (int32_t i = 0; i < further; ++i) {
        // Half of a macabre mood's extras are remains or bones in equal shares; the other half
        // come from the common table.
        if (u.mood == MOOD_MACABRE && mood_start_draw() < MOOD_DRAW_HALF) {
            const bool remains = mood_start_draw() < MOOD_DRAW_HALF;
            job_item_requirementst *r = append(job, remains ? ITEM_TYPE_REMAINS : ITEM_TYPE_NONE, -1, 1);
            r->flags1 |= REQ1_BIT3;
            if (!remains) r->flags2 |= REQ2_BODY_PART | REQ2_ANY_BONE;
            continue;
        }
        further_requirement(job, u, glass);
    }
}

void start_strange_mood(unitst &u, int32_t eligible)
{
    // The old job has to go first, so that the unit is free when the mood job is assigned below.
    if (u.current_job) {
        job_cancel_reasonst taken;
        taken.kind = JOB_CANCEL_TAKEN_BY_MOOD;
        u.cancel_job(false, 0, true, &taken);
    }
    u.clear_pair_links();
    // The kind has to be in u.mood by the end of this step: the job type, the requirements and the
    // artifact's name all depend on it.
    announce_strange_mood(u, choose_strange_mood_kind(u));
    u.drop_hauled_items();
    u.mood_timeout = MOOD_DEADLINE;
    u.mood_claimed = 0;
    u.mood_skill = choose_mood_skill(u);

    jobst *job = new_job();
    job->job_type = mood_job_type(u.mood, u.mood_skill);
    // Filled before the job is assigned, so the unit receives it with its requirements complete.
    make_mood_requirements(*job, u, eligible, glass_made_so_far());
    u.clear_path();
    job->flags |= JOB_FLAG_REMOVE_ON_END;
    u.assign_job(job);
    name_artifact(u);
    u.mood_stage = 0;
}

// The early returns are ordered: the setting, the cooldown, a mood already running, the chance,
// the allowance and last the candidates. Only a running mood or a successful pick sets the
// cooldown again, so a check that fails otherwise is repeated at the next call.
void check_strange_mood()
{
    if (!d_init.play_flag(D_INIT_PLAY_ARTIFACTS)) return;
    // The dug-out ground the allowance reads is counted a share per check.
    advance_underground_tally(world);
    // A cooldown of 1000 uses up the next 1000 checks; the one after that looks at the units
    // again.
    if (plotinfo.strange_mood_cooldown > 0) {
        --plotinfo.strange_mood_cooldown;
        return;
    }
    int32_t eligible = 0;
    bool any_never_moody = false;
    for (unitst *u : world.units_active) {
        if ((u->flags1 & UNIT_FLAGS1_INACTIVE) || !u->is_player_civ_member()) continue;
        // Tested before eligibility, because a unit already in a mood is not eligible and would
        // otherwise be passed over.
        if (u->flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD) {
            plotinfo.strange_mood_cooldown = 1000;
            return;
        }
        if (!eligible_for_mood(*u)) continue;
        // Units that have had a mood are counted here too, though the draw below leaves them out.
        // The count goes on to set the number of extra requirements.
        ++eligible;
        if (!(u->flags1 & UNIT_FLAGS1_HAD_A_STRANGE_MOOD)) any_never_moody = true;
    }
    if (!strange_mood_check_passes(eligible, any_never_moody, mood_start_draw())) return;

    int64_t made = 0;
    for (int32_t n : itemmade_number) made += n;
    // The smaller limit rules. 1900 items made give 9, but 4 dug-out areas hold the allowance at
    // 4, so a mood may start after 3 finished ones and not after 4.
    const int64_t allowance = std::min<int64_t>(made / 200, revealed_underground_areas(world));
    if (allowance - plotinfo.strange_mood_count <= 0) return;

    // Holds positions in units_active, each repeated by weight, so an even draw over this list
    // favours the heavier professions.
    std::vector<size_t> weighted;
    for (size_t i = 0; i < world.units_active.size(); ++i) {
        unitst &u = *world.units_active[i];
        if (!eligible_for_mood(u) || (u.flags1 & UNIT_FLAGS1_HAD_A_STRANGE_MOOD)) continue;
        // Both links must be -1, so a unit with either one set is left out of the draw.
        if (u.relationship_ids[6] != -1 || u.relationship_ids[7] != -1) continue;
        weighted.insert(weighted.end(), size_t(candidate_weight(u.profession)), i);
    }
    // Returns before the cooldown is set, and keeps the draw below from being asked for a number
    // out of zero.
    if (weighted.empty()) return;
    plotinfo.strange_mood_cooldown = 1000;
    start_strange_mood(*world.units_active[weighted[random_below(uint32_t(weighted.size()))]], eligible);
}

// A timeout of 0 means no deadline is running, so the count is touched only while positive and
// reaches zero once. The return keeps the same call from causing a second breakdown through the
// lost-job test.
void advance_strange_mood_deadline(unitst &u)
{
    if (u.mood_timeout > 0 && --u.mood_timeout == 0) {
        suffer_breakdown(u, true, BREAKDOWN_ARTIFACT_FAILED);
        return;
    }
    // A mood whose job is gone cannot end any other way.
    if ((u.flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD) && !u.current_job) suffer_breakdown(u, true, BREAKDOWN_ARTIFACT_FAILED);
}

void end_strange_mood(unitst &u)
{
    u.flags1 &= ~UNIT_FLAGS1_IN_STRANGE_MOOD;
    u.mood = MOOD_NONE;
    u.mood_timeout = 0;
    // This count uses up the allowance in check_strange_mood and raises the number of extras later
    // moods may ask for.
    ++plotinfo.strange_mood_count;
}
