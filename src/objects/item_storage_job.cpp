// The storage decision for one item: where it should be hauled, tried in a
// fixed order (a dump, a squad's box, a seed bag, a barrel, a bin, a
// stockpile), and the hauling job made or joined for it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/building_stockpile_links.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_stockpile_link.h"
#include "objects/item_world_lists.h"
#include "objects/item_storage.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "units/nearest_spot.h"
#include "units/unit.h"
#include "units/vehicle.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/standing_orders.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {
// Named apart so that the unity batches' other file-local names cannot meet
// these.
namespace storage_job_local {

constexpr int16_t NOWHERE = -30000;
constexpr int32_t CIVZONE_TYPE_DUMP = 83;
constexpr int32_t CIVZONE_TYPE_BARRACKS = 95;
constexpr int32_t SQUAD_USE_SQUAD_EQUIPMENT = 1 << 3;
// States that keep a wheelbarrow from carrying.
constexpr uint32_t STORAGE_EXCLUDED_VEHICLE_FLAGS = 0xe90c12;
// A stockpile job needs a wheelbarrow from this weight on.
constexpr int32_t WHEELBARROW_WEIGHT = 75;
// The bit of a stockpile's settings flags that is the food category.
constexpr uint32_t SETTINGS_FOOD_CATEGORY = 1u << 1;
// The carried item in dump, squad box and stockpile jobs. The container jobs use the same number
// for the bag or barrel and carry the item as STORAGE_ROLE_GATHERED.
constexpr int32_t ROLE_ITEM = 2;
constexpr int32_t ROLE_WHEELBARROW = 8;

// CONTEXT_GIVE_TO limits the choice to context_piles_, which is then never empty; find_context
// sets both together.
enum context_kind { CONTEXT_NONE, CONTEXT_GIVE_TO };

struct positionst {
    int16_t x = NOWHERE, y = NOWHERE, z = NOWHERE;
    bool valid() const { return x != NOWHERE; }
};

positionst position_of(const itemst &item)
{
    positionst p;
    item.get_map_position(p.x, p.y, p.z);
    return p;
}

buildingst *ref_building(const itemst &item, int32_t type)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == type) return ref->get_building();
    return nullptr;
}

const squadst *find_squad(int32_t id)
{
    const std::vector<squadst *> &squads = world.squads;
    // The binary search relies on world.squads being sorted by id. lower_bound gives the first id
    // not below the wanted one, so the id is compared again: asking for 5 among 3 and 7 lands on 7
    // and gives null.
    auto at = std::lower_bound(squads.begin(), squads.end(), id,
                               [](const squadst *s, int32_t want) { return s->id < want; });
    return at != squads.end() && (*at)->id == id ? *at : nullptr;
}

bool contains(const std::vector<buildingst *> &list, const buildingst *building)
{
    return std::find(list.begin(), list.end(), building) != list.end();
}

building_stockpilest *as_stockpile(buildingst *building)
{
    return building && building->get_type() == BUILDING_TYPE_STOCKPILE ? static_cast<building_stockpilest *>(building)
                                                                       : nullptr;
}

// A link between two buildings is kept on both sides, in the lists of
// whichever side made it: what a building gives to stands in its own
// give-to list when it made the link, in its give-to-pile list when the
// taking pile did. The stockpiles among either.
std::vector<buildingst *> piles_given_to(const building_stockpile_linksst &links)
{
    // A pile linked from both sides stands in both lists, and the contains test keeps it once.
    // as_stockpile drops nulls and workshops, so an empty result means that nothing given to is a
    // stockpile.
    std::vector<buildingst *> out;
    for (const std::vector<buildingst *> *list : {&links.give_to_pile, &links.give_to_workshop})
        for (buildingst *b : *list)
            if (as_stockpile(b) && !contains(out, b)) out.push_back(b);
    return out;
}

bool takes_from(const building_stockpilest &taker, const buildingst *giver)
{
    return contains(taker.links.take_from_pile, giver) || contains(taker.links.take_from_workshop, giver);
}

bool gives_to(const building_stockpilest &giver, const buildingst *taker)
{
    return contains(giver.links.give_to_pile, taker) || contains(giver.links.give_to_workshop, taker);
}

// One storage decision for one item, built for a single run() and then dropped. run() weeds out
// items that must stay, find_context notes where a linked container or building wants its goods to
// go, and the try_ methods follow in order until one makes or joins a job. The container phases
// share one pattern: offer the free containers, offer the open jobs through offer_open_jobs, then
// let finish_container_phase draw. The references must outlive the object, and counts_ is raised
// in place for the caller to write back.
class storage_dispatchst {
public:
    storage_dispatchst(itemst &item, storage_job_resultst &result, bool urgent, unitst *hauler,
                       hauling_job_countsst &counts)
        : item_(item), result_(result), urgent_(urgent), hauler_(hauler), counts_(counts)
    {
    }

    void run();

private:
    // An urgent request ignores the quota. Otherwise a class with 3 haulers and 3 open jobs gets
    // nothing further, not even by joining a job.
    bool quota_open(int32_t cls) const { return urgent_ || !hauling_quota_reached(counts_, cls); }
    // Without a hauler each tile counts as reachable, and only the walk groups decide.
    bool reachable(int16_t x, int16_t y, int16_t z) const
    {
        return !hauler_ || hauler_->can_reach_tile(x, y, z, true);
    }
    // Different walk groups; never for an item without a position.
    bool separated(int16_t x, int16_t y, int16_t z) const
    {
        if (!pos_.valid()) return false;
        return get_walk_group(world, x, y, z) != get_walk_group(world, pos_.x, pos_.y, pos_.z);
    }
    bool usable_destination(const itemst &destination) const
    {
        const positionst p = position_of(destination);
        return p.valid() && !separated(p.x, p.y, p.z);
    }
    // What the open storage jobs bring each container, gathered once a call.
    const storage_jobs_indexst *jobs_index()
    {
        // Gathered on first use, as a run may end before a container phase asks for it. It cannot
        // go stale within a run, since making or joining a job ends the run.
        if (!index_built_) {
            index_.build();
            index_built_ = true;
        }
        return &index_;
    }
    void done(jobst *job)
    {
        result_.kind = 2;
        result_.job = job;
        result_.other = nullptr;
    }

    void find_context();
    bool kept_in_place();
    bool try_dump();
    bool try_squad_box();
    bool try_seed_bags();
    bool try_bucket_barrels();
    bool try_food_barrels();
    bool try_bins();
    void try_stockpiles();
    bool container_link_allowed(const itemst &container);
    bool container_in_context(const itemst &container) const;
    bool finish_container_phase(storage_candidate_listst &list, int16_t job_type, int32_t container_role,
                                uint32_t extra_flags, int32_t cls);
    void offer_open_jobs(storage_candidate_listst &list, int16_t job_type, int32_t container_role,
                         d_init_store_dist which, const itemst &source,
                         bool (storage_dispatchst::*accepts)(const itemst &container) const, bool contents);
    void offer_pile_spots(storage_spot_listst &spots, building_stockpilest &pile, bool by_fullness);

    bool bag_accepts(const itemst &bag) const;
    bool bucket_barrel_accepts(const itemst &barrel) const;
    bool food_barrel_accepts(const itemst &barrel) const;
    bool bin_accepts(const itemst &bin) const;

    itemst &item_;
    storage_job_resultst &result_;
    const bool urgent_;
    unitst *const hauler_;
    hauling_job_countsst &counts_;
    positionst pos_;
    context_kind context_ = CONTEXT_NONE;
    std::vector<buildingst *> context_piles_;  // the piles a give-to context allows
    // Tells a building's context from a container's: only the former goes on to the stockpiles.
    bool context_from_building_ = false;
    // Set when the item lies in a bin or food storage whose stockpile does not take it, which lets
    // it leave a container it would otherwise stay in.
    bool misplaced_ = false;
    // The stockpile whose area holds the item, looked up once.
    bool here_known_ = false;
    // Null has two readings, not looked up yet or none found; here_known_ tells them apart. Items
    // off the ground have none.
    building_stockpilest *here_ = nullptr;
    storage_jobs_indexst index_;
    bool index_built_ = false;
};

// Finds out whether the item's present holder passes goods on. A bin or food storage speaks
// through its linked pile, a building through its own links; the two cases exclude each other,
// since the second needs an item that is in no container. Only a non-empty list of piles makes a
// context, so a holder that gives to no pile leaves the choice unrestricted.
void storage_dispatchst::find_context()
{
    if ((item_.flags & ITEM_FLAG_IN_CONTAINER) && !urgent_ && !(item_.flags & ITEM_FLAG_DUMP)) {
        const itemst *container = item_.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
        if (container && (container->is_food_storage() || container->get_type() == ITEM_TYPE_BIN)) {
            // A wrong item becomes misplaced and gets no context, so it is placed like a loose one
            // and not passed down the container's links.
            if (container->has_stockpile_link() && !item_stockpile_accepts(*container, item_)) {
                misplaced_ = true;
            } else if (const stockpile_linkst *link = container->get_stockpile_link_b()) {
                if (building_stockpilest *pile = stockpile_link_find(*link)) {
                    context_piles_ = piles_given_to(pile->links);
                    if (!context_piles_.empty()) context_ = CONTEXT_GIVE_TO;
                }
            }
        }
    }
    if (!(item_.flags & (ITEM_FLAG_ON_GROUND | ITEM_FLAG_IN_CONTAINER)))
        if (buildingst *holder = ref_building(item_, GENERAL_REF_BUILDING_HOLDER))
            if (building_stockpile_linksst *links = holder->get_stockpile_links()) {
                context_piles_ = piles_given_to(*links);
                if (!context_piles_.empty()) {
                    context_ = CONTEXT_GIVE_TO;
                    context_from_building_ = true;
                }
            }
}

// An item the dispatcher marked as belonging where it is: it stays while a
// barracks zone around its holding building keeps a squad's ammunition the
// item matches.
bool storage_dispatchst::kept_in_place()
{
    if (!(item_.flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) return false;
    // The mark is taken off first and put back only on a match, so it lapses by itself once the
    // building, zone, squad or ammunition no longer fits.
    item_.flags2 &= ~ITEM_FLAG2_KEPT_IN_PLACE;
    buildingst *holder = ref_building(item_, GENERAL_REF_BUILDING_HOLDER);
    if (!holder || plotinfo.site_id == -1) return false;
    for (building_civzonest *zone : holder->relations) {
        if (!zone || zone->type != CIVZONE_TYPE_BARRACKS) continue;
        for (const civzone_squad_usest *use : zone->squad_uses) {
            if (!use || !(use->flags & SQUAD_USE_SQUAD_EQUIPMENT)) continue;
            const squadst *squad = find_squad(use->squad_id);
            if (!squad) continue;
            // The item is compared with the specification here, while try_squad_box looks for its
            // id in assigned_items, so ammunition that fits without being assigned can stay too.
            for (const ammunition_specst *ammo : squad->ammunition)
                if (ammo && item_.matches_ammo_spec(*ammo)) {
                    item_.flags2 |= ITEM_FLAG2_KEPT_IN_PLACE;
                    return true;
                }
        }
    }
    return false;
}

bool storage_dispatchst::try_dump()
{
    if (!item_.is_to_be_dumped()) return false;
    if (!item_.is_tile_bit16_clear()) {
        if (!standingorder_gatherrefuse_outside) return false;
        if (item_.get_type() == ITEM_TYPE_REMAINS && !standingorder_gatherrefuse_outside_vermin) return false;
    }
    if (!quota_open(HAULING_CLASS_REFUSE)) return false;
    // The spot is the one nearest the item, among the tiles in its walk
    // group; a hauler must then still be able to get there.
    nearest_spot_searchst search;
    search.origin = {pos_.x, pos_.y, pos_.z};
    const std::vector<buildingst *> &dumps =
        world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + CIVZONE_TYPE_DUMP];
    // The search keeps its best across zones: each active zone offers its tiles to the same
    // object, and best_distance still at -1 afterwards means that no tile was found.
    for (size_t i = dumps.size(); i-- > 0;) {
        auto *zone = dynamic_cast<building_civzonest *>(dumps[i]);
        if (zone && (zone->zone_flags & CIVZONE_FLAG_ACTIVE)) zone->offer_dump_tiles(search);
    }
    // Only the single nearest tile is put to the hauler; if it is out of reach there is no dump
    // job, and no second tile is tried.
    if (search.best_distance == -1 || !reachable(search.best.x, search.best.y, search.best.z)) return false;
    jobst *job = new_job();
    job->job_type = JOB_TYPE_DUMP_ITEM;
    job->pos = {search.best.x, search.best.y, search.best.z};
    job->add_item(&item_, ROLE_ITEM, -1, -1);
    job->flags |= JOB_FLAG_OPEN_HAUL;
    make_item_requirements(*job);
    count_storage_job(counts_, HAULING_CLASS_REFUSE);
    done(job);
    return true;
}

// Ammunition assigned to a squad goes to the nearest box of one of the
// squad's barracks.
bool storage_dispatchst::try_squad_box()
{
    if (plotinfo.site_id == -1) return false;
    // The job needs both: the zone's id goes into spec_id, the box gives the position and the
    // destination reference.
    struct box_candidatest {
        buildingst *zone, *box;
    };
    std::vector<box_candidatest> best;
    int16_t best_score = STORAGE_BIN_START_SCORE;
    const std::vector<buildingst *> &barracks =
        world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + CIVZONE_TYPE_BARRACKS];
    for (buildingst *b : barracks) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone) continue;
        for (const civzone_squad_usest *use : zone->squad_uses) {
            if (!use || !(use->flags & SQUAD_USE_SQUAD_EQUIPMENT)) continue;
            const squadst *squad = find_squad(use->squad_id);
            if (!squad) continue;
            for (const ammunition_specst *ammo : squad->ammunition) {
                if (!ammo || std::find(ammo->assigned_items.begin(), ammo->assigned_items.end(), item_.id) ==
                                 ammo->assigned_items.end())
                    continue;
                for (size_t i = zone->contained_buildings.size(); i-- > 0;) {
                    buildingst *box = zone->contained_buildings[i];
                    if (!box || box->get_type() != BUILDING_TYPE_BOX || !box->can_store_item(item_, true)) continue;
                    const int16_t bx = int16_t(box->centerx), by = int16_t(box->centery), bz = int16_t(box->z);
                    if (bx == NOWHERE || separated(bx, by, bz) || !reachable(bx, by, bz)) continue;
                    const int16_t score = storage_distance(pos_.x, pos_.y, pos_.z, bx, by, bz);
                    // A nearer box empties the list of ties and one at the same distance joins it.
                    // Boxes at 12, 9, 9 and 15 leave the two at 9.
                    if (score < best_score) {
                        best_score = score;
                        best.assign(1, {zone, box});
                    } else if (score == best_score && int32_t(best.size()) < STORAGE_CANDIDATE_CAP) {
                        best.push_back({zone, box});
                    }
                }
            }
        }
    }
    if (best.empty()) return false;
    const box_candidatest chosen = best.size() > 1 ? best[random_below(uint32_t(best.size()))] : best[0];
    jobst *job = new_job();
    job->job_type = JOB_TYPE_STORE_SQUAD_EQUIPMENT;
    job->spec_id = chosen.zone->id;
    job->pos = {int16_t(chosen.box->centerx), int16_t(chosen.box->centery), int16_t(chosen.box->z)};
    job->add_item(&item_, ROLE_ITEM, -1, -1);
    job->flags |= JOB_FLAG_OPEN_HAUL | (context_ != CONTEXT_NONE ? uint32_t(JOB_FLAG_DELIVER) : 0u);
    job->add_general_ref(GENERAL_REF_BUILDING_DESTINATION, chosen.box->id);
    make_item_requirements(*job);
    count_storage_job(counts_, HAULING_CLASS_ITEM);
    done(job);
    return true;
}

// A bag lying free passes without a question to any stockpile. One inside another container passes
// only if that holder is food storage and its stockpile takes the seeds; the bag exclusion flags
// allow such bags, unlike the bin flags.
bool storage_dispatchst::bag_accepts(const itemst &bag) const
{
    if (bag.flags & ITEM_FLAG_IN_CONTAINER) {
        const itemst *holder = bag.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
        if (!holder || !holder->is_food_storage() || !item_stockpile_accepts(*holder, item_)) return false;
    }
    return true;
}

bool storage_dispatchst::bucket_barrel_accepts(const itemst &barrel) const
{
    return item_stockpile_accepts(barrel, item_);
}

// Under a context a container without a stockpile link is refused, for nothing shows that it
// belongs to a pile given to.
bool storage_dispatchst::container_in_context(const itemst &container) const
{
    if (context_ == CONTEXT_NONE) return true;
    const stockpile_linkst *link = container.get_stockpile_link_b();
    building_stockpilest *pile = link ? stockpile_link_find(*link) : nullptr;
    return pile && contains(context_piles_, pile);
}

bool storage_dispatchst::food_barrel_accepts(const itemst &barrel) const
{
    return item_stockpile_accepts(barrel, item_) && container_in_context(barrel);
}

bool storage_dispatchst::bin_accepts(const itemst &bin) const
{
    if (!item_stockpile_accepts(bin, item_) || !container_in_context(bin)) return false;
    // A linked bin must lie within its pile's area, so one that was carried off draws no goods. A
    // bin without a link passes.
    if (const stockpile_linkst *link = bin.get_stockpile_link_b())
        if (building_stockpilest *pile = stockpile_link_find(*link)) {
            const positionst p = position_of(bin);
            if (!pile->covers_tile_or_neighbour(p.x, p.y, p.z, false)) return false;
        }
    return true;
}

// The stockpile links of containers without a context: a links-only pile
// takes only from the pile the item lies in when that pile gives to it; any
// other pile must not take from the item's own pile.
bool storage_dispatchst::container_link_allowed(const itemst &container)
{
    if (context_ != CONTEXT_NONE) return true;
    const stockpile_linkst *link = container.get_stockpile_link_b();
    building_stockpilest *pile = link ? stockpile_link_find(*link) : nullptr;
    if (!pile) return true;
    if (!here_known_) {
        here_known_ = true;
        if (item_.flags & ITEM_FLAG_ON_GROUND)
            for (buildingst *b : world.building_handler.lists[BUILDING_LIST_STOCKPILE])
                if (b && b->covers_tile_or_neighbour(pos_.x, pos_.y, pos_.z, false)) {
                    here_ = as_stockpile(b);
                    break;
                }
    }
    // A links-only pile needs a giver: with here_ null, or without a link from here_ to it, the
    // container is refused.
    if (pile->stockpile_flags & STOCKPILE_FLAG_LINKS_ONLY)
        return here_ && gives_to(*here_, pile);
    // Here the item's own pile is the taker: if A takes from B, goods lying in A are not put into
    // a container of B, which would carry them back against the link.
    return !here_ || !takes_from(*here_, pile);
}

// Offers the containers that already have an open job of the type, so that the item can join it
// and share a trip. `accepts` is the test the phase applies to free containers; `contents` counts
// what the source holds instead of the source itself, as buckets need. Distance is still measured
// from item_, which has to lie near everything the job has gathered.
void storage_dispatchst::offer_open_jobs(storage_candidate_listst &list, int16_t job_type, int32_t container_role,
                                         d_init_store_dist which, const itemst &source,
                                         bool (storage_dispatchst::*accepts)(const itemst &container) const,
                                         bool contents)
{
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
        jobst *job = link->item;
        if (!job) continue;
        itemst *container = open_storage_job_container(*job, job_type, container_role);
        if (!container || !(this->*accepts)(*container)) continue;
        if (!usable_destination(*container)) continue;
        const positionst p = position_of(*container);
        if (!reachable(p.x, p.y, p.z) || !storage_job_gathers_near(*job, item_)) continue;
        if (job_type != JOB_TYPE_STORE_ITEM_IN_BAG && !container_link_allowed(*container)) continue;
        const bool bag = job_type == JOB_TYPE_STORE_ITEM_IN_BAG;
        // The arguments repeat those used for the free containers: for a bag, food kinds kept
        // apart and coming items not counted; for barrels and bins, mixing as ordered and the
        // coming items counted in, so that the same last room is not promised twice.
        const int16_t n = contents ? count_container_acceptance_of_contents(*container, source, jobs_index())
                                   : count_container_acceptance(*container, source, bag, !bag, jobs_index());
        offer_storage_container(list, {container, job}, *container, item_, n, which);
    }
}

bool storage_dispatchst::finish_container_phase(storage_candidate_listst &list, int16_t job_type,
                                                int32_t container_role, uint32_t extra_flags, int32_t cls)
{
    const storage_candidatest *chosen = list.choose();
    if (!chosen) return false;
    if (chosen->job) {
        // Joining adds neither flags nor a count; `extra_flags` and `cls` matter for a new job
        // only.
        join_storage_job(*chosen->job, item_, result_);
        return true;
    }
    make_container_storage_job(job_type, *chosen->container, container_role, item_, extra_flags, cls, counts_,
                               result_);
    return true;
}

// Seeds go into bags, kept apart by kind. A bag already holding the same seed can outweigh a
// nearer empty one: with a combining setting of 20, a bag 30 tiles off that would hold 4 scores 30
// - 24 = 6, an empty one 14 tiles off scores 14 - 1 = 13, and the lower score wins.
bool storage_dispatchst::try_seed_bags()
{
    if (item_.get_type() != ITEM_TYPE_SEEDS || !standingorder_gatherfood || !quota_open(HAULING_CLASS_FOOD) ||
        context_ != CONTEXT_NONE)
        return false;
    storage_candidate_listst list(STORAGE_BARREL_START_SCORE);
    const std::vector<itemst *> *bags = world.items.list(item_type_list_number(ITEM_TYPE_BAG));
    if (bags)
        for (itemst *bag : *bags) {
            if (!bag || (bag->flags & STORAGE_EXCLUDED_BAG_FLAGS) || !bag_accepts(*bag)) continue;
            if (!usable_destination(*bag)) continue;
            const positionst p = position_of(*bag);
            if (!reachable(p.x, p.y, p.z)) continue;
            offer_storage_container(list, {bag, nullptr}, *bag, item_,
                                    count_container_acceptance(*bag, item_, true, false),
                                    D_INIT_STORE_DIST_SEED_COMBINE);
        }
    offer_open_jobs(list, JOB_TYPE_STORE_ITEM_IN_BAG, STORAGE_ROLE_CONTAINER, D_INIT_STORE_DIST_SEED_COMBINE, item_,
                    &storage_dispatchst::bag_accepts, false);
    return finish_container_phase(list, JOB_TYPE_STORE_ITEM_IN_BAG, STORAGE_ROLE_CONTAINER, 0, HAULING_CLASS_FOOD);
}

// For a bucket that holds something with a storage class: the barrel is judged by how much of the
// bucket's contents it would take, while the distance is the bucket's own.
bool storage_dispatchst::try_bucket_barrels()
{
    if (item_.get_type() != ITEM_TYPE_BUCKET || !item_has_keyed_contents(item_) || !standingorder_gatherfood ||
        !quota_open(HAULING_CLASS_FOOD))
        return false;
    storage_candidate_listst list(STORAGE_BARREL_START_SCORE);
    if (const std::vector<itemst *> *barrels = world.items.list(WORLD_ITEM_LIST_TOOL_USE_GOODS))
        for (itemst *barrel : *barrels) {
            if (!barrel || (barrel->flags & STORAGE_EXCLUDED_BIN_FLAGS) || !bucket_barrel_accepts(*barrel)) continue;
            const positionst p = position_of(*barrel);
            if (!p.valid() || separated(p.x, p.y, p.z)) continue;
            // Barrels on tiles not yet seen are passed over, so no job points into undiscovered
            // ground.
            if (!(get_tile_designation(world, p.x, p.y, p.z) & DESIG_SEEN)) continue;
            offer_storage_container(list, {barrel, nullptr}, *barrel, item_,
                                    count_container_acceptance_of_contents(*barrel, item_, jobs_index()),
                                    D_INIT_STORE_DIST_BUCKET_COMBINE);
        }
    offer_open_jobs(list, JOB_TYPE_STORE_ITEM_IN_BARREL, STORAGE_ROLE_CONTAINER, D_INIT_STORE_DIST_BUCKET_COMBINE,
                    item_, &storage_dispatchst::bucket_barrel_accepts, true);
    return finish_container_phase(list, JOB_TYPE_STORE_ITEM_IN_BARREL, STORAGE_ROLE_CONTAINER, 0,
                                  HAULING_CLASS_FOOD);
}

bool storage_dispatchst::try_food_barrels()
{
    // Seeds have their own phase, and food storage is not itself put into food storage.
    if (!item_.is_food_item(true) || item_.is_food_storage() || item_.get_type() == ITEM_TYPE_SEEDS ||
        !standingorder_gatherfood || !quota_open(HAULING_CLASS_FOOD))
        return false;
    storage_candidate_listst list(STORAGE_BARREL_START_SCORE);
    if (const std::vector<itemst *> *barrels = world.items.list(WORLD_ITEM_LIST_TOOL_USE_GOODS))
        for (itemst *barrel : *barrels) {
            if (!barrel || (barrel->flags & STORAGE_EXCLUDED_BIN_FLAGS) || !food_barrel_accepts(*barrel)) continue;
            const positionst p = position_of(*barrel);
            if (!p.valid() || separated(p.x, p.y, p.z) || !reachable(p.x, p.y, p.z)) continue;
            if (!(get_tile_designation(world, p.x, p.y, p.z) & DESIG_SEEN)) continue;
            if (!container_link_allowed(*barrel)) continue;
            offer_storage_container(list, {barrel, nullptr}, *barrel, item_,
                                    count_container_acceptance(*barrel, item_, false, true, jobs_index()),
                                    D_INIT_STORE_DIST_BARREL_COMBINE);
        }
    offer_open_jobs(list, JOB_TYPE_STORE_ITEM_IN_BARREL, STORAGE_ROLE_CONTAINER, D_INIT_STORE_DIST_BARREL_COMBINE,
                    item_, &storage_dispatchst::food_barrel_accepts, false);
    return finish_container_phase(list, JOB_TYPE_STORE_ITEM_IN_BARREL, STORAGE_ROLE_CONTAINER,
                                  context_ != CONTEXT_NONE ? uint32_t(JOB_FLAG_DELIVER) : 0u, HAULING_CLASS_FOOD);
}

bool storage_dispatchst::try_bins()
{
    if (!item_.is_storable_good() || !quota_open(HAULING_CLASS_ITEM)) return false;
    // Bins have a much shorter reach than barrels. With a combining setting of 50, a bin 3200
    // tiles off that would hold 5 scores 3145 and misses the start of 3120.
    storage_candidate_listst list(STORAGE_BIN_START_SCORE);
    if (const std::vector<itemst *> *bins = world.items.list(item_type_list_number(ITEM_TYPE_BIN)))
        for (size_t i = bins->size(); i-- > 0;) {
            itemst *bin = (*bins)[i];
            if (!bin || (bin->flags & STORAGE_EXCLUDED_BIN_FLAGS) || !bin_accepts(*bin)) continue;
            const positionst p = position_of(*bin);
            if (!p.valid() || separated(p.x, p.y, p.z)) continue;
            if (!(get_tile_designation(world, p.x, p.y, p.z) & DESIG_SEEN)) continue;
            if (!container_link_allowed(*bin)) continue;
            offer_storage_container(list, {bin, nullptr}, *bin, item_,
                                    count_container_acceptance(*bin, item_, false, true, jobs_index()),
                                    D_INIT_STORE_DIST_BIN_COMBINE);
        }
    // Bin jobs tie their bin with another role than the bag and barrel jobs do. The same role must
    // be used here and when the job is made below, or no open job would be found again.
    offer_open_jobs(list, JOB_TYPE_STORE_ITEM_IN_BIN, JOB_ITEM_ROLE_REFERENCE, D_INIT_STORE_DIST_BIN_COMBINE, item_,
                    &storage_dispatchst::bin_accepts, false);
    return finish_container_phase(list, JOB_TYPE_STORE_ITEM_IN_BIN, JOB_ITEM_ROLE_REFERENCE,
                                  context_ != CONTEXT_NONE ? uint32_t(JOB_FLAG_DELIVER) : 0u, HAULING_CLASS_ITEM);
}

// The pile's free tile nearest the item, offered to the spot list unless the
// item cannot get there.
void storage_dispatchst::offer_pile_spots(storage_spot_listst &spots, building_stockpilest &pile, bool by_fullness)
{
    int32_t x = NOWHERE, y = NOWHERE, z = NOWHERE, distance = -1, blocked = 0;
    // An x still at NOWHERE afterwards means that the pile has no tile for the item.
    pile.find_store_tile(item_, x, y, z, distance, blocked);
    if (x == NOWHERE) return;
    const int16_t sx = int16_t(x), sy = int16_t(y), sz = int16_t(z);
    if (separated(sx, sy, sz) || !reachable(sx, sy, sz)) return;
    storage_spotst spot;
    spot.stockpile = &pile;
    spot.x = sx;
    spot.y = sy;
    spot.z = sz;
    spot.priority = 0;
    spot.distance = distance;
    spot.blocked = blocked;
    if (by_fullness)
        spots.offer_by_fullness(spot);
    else
        spots.offer(spot);
}

// The last resort. An item with its own stockpile link goes back to its place there; otherwise the
// piles are searched for the nearest free tile or, when it already lies in a fitting pile, for the
// emptiest pile that one gives to. Heavy goods may then have to wait for a wheelbarrow.
void storage_dispatchst::try_stockpiles()
{
    // An item whose context comes from its container moves on only into another container; without
    // one it stays where it is.
    if (context_ != CONTEXT_NONE && !context_from_building_) return;
    int32_t cls = storage_hauling_class(item_);
    storage_spot_listst spots;
    bool linked = false;

    const stockpile_linkst *own_link = item_.get_stockpile_link_b();
    building_stockpilest *own_pile = own_link ? stockpile_link_find(*own_link) : nullptr;
    if (own_pile && own_link->stockpile_x != NOWHERE) {
        const int16_t lx = own_link->stockpile_x, ly = own_link->stockpile_y, lz = int16_t(own_pile->z);
        if (pos_.x == lx && pos_.y == ly && pos_.z == lz) {
            // Standing at its place in the pile: only a vehicle at a linked
            // stop could take it on, and the route stops are not followed
            // here.
            return;
        }
        // A place that cannot be reached is treated as if there were no link, and the search over
        // the piles takes over unless the item is a seed.
        const bool ignored = (hauler_ && !hauler_->can_reach_tile(lx, ly, lz, true)) || separated(lx, ly, lz);
        if (!ignored) {
            if (item_.is_heavy_object_hauler() && own_pile->covers_tile_or_neighbour(pos_.x, pos_.y, pos_.z, false))
                return;
            storage_spotst spot;
            spot.stockpile = own_pile;
            spot.x = lx;
            spot.y = ly;
            spot.z = lz;
            spot.distance = storage_distance(pos_.x, pos_.y, pos_.z, lx, ly, lz);
            spots.offer(spot);
            // The pile's food category overrides the item's class, so the job draws on the food
            // haulers.
            if (own_pile->settings.flags & SETTINGS_FOOD_CATEGORY) cls = HAULING_CLASS_FOOD;
            linked = true;
        }
    }
    // Tested only now because the linked pile may have changed the class.
    if (!quota_open(cls)) return;

    // Seeds without a linked place are left to the bags and get no tile of their own.
    if (!linked && item_.get_type() != ITEM_TYPE_SEEDS) {
        const std::vector<buildingst *> &piles = world.building_handler.lists[BUILDING_LIST_STOCKPILE];
        const bool on_ground = (item_.flags & ITEM_FLAG_ON_GROUND) != 0;
        for (size_t i = piles.size(); i-- > 0;) {
            building_stockpilest *pile = as_stockpile(piles[i]);
            if (!pile) continue;
            const std::vector<buildingst *> given_to = piles_given_to(pile->links);
            const bool gives = !given_to.empty();
            const bool lies_here =
                (gives || on_ground) && pile->covers_tile_or_neighbour(pos_.x, pos_.y, pos_.z, false);
            int32_t priority = 0;
            // A false answer has two meanings, told apart by `priority`: still 0 is taken to mean
            // that the item already rests in this pile, any other value is a plain refusal.
            const bool wants = pile->settings.accepts_item(item_, priority, lies_here);
            if (wants) {
                // A links-only pile takes nothing from the open search. Under a context the
                // give-to list alone decides, so a links-only pile on it is allowed.
                if (context_ != CONTEXT_NONE ? !contains(context_piles_, pile)
                                             : (pile->stockpile_flags & STOCKPILE_FLAG_LINKS_ONLY) != 0)
                    continue;
                offer_pile_spots(spots, *pile, false);
            } else if (priority == 0) {
                // Already in a pile that takes it: it stays unless a pile this
                // one gives to has room, the emptiest of those winning.
                spots.settle_in_place();
                // These spots are ranked by taken tiles, not distance: of piles with 8, 3 and 3
                // tiles taken, the two with 3 stay for the draw. No links-only test is needed,
                // since the link itself exists.
                for (buildingst *g : given_to) {
                    building_stockpilest *to = as_stockpile(g);
                    if (!to) continue;
                    const bool g_here = on_ground && to->covers_tile_or_neighbour(pos_.x, pos_.y, pos_.z, false);
                    int32_t g_priority = 0;
                    if (to->settings.accepts_item(item_, g_priority, g_here)) offer_pile_spots(spots, *to, true);
                }
            }
        }
    }

    const storage_spotst *chosen = spots.choose();
    if (!chosen) return;
    building_stockpilest *pile = as_stockpile(chosen->stockpile);

    itemst *wheelbarrow = nullptr;
    // Weight 74 is carried by hand, 75 asks for a wheelbarrow if the pile has any; a hauling tool
    // itself never does.
    if (pile && item_.get_total_weight() >= WHEELBARROW_WEIGHT && !item_.is_heavy_object_hauler()) {
        bool has_wheelbarrows = false;
        int32_t best = -1;
        for (size_t i = pile->container_type.size(); i-- > 0;) {
            if (pile->container_type[i] != ITEM_TYPE_TOOL || i >= pile->container_item_id.size()) continue;
            // Set before the tool is known to be free, to tell a pile whose wheelbarrows are all
            // busy from one without any.
            has_wheelbarrows = true;
            itemst *tool = find_item_by_id(world.items.all_items, pile->container_item_id[i]);
            if (!tool || !(tool->flags & ITEM_FLAG_ON_GROUND) ||
                (tool->flags & (ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_IN_BUILDING)) ||
                (tool->flags2 & ITEM_FLAG2_KEPT_IN_PLACE) || (tool->flags & STORAGE_EXCLUDED_VEHICLE_FLAGS))
                continue;
            const positionst p = position_of(*tool);
            const int32_t d = storage_distance(pos_.x, pos_.y, pos_.z, p.x, p.y, p.z);
            if (best == -1 || d < best) {
                best = d;
                wheelbarrow = tool;
            }
        }
        // With every wheelbarrow in use the item waits for a later decision instead of being
        // carried by hand.
        if (has_wheelbarrows && !wheelbarrow) return;
    }

    jobst *job = new_job();
    job->job_type = JOB_TYPE_STORE_ITEM_IN_STOCKPILE;
    job->haul_labor = int16_t(cls);
    job->pos = {chosen->x, chosen->y, chosen->z};
    job->add_item(&item_, ROLE_ITEM, -1, -1);
    if (context_ != CONTEXT_NONE || wheelbarrow || item_.is_heavy_object_hauler()) job->flags |= JOB_FLAG_DELIVER;
    if (wheelbarrow) job->add_item(wheelbarrow, ROLE_WHEELBARROW, -1, -1);
    if (pile) pile->add_job(job, false);
    make_item_requirements(*job);
    count_storage_job(counts_, cls);
    done(job);
}

// The order of the steps matters: find_context must come before inside_only, which reads its
// results, and pos_ must be set before any try_ method. Dumping comes ahead of all storage, and
// the first phase that gets a job ends the run, so bags, barrels and bins are preferred to a bare
// stockpile tile.
void storage_dispatchst::run()
{
    // An early return thus leaves kind at -1, whatever the caller's record held.
    result_ = storage_job_resultst{};
    if (item_.flags & STORAGE_EXCLUDED_ITEM_FLAGS) return;
    if (const int32_t vid = item_.get_vehicle_id(); vid != -1 && (item_.flags & ITEM_FLAG_ON_GROUND)) {
        auto at = std::lower_bound(world.vehicles.begin(), world.vehicles.end(), vid,
                                   [](const vehiclest *v, int32_t want) { return v->id < want; });
        if (at != world.vehicles.end() && (*at)->id == vid) {
            const vehiclest &v = **at;
            // A vehicle must stand exactly on its tile, motionless, for more than 5 idle ticks: at
            // 5 it still waits, at 6 it may be hauled.
            if (v.offset_x || v.offset_y || v.offset_z || v.speed_x || v.speed_y || v.speed_z || v.idle_ticks <= 5)
                return;
        }
    }
    if ((item_.flags & ITEM_FLAG_IN_CONTAINER) && !urgent_ && !(item_.flags & ITEM_FLAG_DUMP)) {
        const itemst *container = item_.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
        // What rides in a cart stays there until a route stop unloads it.
        if (container && container->is_track_cart()) return;
    }
    find_context();

    const bool eligible = storage_location_eligible(item_);
    // A contained item with no reason to leave its container. If it is of a kind a location may
    // ask for, only the kept-in-place mark and the squad boxes are still looked at; otherwise the
    // run ends.
    const bool inside_only = (item_.flags & ITEM_FLAG_IN_CONTAINER) && !urgent_ && !misplaced_ &&
                             !(item_.flags & ITEM_FLAG_DUMP) && context_ == CONTEXT_NONE;
    if (inside_only && !eligible) return;

    pos_ = position_of(item_);
    if (item_.is_liquid() || !pos_.valid()) return;
    if (!can_stand_at(world, pos_.x, pos_.y, pos_.z, false, 0)) return;
    if (item_.has_general_ref_kind(GENERAL_REF_BUILDING_DISPLAY_FURNITURE)) {
        // Goods on display are marked to stay; kept_in_place checks the mark again if the item is
        // later off display.
        item_.flags2 |= ITEM_FLAG2_KEPT_IN_PLACE;
        return;
    }

    if (!inside_only) {
        if (try_dump()) return;
        // What gets here inside a container, under these tests, was marked for dumping but found
        // no dump job; it stays put and is not stored elsewhere.
        if ((item_.flags & ITEM_FLAG_IN_CONTAINER) && !urgent_ && !misplaced_ && context_ == CONTEXT_NONE) return;
    }
    if (kept_in_place()) return;
    // Comes before the inside_only exit, so ammunition can be drawn out of a bin for its squad.
    if (eligible && item_.get_type() == ITEM_TYPE_AMMO && try_squad_box()) return;
    if (inside_only) return;

    if (try_seed_bags()) return;
    if (try_bucket_barrels()) return;
    if (try_food_barrels()) return;
    if (try_bins()) return;
    try_stockpiles();
}

}  // namespace storage_job_local
}  // namespace

// Works on a local copy of the counts and writes the open half back after the run, so that the
// quota for the next item sees a job made for this one.
void itemst::assign_storage_job(storage_job_resultst &result, bool urgent, unitst *hauler)
{
    // The keepstead's counts are kept as the world's twenty words, open jobs
    // first and haulers after, in the order of the dispatcher's record.
    hauling_job_countsst counts;
    std::copy(world.stock_tracking.hauling_counts, world.stock_tracking.hauling_counts + HAULING_SLOT_COUNT,
              counts.open);
    std::copy(world.stock_tracking.hauling_counts + HAULING_SLOT_COUNT,
              world.stock_tracking.hauling_counts + 2 * HAULING_SLOT_COUNT, counts.haulers);
    storage_job_local::storage_dispatchst(*this, result, urgent, hauler, counts).run();
    std::copy(counts.open, counts.open + HAULING_SLOT_COUNT, world.stock_tracking.hauling_counts);
}
