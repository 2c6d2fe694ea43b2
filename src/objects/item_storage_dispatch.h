#pragma once
// Choosing a container for an item that is to be stored: the result record of
// a storage decision, the score of a bin, barrel or bag (its distance from the
// item less a bonus for already holding the item's class), and the short list
// of equally best containers or open jobs from which one is drawn at random;
// the hauling classes and quotas, and the choice among stockpile tiles.

#include <array>
#include <cstdint>
#include <vector>

#include "objects/building_job_types.h"

struct buildingst;
struct itemst;
struct jobst;
enum d_init_store_dist : int32_t;

// What a storage decision did: kind -1 nothing, 2 a job made or joined.
struct storage_job_resultst {
    int32_t kind = -1;
    jobst *job = nullptr;
    void *other = nullptr;  // never set; kept for callers that read it
};

// The hauling classes of storage jobs, after the hauling labours.
enum hauling_class : int32_t {
    HAULING_CLASS_STONE = 1,
    HAULING_CLASS_WOOD = 2,
    HAULING_CLASS_BODY = 3,
    HAULING_CLASS_FOOD = 4,
    HAULING_CLASS_REFUSE = 5,
    HAULING_CLASS_ITEM = 6,
    HAULING_CLASS_FURNITURE = 7,
    HAULING_CLASS_ANIMALS = 8,
};

// Positions within each half of the job counts; each hauler count sits at the
// same position as the open-job count it bounds (the tomb jobs are bounded by
// the body haulers).
enum hauling_count_slot : int32_t {
    HAULING_SLOT_TOTAL,
    HAULING_SLOT_STONE,
    HAULING_SLOT_WOOD,
    HAULING_SLOT_TOMB,
    HAULING_SLOT_ITEM,
    HAULING_SLOT_BODY,
    HAULING_SLOT_FOOD,
    HAULING_SLOT_REFUSE,
    HAULING_SLOT_FURNITURE,
    HAULING_SLOT_ANIMALS,
    HAULING_SLOT_COUNT
};

// Open storage jobs and available haulers, keepstead-wide. The periodic
// recount fills both halves; storage decisions add to the open jobs only.
struct hauling_job_countsst {
    int32_t open[HAULING_SLOT_COUNT] = {};
    int32_t haulers[HAULING_SLOT_COUNT] = {};
};

// The count position of a hauling class; HAULING_SLOT_TOTAL for no class.
hauling_count_slot hauling_slot_of_class(int32_t cls);
// A class has its quota when its open jobs are not fewer than its haulers.
bool hauling_quota_reached(const hauling_job_countsst &counts, int32_t cls);
// One more open job: the total and the class.
void count_storage_job(hauling_job_countsst &counts, int32_t cls);
// The class of a stockpile job for the item: stone, wood, refuse, remains of
// a citizen, cages and traps, food and furniture, each later rule overriding
// the earlier ones; anything else is an item.
int32_t storage_hauling_class(const itemst &item);

// The roles the storage jobs' items take (the job types are with the others
// in objects/building_job_types.h).
inline constexpr int32_t STORAGE_ROLE_CONTAINER = 2;  // bags and barrels; bins are only referred to
inline constexpr int32_t STORAGE_ROLE_GATHERED = 7;
// Items gathered into one container job lie at most this far apart.
inline constexpr int16_t STORAGE_GATHER_DISTANCE = 20;

// The container of an open storage job of the type, found by its role; null
// when the job gathers nothing (not open for hauling, another type, no such
// item).
itemst *open_storage_job_container(const jobst &job, int16_t job_type, int32_t container_role);
// Whether every item the job gathers lies within the gathering distance of
// the item, so that one trip fills the container.
bool storage_job_gathers_near(const jobst &job, const itemst &item);
// Adds the item to a gathering job: the job is joined, not counted again.
void join_storage_job(jobst &job, itemst &item, storage_job_resultst &result);
// A new job that carries the item to the container: at the container, the
// container with its role and the item gathered, open for hauling plus
// `extra_flags`; its requirements made and counted for the class.
jobst *make_container_storage_job(int16_t job_type, itemst &container, int32_t container_role, itemst &item,
                                  uint32_t extra_flags, int32_t cls, hauling_job_countsst &counts,
                                  storage_job_resultst &result);

// Starting best scores: a bin farther than this plus its bonus is never
// chosen; bags and barrels reach much farther.
inline constexpr int16_t STORAGE_BIN_START_SCORE = 3120;
inline constexpr int16_t STORAGE_BARREL_START_SCORE = 30000;
// Equal best scores kept at most; later equal ones are ignored.
inline constexpr int32_t STORAGE_CANDIDATE_CAP = 20;

// A storage play setting (bag, bucket, barrel or bin combining), read within
// its range 2..1000 whatever the settings file held.
int32_t storage_combine_setting(d_init_store_dist which);
// The bonus of a container taking n of the item's class: n for 0 or 1, n plus
// the combining setting from 2 on (sharing a container is worth a walk).
int32_t storage_container_bonus(int16_t acceptance, d_init_store_dist which);
// Truncated planar distance plus the level difference, at most 32767.
int16_t storage_distance(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);

// A container, or an open job gathering items for one.
struct storage_candidatest {
    itemst *container = nullptr;
    jobst *job = nullptr;
};

class storage_candidate_listst {
public:
    explicit storage_candidate_listst(int16_t start_score) : best_(start_score) {}
    // A lower score starts the list afresh; an equal one joins while there is room.
    void offer(int16_t score, const storage_candidatest &candidate);
    int32_t count() const { return count_; }
    int16_t best_score() const { return best_; }
    const storage_candidatest &at(int32_t i) const { return entries_[i]; }
    // One entry drawn at random; null when the list is empty.
    const storage_candidatest *choose() const;

private:
    std::array<storage_candidatest, STORAGE_CANDIDATE_CAP> entries_{};
    int32_t count_ = 0;
    int16_t best_;
};

// Scores the container for the item and offers it (or the open job that
// gathers for it) to the list. `acceptance` is how many of the item's class
// the container would hold with it; a container whose bonus is below 1, or
// that or the item has no map position, is no candidate. Returns whether it
// was scored.
bool offer_storage_container(storage_candidate_listst &list, const storage_candidatest &candidate,
                             const itemst &container, const itemst &item, int16_t acceptance,
                             d_init_store_dist which);

// Item states the storage decision leaves alone: claimed, out of play,
// building-bound, a web, in a construction, encased, held by a mood, a
// trader's, owned, forbidden or burning.
inline constexpr uint32_t STORAGE_EXCLUDED_ITEM_FLAGS = 0x49ae32;
// States that keep a container from taking goods: claimed, out of play,
// building-bound, in a construction, encased, owned, forbidden, marked for
// dumping, burning or marked for melting; a barrel or bin must not itself be
// inside something either.
inline constexpr uint32_t STORAGE_EXCLUDED_BAG_FLAGS = 0xe90c32;
inline constexpr uint32_t STORAGE_EXCLUDED_BIN_FLAGS = 0xe90c3a;

// A stockpile tile offered for the item: its acceptance priority, its
// distance from the item and how many tiles of the pile are taken.
struct storage_spotst {
    buildingst *stockpile = nullptr;
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t priority = 0;
    int32_t distance = 0;
    int32_t blocked = 0;
};

// The stockpile spots tied for best, without a length limit.
class storage_spot_listst {
public:
    // A higher priority, or a shorter distance at no lower priority, starts
    // the list afresh; the same priority and distance joins it.
    void offer(const storage_spotst &spot);
    // Among the piles an accepting pile gives to, only how full they are
    // counts: fewer taken tiles start the list afresh, as many join it.
    void offer_by_fullness(const storage_spotst &spot);
    // The item already lies in a pile that accepts it: the best becomes
    // priority 0 at distance 0, so no pile met later can win (only the piles
    // that pile gives to, by fullness).
    void settle_in_place();
    int32_t count() const { return int32_t(spots_.size()); }
    const storage_spotst &at(int32_t i) const { return spots_[size_t(i)]; }
    // One spot drawn at random; null when there is none.
    const storage_spotst *choose() const;

private:
    std::vector<storage_spotst> spots_;
    bool has_best_ = false;  // stays set once settled, even with no spot
    int32_t best_priority_ = 0;
    int32_t best_distance_ = 0;
};

// The periodic storage pass visits each item once every this many ticks.
inline constexpr int32_t STORAGE_VISIT_PERIOD = 50;
// One tick of the pass over `items`: the items at count - 1 - (tick mod the
// period) and every period-th position below it. A visited item whose
// countdown is above 0 counts it down; otherwise `decide` runs for it and the
// countdown is set again from a delay that grows by up to 19 each time
// (above 100 it drops back to 80), so idle items are looked at less and less.
void run_storage_visits(const std::vector<itemst *> &items, int32_t tick, void (*decide)(itemst &item));

// Whether a location (tavern, temple, library, hospital) may ask for the item:
// bars, goblets, buckets, bags, ammunition, thread, cloth, splints, crutches
// and books; instruments not placed as buildings; tools that are not
// furniture.
bool storage_location_eligible(const itemst &item);
