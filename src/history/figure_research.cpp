// Research by the learned professions: a scholar takes up a topic of its
// field it may study, works on it for experience in the topic's skill, and in
// time discovers it; the first discovery of a topic anywhere is marked as
// such. The nine fields differ only in their topics, their categories, the
// extra skills some topics train and the sky an astronomer must see.

#include <algorithm>
#include <cstdint>

#include "core/random.h"
#include "defs/converters/knowledge_topics.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_event_knowledge_discovered.h"
#include "history/knowledge_topics.h"
#include "history/world_site.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Passed as the limit with every experience gain made here.
constexpr int32_t RESEARCH_EXPERIENCE_CAP = 18000;
constexpr int32_t TOPIC_DRAWS = 10;
constexpr int32_t DISCOVERY_ROLL_LIMIT = 10;
constexpr uint32_t DISCOVERY_CHANCE = 42949673;  // one in 50 of 2^31-1
constexpr int32_t GIVE_UP_POINTS = 99999;
// Rows within this distance (on a 257-row world) of a pole see the sky the
// astronomer's polar topics need.
constexpr int32_t POLAR_ROWS = 200;

// An extra skill some topics of the field train while one is researched;
// the topic bits end at the first -1.
struct extra_gainst {
    int32_t bits[6];
    int16_t skill;
    uint32_t span;  // the gain is random_below(span)
};
// Fills an unused gain slot; research_field skips it by its skill of -1.
constexpr extra_gainst NO_GAIN{{-1, -1, -1, -1, -1, -1}, -1, 0};

struct research_fieldst {
    // Topics are numbered from 0 through the whole field, 32 to a category word, and run on into
    // the following categories. Medicine, with 65 topics from category 9, thus uses 9, 10 and 11.
    int32_t first_category;
    int32_t topics;
    extra_gainst gains[2];
    bool astronomy;
};

constexpr research_fieldst PHILOSOPHY{0, 37, {NO_GAIN, NO_GAIN}, false};
constexpr research_fieldst MATHEMATICS{2, 49, {NO_GAIN, NO_GAIN}, false};
constexpr research_fieldst HISTORY{4,
                                   20,
                                   {{{3, -1, -1, -1, -1, -1}, SKILL_ORGANIZATION, 501},
                                    {{12, 13, -1, -1, -1, -1}, SKILL_RECORD_KEEPING, 501}},
                                   false};
constexpr research_fieldst ASTRONOMY{
    5, 20, {{{14, 15, 17, -1, -1, -1}, SKILL_RECORD_KEEPING, 501}, NO_GAIN}, true};
constexpr research_fieldst NATURE{6,
                                  13,
                                  {{{1, 4, 5, 6, 8, 9}, SKILL_TRACKING, 251},
                                   {{1, 4, 5, 6, 8, 9}, SKILL_RECORD_KEEPING, 251}},
                                  false};
constexpr research_fieldst CHEMISTRY{7, 24, {{{0, 1, 3, 4, 11, 12}, SKILL_RECORD_KEEPING, 501}, NO_GAIN}, false};
constexpr research_fieldst GEOGRAPHY{8, 22, {{{14, -1, -1, -1, -1, -1}, SKILL_RECORD_KEEPING, 501}, NO_GAIN}, false};
constexpr research_fieldst MEDICINE{9, 65, {NO_GAIN, NO_GAIN}, false};
constexpr research_fieldst ENGINEERING{12, 62, {NO_GAIN, NO_GAIN}, false};

bool names_bit(const extra_gainst &gain, int32_t bit)
{
    // A bit of -1 can only meet the filler entries, and then the answer is false.
    for (int32_t b : gain.bits)
        if (b == bit) return b != -1;
    return false;
}

int32_t skill_experience(const history_figurest &figure, int16_t skill)
{
    const history_figure_skill_profilest *profile = figure.info ? figure.info->skills.get() : nullptr;
    if (!profile) return 0;
    // Skills and experience are parallel lists; the walk stops at the end of the shorter one.
    for (size_t i = 0; i < profile->skills.size() && i < profile->experience.size(); ++i)
        if (profile->skills[i] == skill) return profile->experience[i];
    return 0;
}

// Whether the astronomer's site lies near enough to a pole; true away from
// any site, false in a world without poles.
bool sees_polar_sky(const history_figurest &figure)
{
    const histfig_state_profilest *where = figure.get_whereabouts();
    const world_datast *data = world.world_data;
    const world_sitest *site = where && data && where->site_id != -1 ? data->find_site(where->site_id) : nullptr;
    if (!site) return true;
    const int32_t h = data->height;
    // Also keeps the division below from dividing by zero on a world one row high.
    if (h < 2) return true;
    // Stretches row distances to the 257-row scale: a world of 129 rows gives 2, so with the pole
    // at row 0, row 99 counts as 198 and passes, while row 100 counts as 200 and fails. Taller
    // worlds keep a scale of 1.
    const int32_t scale = std::max(1, 256 / (h - 1));
    const int32_t y = site->pos_y;
    switch (data->pole) {
    case -1: return false;
    case 0: return y * scale < POLAR_ROWS;
    case 1: return (h - y - 1) * scale < POLAR_ROWS;
    case 2: {
        // With a pole at each edge the distance grows by two per row towards the middle. For 129
        // rows, row 10 gives 20, row 64 gives 128 and row 128 gives 0.
        int32_t d = y < h / 2 ? 2 * y : 2 * (h / 2) + h - 2 * y - 1;
        d = std::clamp(d, 0, h - 1);
        return d * scale < POLAR_ROWS;
    }
    default: return true;
    }
}

knowledge_flagsst known_topics(const histfig_knowledgest &known)
{
    knowledge_flagsst flags;
    for (int32_t c = 0; c < KNOWLEDGE_WORD_COUNT; ++c) flags.word[c] = uint32_t(known.topic_words[c]);
    return flags;
}

int32_t discovery_divisor(int32_t tier)
{
    // Points needed for each discovery roll. A tier outside 1 to 4 gives 0, which research_field
    // takes as no chance of discovery.
    switch (tier) {
    case 1: return 2500;
    case 2: return 5000;
    case 3: return 10000;
    case 4: return 20000;
    default: return 0;
    }
}

// One session of research: choose a goal if there is none, gain experience, add points, then roll
// for discovery. The goal and its points stay in the figure's knowledge between calls, so a topic
// is normally worked on over many sessions.
void research_field(history_figurest &figure, const research_fieldst &field)
{
    if (!figure.info) return;
    histfig_knowledgest &known = figure.ensure_knowledge();
    if (known.research_goal_category == -1) {
        const bool sky = field.astronomy && sees_polar_sky(figure);
        const knowledge_flagsst flags = known_topics(known);
        bool chosen = false;
        // Topics are drawn blindly and may repeat. If none of the draws is learnable, the session
        // ends without experience or points, and the next call tries again.
        for (int32_t draw = 0; draw < TOPIC_DRAWS && !chosen; ++draw) {
            const int32_t t = int32_t(random_below(uint32_t(field.topics)));
            // Topic 35 of philosophy falls in category 1 as bit 3, so its flag is 8.
            const int32_t category = field.first_category + t / 32;
            const uint32_t bit = 1u << (t % 32);
            if (!knowledge_topic_learnable(flags, category, bit, ::year, sky)) continue;
            known.research_goal_category = category;
            known.research_goal_bits = int32_t(bit);
            // Dropping a goal clears only its category, so the old points must be reset here or
            // they would count towards the new topic.
            known.research_points = 0;
            chosen = true;
        }
        if (!chosen) return;
    }
    const int32_t category = known.research_goal_category;
    const uint32_t flag = uint32_t(known.research_goal_bits);
    int16_t skill = -1;
    int32_t tier = 0;
    get_knowledge_topic_skill(uint32_t(category), flag, skill, tier);
    int32_t experience = 0;
    if (skill != -1) {
        figure.add_skill_experience(skill, int32_t(random_below(501)), RESEARCH_EXPERIENCE_CAP);
        const int32_t bit = flag_bit_index(flag);
        // Gains are matched by bit alone, without the category. That is unambiguous only because
        // the fields with gains have at most 32 topics and so fit in one category.
        for (const extra_gainst &gain : field.gains)
            if (gain.skill != -1 && names_bit(gain, bit))
                figure.add_skill_experience(gain.skill, int32_t(random_below(gain.span)), RESEARCH_EXPERIENCE_CAP);
        // Read after the gain above, so this session's experience already counts towards the
        // points.
        experience = skill_experience(figure, skill);
    }
    // Skill speeds research: a figure with 3000 experience adds 3100 points, one with none adds
    // 100. The sum is made in 64 bits and capped so it cannot overflow.
    known.research_points = int32_t(std::min<int64_t>(int64_t(known.research_points) + experience + 100, INT32_MAX));

    if (const int32_t divisor = discovery_divisor(tier)) {
        // A tier 2 topic at 12000 points gets 2 rolls. Below one divisor there are none, so harder
        // topics need more work before any chance of discovery.
        const int32_t rolls = std::min(known.research_points / divisor, DISCOVERY_ROLL_LIMIT);
        for (int32_t roll = 0; roll < rolls; ++roll) {
            if (random_draw() >= DISCOVERY_CHANCE) continue;
            auto *event = new history_event_knowledge_discoveredst();
            event->hfid = figure.global_id;
            event->knowledge_category = category;
            event->knowledge_flag = flag;
            if (category >= 0 && category < KNOWLEDGE_WORD_COUNT) {
                uint32_t &first = world.history.knowledge_flags.word[category];
                // The world's flag is tested before it is set, so only the earliest discovery is
                // marked as first; the figure's own knowledge is updated either way.
                if (!(first & flag)) {
                    first |= flag;
                    event->discovery_flags |= KNOWLEDGE_DISCOVERED_FIRST;
                }
                known.topic_words[category] |= int32_t(flag);
            }
            world.history.register_event(event);
            // Frees the figure to draw a new topic in its next session.
            known.research_goal_category = -1;
            return;
        }
    }
    // Without a discovery the topic may still be dropped, by chance or after too many points. The
    // progress is then lost, since choosing a goal starts again from 0.
    if (random_one_in(50) || known.research_points > GIVE_UP_POINTS) known.research_goal_category = -1;
}

}  // namespace

void history_figurest::research_philosophy() { research_field(*this, PHILOSOPHY); }
void history_figurest::research_mathematics() { research_field(*this, MATHEMATICS); }
void history_figurest::research_history() { research_field(*this, HISTORY); }
void history_figurest::research_astronomy() { research_field(*this, ASTRONOMY); }
void history_figurest::research_nature() { research_field(*this, NATURE); }
void history_figurest::research_chemistry() { research_field(*this, CHEMISTRY); }
void history_figurest::research_geography() { research_field(*this, GEOGRAPHY); }
void history_figurest::research_medicine() { research_field(*this, MEDICINE); }
void history_figurest::research_engineering() { research_field(*this, ENGINEERING); }

void history_figurest::research_by_profession()
{
    // The profession picks the field only when a new goal is drawn; a goal already held is
    // continued whatever its category.
    switch (u_type) {
    case PROFESSION_PHILOSOPHER: research_philosophy(); break;
    case PROFESSION_MATHEMATICIAN: research_mathematics(); break;
    case PROFESSION_HISTORIAN: research_history(); break;
    case PROFESSION_ASTRONOMER: research_astronomy(); break;
    case PROFESSION_NATURALIST: research_nature(); break;
    case PROFESSION_CHEMIST: research_chemistry(); break;
    case PROFESSION_GEOGRAPHER: research_geography(); break;
    case PROFESSION_DOCTOR: research_medicine(); break;
    case PROFESSION_ENGINEER: research_engineering(); break;
    default: break;
    }
}
