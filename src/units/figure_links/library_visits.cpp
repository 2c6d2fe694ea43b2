// A scholar's visit to a library of its site: the library may ask for an
// artifact lying in an unowned site of the same region, and the figure reads
// one work kept there and learns from it.

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/artifact_whereabouts.h"
#include "history/entity.h"
#include "history/figure_plots.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/identity.h"
#include "history/intrigue_plot.h"
#include "history/art_forms.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_event_hf_learns_secret.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "defs/skills.h"
#include "units/personality.h"
#include "units/secret_learning.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t LIBRARY_VISIT_GAP = 8400;     // one week
constexpr int32_t LIBRARY_REQUEST_GAP = 33600;  // four weeks
// The gathering loop stops here, so the random choice is made among the first 300 fitting
// artifacts in the order of the world's list.
constexpr size_t LIBRARY_CANDIDATE_LIMIT = 300;
constexpr uint32_t ITEM_FLAGS2_NOT_FOR_LIBRARIES = 1u << 4;
constexpr int32_t ARTIFACT_FLAG_UNREADABLE = 1;
constexpr int32_t REQUEST_FLAG_FREE = 1;
constexpr int32_t KNOWLEDGE_STYLE_PLAIN = 0;
constexpr int32_t KNOWLEDGE_STYLE_TAUGHT = 5;
constexpr int32_t TOPIC_CATEGORIES = 14;
constexpr int16_t SLAB_OF_SECRET = 6;
// A slab that names a figure and the true names it goes by.
constexpr int16_t SLAB_OF_TRUE_NAME = 26;
// What reading teaches: 0 to 500 experience a skill, held at 18000.
constexpr uint32_t READING_EXPERIENCE_DIVISOR = 4286395;
constexpr int32_t READING_EXPERIENCE_CAP = 18000;
// A work's persuasion is the number of results out of 50 that sway the reader: persuasion 10
// succeeds on rolls 0 to 9, and 50 or more on every roll.
constexpr uint32_t PERSUASION_ROLL = 50;

int64_t ticks_since(int32_t then_year, int32_t then_tick)
{
    // The year difference is widened before the multiplication so that a long span of years cannot
    // overflow 32 bits. From tick 5000 of one year to tick 200 of the next gives TICKS_PER_YEAR -
    // 4800.
    return int64_t(::year - then_year) * TICKS_PER_YEAR + ::season_count - then_tick;
}

// A year of -1 means the thing has not happened yet and is never recent. The gap is exclusive:
// once exactly gap ticks have passed, the answer is false.
bool recent(int32_t then_year, int32_t then_tick, int32_t gap)
{
    return then_year != -1 && ticks_since(then_year, then_tick) < gap;
}

// A book counts by its type alone, while a tool must have the use of containing writing. Every
// other item type is refused.
bool holds_writing(const itemst &item)
{
    if (item.get_type() == ITEM_TYPE_BOOK) return true;
    const auto *tool = item.get_type() == ITEM_TYPE_TOOL ? dynamic_cast<const item_toolst *>(&item) : nullptr;
    return tool && tool->has_tool_use(TOOL_USE_CONTAIN_WRITING);
}

// Gives -1 when there is no world data or the site lies outside the map. Callers must rule out -1
// before comparing, or two sites without a region would seem to share one.
int32_t region_of(const world_sitest &site)
{
    const world_datast *data = world.world_data;
    if (!data || !data->in_map(site.pos_x, site.pos_y))
        return -1;
    return data->square(site.pos_x, site.pos_y).region_index;
}

// Searches the whole list and appends at the end, so it suits lists that are not kept sorted. An
// id of -1 stands for none and is dropped.
void add_once(std::vector<int32_t> &list, int32_t value)
{
    if (value != -1 && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The topic bits a work of each kind gives: word index and bits.
struct work_topicst {
    int16_t type;
    int32_t word;
    int32_t bits;
};
// A type may set several bits of one word: type 15 has 7 << 8, which is bits 8, 9 and 10 of word
// 4. A type without a row here gives no bits by this route.
constexpr work_topicst WORK_TOPICS[] = {
    {5, 4, 1 << 8},  {6, 4, 1 << 11}, {11, 0, 1 << 5},  {14, 4, 3 << 8},        {15, 4, 7 << 8},
    {16, 4, 1 << 12}, {17, 4, 1 << 13}, {18, 4, 1 << 14}, {19, 4, 3 << 14},       {20, 4, 1 << 17},
    {21, 4, 3 << 18}, {23, 5, 1 << 11}, {24, 5, 1 << 11},
};

// Types 8 to 10 fall in the gap and are not remembered by this test, though read_item still
// records such a work when it teaches a scholarly topic.
bool work_is_kept(int16_t type)
{
    return type == 5 || type == 6 || type == 7 || (type >= 11 && type <= 24);
}

// Where the library's site and the figure believe the artifact lies: its
// own record, then what the site's owner has heard, what the figure has
// heard, and the incidents the figure knows of.
artifact_whereaboutsst believed_whereabouts(const artifact_recordst &artifact, const world_sitest &site,
                                            const history_figurest &figure)
{
    // The belief is a separate value that each source may amend in turn, so the artifact's own
    // record is left as it was.
    artifact_whereaboutsst belief = artifact_whereabouts_from_record(artifact);
    if (const historical_entityst *owner = get_site_owner(site)) update_known_whereabouts(belief, owner->knowledge);
    if (const histfig_knowledgest *known = figure.info ? figure.info->knowledge : nullptr) {
        update_known_whereabouts(belief, known->known_topics);
        update_known_whereabouts_from_incidents(belief, known->incident_reports);
    }
    return belief;
}


}  // namespace

// Two time stamps on the library hold requests back: lib_ref_a and lib_ref_b date the last search,
// lib_ref_c and lib_ref_d the last search that found a candidate. Both gaps must have run out
// before the artifacts are gone through again.
void nemesis_recordst::request_library_artifact(world_sitest *site, abstract_building_libraryst *library)
{
    if (!site || !library || !figure) return;
    if (recent(library->lib_ref_a, library->lib_ref_b, LIBRARY_VISIT_GAP)) return;
    if (recent(library->lib_ref_c, library->lib_ref_d, LIBRARY_REQUEST_GAP)) return;
    // Stamped before the search, so a search that finds nothing also makes the library wait out
    // the shorter gap.
    library->lib_ref_a = ::year;
    library->lib_ref_b = ::season_count;

    const int32_t region = region_of(*site);
    std::vector<artifact_recordst *> candidates;
    for (artifact_recordst *artifact : world.artifacts) {
        if (candidates.size() >= LIBRARY_CANDIDATE_LIMIT) break;
        const itemst *item = artifact ? artifact->item : nullptr;
        if (!item || (item->flags2 & ITEM_FLAGS2_NOT_FOR_LIBRARIES) || !holds_writing(*item)) continue;
        const artifact_whereaboutsst belief = believed_whereabouts(*artifact, *site, *figure);
        // An artifact with no believed site cannot be asked for, and one believed to be at this
        // site needs no request.
        if (belief.site_id == -1 || belief.site_id == site->id || !world.world_data) continue;
        const world_sitest *there = world.world_data->find_site(belief.site_id);
        if (!there || region == -1 || region_of(*there) != region || get_site_owner(*there)) continue;
        candidates.push_back(artifact);
    }
    if (candidates.empty()) return;
    // The early return above keeps the list from being empty here, so the roll has at least one
    // result to give.
    const artifact_recordst *wanted = candidates[random_below((uint32_t)candidates.size())];
    library->lib_ref_c = ::year;
    library->lib_ref_d = ::season_count;

    const int32_t figure_id = figure->global_id;
    // An open request by the same figure for the same artifact is renewed with today's date
    // instead of being entered twice. One whose state or ref_a has moved on does not match, and a
    // new entry is made.
    for (library_artifact_requestst &request : library->requests)
        if (!(request.flags & REQUEST_FLAG_FREE) && request.state == 0 && request.ref_a == -1 &&
            request.figure_id == figure_id && request.artifact_id == wanted->id) {
            request.site_id = site->id;
            request.structure_id = library->id;
            request.year = ::year;
            request.tick = ::season_count;
            return;
        }
    // A freed entry is used again before the list grows. The pointer is taken after any growth and
    // nothing is added afterwards, so it stays valid while the fields are filled.
    library_artifact_requestst *slot = nullptr;
    for (library_artifact_requestst &request : library->requests)
        if (request.flags & REQUEST_FLAG_FREE) {
            slot = &request;
            break;
        }
    if (!slot) slot = &library->requests.emplace_back();
    *slot = library_artifact_requestst();
    slot->year = ::year;
    slot->tick = ::season_count;
    slot->figure_id = figure_id;
    slot->artifact_id = wanted->id;
    slot->site_id = site->id;
    slot->structure_id = library->id;
}

void nemesis_recordst::read_in_library(world_sitest *site, abstract_buildingst *library)
{
    if (!site || !library) return;
    const auto *holding = library->get_type() == ABSTRACT_BUILDING_LIBRARY
                              ? static_cast<const abstract_building_libraryst *>(library)
                              : nullptr;
    // One roll covers two lists laid end to end, the site's artifacts and then the library's
    // copies. With 3 artifacts and 2 copies, a pick of 4 is the copy at index 1. A building that
    // is not a library adds no copies.
    const size_t at_site = site->artifacts.size();
    const size_t total = at_site + (holding ? holding->copied_artifact_ids.size() : 0);
    if (total == 0) return;
    const size_t pick = random_below((uint32_t)total);
    const artifact_recordst *artifact = nullptr;
    if (pick < at_site) {
        artifact = site->artifacts[pick];
        // An unreadable pick ends the visit with nothing read; there is no second roll.
        if (artifact && artifact->flags.is_set(ARTIFACT_FLAG_UNREADABLE)) return;
    } else {
        // The pick can only reach past the site's artifacts when copies were counted, so holding
        // is not null here.
        artifact = find_artifact_record(holding->copied_artifact_ids[pick - at_site]);
    }
    if (artifact && artifact->item) read_item(artifact->item);
}

// Gathers the ids of works and secrets from the item first and applies them afterwards, because
// the works themselves can add further secrets. Each id is gathered once, so a work found in
// several improvements is read once.
void nemesis_recordst::read_item(itemst *item)
{
    if (!item || !figure) return;
    std::vector<int32_t> works;
    std::vector<int32_t> secrets;
    if (const auto *made = dynamic_cast<const item_constructedst *>(item)) {
        const bool book = item->get_type() == ITEM_TYPE_BOOK;
        const bool writing = holds_writing(*item);
        for (const itemimprovementst *improvement : made->improvements) {
            // A book also passes holds_writing, so both its writings and its pages are searched; a
            // writing tool is searched for pages only.
            if (book)
                if (const auto *w = dynamic_cast<const itemimprovement_writingst *>(improvement))
                    for (int32_t id : w->contents) add_unique_to_binary_vector(id, works);
            if (writing)
                if (const auto *p = dynamic_cast<const itemimprovement_pagesst *>(improvement))
                    for (int32_t id : p->contents) add_unique_to_binary_vector(id, works);
        }
    }
    // A slab carved with a secret teaches that secret and holds no work.
    if (const auto *slab = dynamic_cast<const item_slabst *>(item); slab && slab->engraving_type == SLAB_OF_SECRET)
        add_once(secrets, slab->slab_target);
    if (const auto *slab = dynamic_cast<const item_slabst *>(item); slab && slab->engraving_type == SLAB_OF_TRUE_NAME)
        learn_true_names(*figure, slab->slab_target);
    histfig_knowledgest &known = figure->ensure_knowledge();
    // Set only by scholarly topics: a work that gives just a form, a value or a secret earns no
    // skill experience.
    bool learned = false;
    for (int32_t work_id : works) {
        const written_contentst *work = find_in_id_vector_or_null(world.written_contents, work_id);
        if (!work) continue;
        if (work_is_kept(work->type)) add_unique_to_binary_vector(work->id, known.known_written_contents);
        // The bits are merged in, so topics known from earlier reading remain.
        for (const work_topicst &topic : WORK_TOPICS)
            if (topic.type == work->type) known.topic_words[topic.word] |= topic.bits;
        if (work->type == 7) add_once(known.known_poetic_forms, work->form_id);
        if (work->type == 12) add_once(known.known_musical_forms, work->form_id);
        if (work->type == 13) add_once(known.known_dance_forms, work->form_id);
        for (size_t i = 0; i < work->refs.size(); ++i) {
            general_refst *ref = work->refs[i];
            // The styles run parallel to the references but may be fewer. A missing one becomes
            // -1, which is neither plain nor taught, so a topic without a style teaches nothing.
            const int32_t style = i < work->ref_styles.size() ? work->ref_styles[i] : -1;
            if (const auto *secret = dynamic_cast<const general_ref_interactionst *>(ref)) {
                add_once(secrets, secret->interaction_id);
            } else if (const auto *value = dynamic_cast<const general_ref_value_levelst *>(ref)) {
                // A persuasive work may move what the reader holds dear.
                if (random_below(PERSUASION_ROLL) < uint32_t(std::max(0, work->persuasion)) && figure->info &&
                    figure->info->personality) {
                    bool changed = false;
                    figure->info->personality->personality.shift_value_toward(*value, &changed);
                }
            } else if (const auto *topic = dynamic_cast<const general_ref_knowledge_scholar_flagst *>(ref)) {
                if (style != KNOWLEDGE_STYLE_PLAIN && style != KNOWLEDGE_STYLE_TAUGHT) continue;
                const int32_t category = topic->knowledge_category;
                // The category indexes topic_words directly, so anything outside 0 to 13 must be
                // turned away first.
                if (category < 0 || category >= TOPIC_CATEGORIES) continue;
                known.topic_words[category] |= topic->knowledge_flags;
                // The research goal is dropped only when the topic's bits equal it exactly: a goal
                // of bits 6 stays open after reading bits 2 or bits 7.
                if (known.research_goal_category == category && known.research_goal_bits == topic->knowledge_flags) {
                    known.research_goal_category = -1;
                    known.research_goal_bits = 0;
                }
                add_unique_to_binary_vector(work->id, known.known_written_contents);
                learned = true;
            }
        }
    }
    if (learned)
        for (int16_t skill : {int16_t(SKILL_READING), int16_t(SKILL_KNOWLEDGE_ACQUISITION)})
            figure->add_skill_experience(skill, int32_t(random_draw() / READING_EXPERIENCE_DIVISOR),
                                         READING_EXPERIENCE_CAP);
    // Stays null for an ordinary item, and the secret is then recorded without a source artifact.
    const artifact_recordst *artifact = (item->flags & ITEM_FLAG_ARTIFACT) ? artifact_record_of(*item) : nullptr;
    for (int32_t secret : secrets) {
        // The binary search relies on known_secrets being sorted, which the sorted insertion below
        // maintains. A secret already known is skipped whole, so its effects are not applied again
        // on another reading.
        if (std::binary_search(known.known_secrets.begin(), known.known_secrets.end(), secret)) continue;
        add_unique_to_binary_vector(secret, known.known_secrets);
        if (const interactionst *interaction = record_learned_secret(*figure, artifact, secret))
            for_each_secret_effect(*figure, *interaction, [&](interaction_effectst &effect) {
                effect.apply_to_figure(figure, interaction, false);
            });
        // Runs for each newly learned secret, even when no interaction was returned and no effects
        // were applied.
        take_up_the_dead(this, *figure);
    }
}
