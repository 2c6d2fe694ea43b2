/*
 * Works out what written works can teach a figure, and records topics learned. One part strikes
 * topics from a caller's array of candidate words: it goes from an item's improvements to its work
 * ids, from those to the works in the world, and clears the topic bits they name. Another tests
 * whether an item holds a secret, a true name or a work the figure lacks, and the choice of a book
 * uses that test to filter reachable items before drawing one at random. Learning a topic sets its
 * bits in the knowledge record and gives the unit an emotion.
 */
#include "units/scholar_knowledge.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/converters/knowledge_topics.h"
#include "defs/item_types.h"
#include "history/art_forms.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "units/personality.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// How a work treats a topic it names: only these teach it.
constexpr int32_t TOPIC_STYLE_PLAIN = 0, TOPIC_STYLE_TAUGHT = 5;

// Ids that find no work are passed over. Each reference is paired with the style at the same
// index; one beyond the end of the styles gets -1 and so clears nothing. The category is checked
// because it indexes the words directly.
void clear_covered(const std::vector<int32_t> &work_ids, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    for (int32_t id : work_ids) {
        const written_contentst *work = find_in_id_vector_or_null(world.written_contents, id);
        if (!work) continue;
        for (size_t i = 0; i < work->refs.size(); ++i) {
            const int32_t style = i < work->ref_styles.size() ? work->ref_styles[i] : -1;
            if (style != TOPIC_STYLE_PLAIN && style != TOPIC_STYLE_TAUGHT) continue;
            const auto *topic = dynamic_cast<const general_ref_knowledge_scholar_flagst *>(work->refs[i]);
            if (!topic || topic->knowledge_category < 0 || topic->knowledge_category >= SCHOLAR_CATEGORY_COUNT)
                continue;
            // With candidates 0b1110 and a work naming 0b0110, 0b1000 is left. Bits already clear
            // stay clear, so several works may cover the same topic.
            words[topic->knowledge_category] &= ~uint32_t(topic->knowledge_flags);
        }
    }
}

// The improvement type decides which works count, so pages and writing share one walk. An item
// that is not a constructed one has no improvements to look at and leaves the words as they were.
template <class Improvement>
void clear_by_improvement(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return;
    for (const itemimprovementst *improvement : made->improvements)
        if (const auto *kept = dynamic_cast<const Improvement *>(improvement)) clear_covered(kept->contents, words);
}

constexpr int16_t SLAB_OF_SECRET = 6, SLAB_OF_TRUE_NAMES = 26;
constexpr int32_t IDENTITY_TRUE_NAME = 2;
constexpr int32_t CIRCUMSTANCE_LEARNED_TOPIC = 191;
// What keeps an item from being read, and what keeps one held in a container
// (the container may be building-bound, but not be held or in use itself).
constexpr uint32_t BOOK_NOT_FREE = 0xe90c32u, BOOK_HOLDER_NOT_FREE = 0xe90c1au;
constexpr size_t BOOK_CHOICE_LIMIT = 100;

// No works means nothing to read, even for a figure without a record. The binary search needs
// known_written_contents kept in ascending order; otherwise a work already read could be taken as
// unread.
bool any_unread(const std::vector<int32_t> &work_ids, const histfig_knowledgest *known)
{
    if (work_ids.empty()) return false;
    if (!known) return true;
    const std::vector<int32_t> &read = known->known_written_contents;
    return std::any_of(work_ids.begin(), work_ids.end(),
                       [&](int32_t id) { return !std::binary_search(read.begin(), read.end(), id); });
}

// Whether the figure knows the identity as one the other goes by, from a
// meeting or by hearsay.
bool knows_identity(const history_figurest &figure, int32_t other_id, int32_t identity_id)
{
    const history_figure_relationship_profilest *profile =
        figure.info ? figure.info->relationship.get() : nullptr;
    if (!profile) return false;
    const auto holds = [identity_id](const std::vector<int32_t> &ids) {
        return std::find(ids.begin(), ids.end(), identity_id) != ids.end();
    };
    for (const auto &seen : profile->hf_visual)
        if (seen && seen->hf_id == other_id && holds(seen->known_identity_id)) return true;
    for (const auto &heard : profile->hf_historical)
        if (heard && heard->hf_id == other_id && holds(heard->known_identity_id)) return true;
    return false;
}

}  // namespace

// Gathers the set bits in a list and draws an index into it: 0b1010 gives the list 2, 8, and a
// draw of 1 returns 8.
uint32_t random_set_bit(uint32_t word)
{
    uint32_t bits[32];
    uint32_t count = 0;
    for (uint32_t b = 0; b < 32; ++b)
        if (word & (1u << b)) bits[count++] = 1u << b;
    if (count == 0) return 0;
    if (count == 1) return bits[0];
    return bits[random_below(count)];
}

void clear_written_knowledge_pages(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    clear_by_improvement<itemimprovement_pagesst>(item, words);
}

void clear_written_knowledge_writing(const itemst &item, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    clear_by_improvement<itemimprovement_writingst>(item, words);
}

bool history_figurest::lacks_knowledge_in(const itemst &item) const
{
    const history_figurest &figure = *this;
    const histfig_knowledgest *known = figure.info ? figure.info->knowledge : nullptr;
    // A slab with a secret is settled here, without a look at its improvements. A slab of true
    // names returns only when one of the names is unknown, and otherwise goes on to the
    // improvements like other items.
    if (const auto *slab = item.get_type() == ITEM_TYPE_SLAB ? dynamic_cast<const item_slabst *>(&item) : nullptr) {
        if (slab->engraving_type == SLAB_OF_SECRET && slab->slab_target != -1)
            return !known || std::find(known->known_secrets.begin(), known->known_secrets.end(), slab->slab_target) ==
                                 known->known_secrets.end();
        if (slab->engraving_type == SLAB_OF_TRUE_NAMES && slab->slab_target != -1 &&
            world.history.find_figure(slab->slab_target)) {
            for (const identityst *identity : world.identities)
                if (identity && identity->kind == IDENTITY_TRUE_NAME && identity->user_hfid == slab->slab_target &&
                    !knows_identity(figure, slab->slab_target, identity->id))
                    return true;
        }
    }
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return false;
    const bool book = item.get_type() == ITEM_TYPE_BOOK;
    for (const itemimprovementst *improvement : made->improvements) {
        // Pages count only on an item of the book type, while writing counts on any constructed
        // item.
        if (book)
            if (const auto *pages = dynamic_cast<const itemimprovement_pagesst *>(improvement);
                pages && any_unread(pages->contents, known))
                return true;
        if (const auto *writing = dynamic_cast<const itemimprovement_writingst *>(improvement);
            writing && any_unread(writing->contents, known))
            return true;
    }
    return false;
}

bool unitst::learn_topic(histfig_knowledgest &known, int32_t category, int32_t flag)
{
    if (category >= 0 && category < SCHOLAR_CATEGORY_COUNT) {
        int32_t &word = known.topic_words[category];
        // A flag of several bits counts as known only when all of them are set: with the word at
        // 0b01 and a flag of 0b11 the topic is learned and the word becomes 0b11. A flag of 0
        // returns here for any valid category.
        if ((word & flag) == flag) return false;
        word |= flag;
    }
    if (known.research_goal_category == category && known.research_goal_bits == flag)
        known.research_goal_category = -1;
    thought_circumstancest thought;
    thought.kind = CIRCUMSTANCE_LEARNED_TOPIC;
    thought.subject = category;
    thought.subject2 = flag_bit_index(uint32_t(flag));
    thought.strength = 100;
    add_emotion(thought);
    return true;
}

void unitst::choose_book_to_read(int32_t site_id, int32_t location_id, itemst *&item, int32_t &zone_id) const
{
    const unitst &unit = *this;
    item = nullptr;
    zone_id = -1;
    std::vector<const building_civzonest *> rooms;
    for (const buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        const auto *room = dynamic_cast<const building_civzonest *>(b);
        if (room && room->type != CIVZONE_TYPE_BEDROOM && room->room.extents && room->site_id == site_id &&
            room->location_id == location_id)
            rooms.push_back(room);
    }
    if (rooms.empty()) return;
    // Without a figure there is no knowledge to compare, so the test further down is skipped and
    // an item that passes the others is kept.
    const history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
    struct keptst {
        itemst *item;
        int32_t zone_id;
    };
    std::vector<keptst> kept;
    for (int16_t type : {int16_t(ITEM_TYPE_BOOK), int16_t(ITEM_TYPE_TOOL)}) {
        const std::vector<itemst *> *list = world.items.list(item_type_list_number(type));
        if (!list) continue;
        for (itemst *candidate : *list) {
            // The limit holds for both lists together: once books have filled it, the tool list is
            // left at its first item.
            if (kept.size() >= BOOK_CHOICE_LIMIT) break;
            if (!candidate || (candidate->flags & BOOK_NOT_FREE)) continue;
            // Only the direct holder's flags are checked, not those of anything the holder itself
            // lies in.
            if (candidate->flags & ITEM_FLAG_IN_CONTAINER)
                if (const itemst *holder = candidate->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
                    holder && (holder->flags & BOOK_HOLDER_NOT_FREE))
                    continue;
            int16_t x = -30000, y = -30000, z = -30000;
            candidate->get_map_position(x, y, z);
            if (x == -30000 || !unit.can_reach_tile(x, y, z, false)) continue;
            // The first room in list order with a nonzero tile here gives the zone id, so where
            // rooms overlap the item counts for the earlier one.
            const auto room = std::find_if(rooms.begin(), rooms.end(), [&](const building_civzonest *r) {
                return get_map_tile_byte(*r, x, y, z) != 0;
            });
            if (room == rooms.end() || (*room)->id == -1) continue;
            if (figure && !figure->lacks_knowledge_in(*candidate)) continue;
            kept.push_back({candidate, (*room)->id});
        }
    }
    if (kept.empty()) return;
    const keptst &chosen = kept[random_below(uint32_t(kept.size()))];
    item = chosen.item;
    zone_id = chosen.zone_id;
}
