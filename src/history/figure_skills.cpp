// A figure's skills: experience added to the skill profile, scaled by how
// quickly the figure's caste learns each skill.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "world/world.h"

namespace {

constexpr int32_t SKILL_EXPERIENCE_LIMIT = 1000000000;

// 0 to 99 from one draw.
int32_t percent_draw() { return int32_t(random_draw() / 21474837u); }

// The amount the caste's rate for the skill turns `amount` into; small
// amounts at an uneven rate are decided point by point.
int32_t scaled_amount(int32_t amount, int32_t rate)
{
    if (amount <= 0 || rate == 100) return amount;
    const int32_t scaled = int32_t(int64_t(amount) * rate / 100);
    if (rate < 100) {
        if (scaled > 0 || amount >= 100) return scaled;
        int32_t kept = 0;
        for (int32_t i = 0; i < amount; ++i) kept += percent_draw() < rate;
        return kept;
    }
    if (scaled != amount) return scaled;
    int32_t extra = 0;
    for (int32_t i = 0; i < amount; ++i)
        for (int32_t k = 1; k <= 4; ++k) extra += percent_draw() + 100 * k < rate;
    return amount + extra;
}

}  // namespace

int32_t skill_profile_add_experience(history_figure_skill_profilest &profile, int16_t skill, int32_t amount,
                                     int32_t cap)
{
    // The experience list runs beside the skill list; a damaged pair is
    // evened out rather than read past.
    profile.experience.resize(profile.skills.size(), 0);
    const auto at = std::find(profile.skills.begin(), profile.skills.end(), skill);
    if (at == profile.skills.end()) {
        if (amount <= 0) return -1;
        profile.skills.push_back(skill);
        profile.experience.push_back(std::min(amount, cap));
        return int32_t(profile.skills.size() - 1);
    }
    const size_t i = size_t(at - profile.skills.begin());
    const int64_t had = profile.experience[i];
    int64_t now = had + amount;
    if (amount > 0 && now > cap) now = had < cap ? cap : had;
    profile.experience[i] = int32_t(std::clamp<int64_t>(now, 0, SKILL_EXPERIENCE_LIMIT));
    return int32_t(i);
}

int32_t history_figurest::add_skill_experience(int16_t skill, int32_t amount, int32_t cap)
{
    if (const histfig_curse_infost *curse = get_curse_info(); curse && !curse->name.empty()) return -1;
    const caste_rawst *caste_raw = world.raws.creatures.get_caste(race, caste);
    if (!caste_raw || !caste_raw->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return -1;
    // A rate of -1 marks a skill the caste never learns.
    const int32_t rate =
        skill >= 0 && skill < CASTE_SKILL_RATES ? std::max(0, caste_raw->skill_rate_improve[skill]) : 100;
    const int32_t gained = scaled_amount(amount, rate);
    if (!info) info = new histfig_infost();
    if (!info->skills) {
        info->skills = std::make_unique<history_figure_skill_profilest>();
        for (size_t n = std::min(caste_raw->natural_skill_id.size(), caste_raw->natural_skill_exp.size()); n-- > 0;)
            skill_profile_add_experience(*info->skills, caste_raw->natural_skill_id[n], caste_raw->natural_skill_exp[n],
                                         SKILL_EXPERIENCE_LIMIT);
    }
    return skill_profile_add_experience(*info->skills, skill, gained, cap);
}
