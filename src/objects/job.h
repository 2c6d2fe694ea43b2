#pragma once
// jobst: one unit of work of the local map (dig a tile, haul an item, make a
// product), with the items attached to it, its general references and item
// requirements; the world's job list that holds every live job in creation
// order, and the postings that offer open jobs to any suitable worker.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class compressed_filest;
class general_refst;
struct itemst;
struct specific_refst;
struct job_item_requirementst;
struct buildingst;
struct unitst;

struct job_list_linkst;
struct jobst;

// Job types read so far.
enum job_type : int16_t {
  JOB_CARVE_FORTIFICATION = 0,
  JOB_SMOOTH_WALL = 1,
  JOB_SMOOTH_FLOOR = 2,
  JOB_DETAIL_WALL = 3,
  JOB_DETAIL_FLOOR = 4,
  JOB_DIG = 5,
  JOB_CARVE_UPWARD_STAIRCASE = 6,
  JOB_CARVE_DOWNWARD_STAIRCASE = 7,
  JOB_CARVE_UP_DOWN_STAIRCASE = 8,
  JOB_CARVE_RAMP = 9,
  JOB_DIG_CHANNEL = 10,
  JOB_FELL_TREE = 11,
  JOB_GATHER_PLANTS = 12,
  JOB_SLEEP = 23,
  JOB_HUNT = 26,
  JOB_KIDNAP = 28,
  JOB_BEAT_CRIMINAL = 29,
  JOB_START_FIST_FIGHT = 30,
  JOB_RETURN_KILL = 35,
  JOB_REST = 50,
  JOB_CONSTRUCT_BUILDING = 66,
  JOB_MILK = 108,
  JOB_LINK_BUILDING_TO_TRIGGER = 146,
  JOB_REMOVE_STAIRS = 200,
  JOB_SHEAR = 212,
  JOB_CAUSE_TROUBLE = 220,
  JOB_EXECUTE_CRIMINAL = 223,
  JOB_CARVE_TRACK = 225,
  JOB_SURGERY = 169,
  JOB_PUT_ITEM_ON_DISPLAY = 238,
};
inline constexpr int16_t JOB_TYPE_COUNT = 248;

// The fields of a job that its name, requirements and products are made
// from; screens that show a job not made yet fill them themselves.
struct job_fieldsst {
  int16_t job_type = -1;
  int16_t item_type = -1, item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  std::string reaction_name;
  uint32_t material_category = 0;
  uint32_t item_category = 0;
  int32_t spec_id = -1;
  const buildingst *building = nullptr;  // may be none
  int32_t art_spec_kind = -1, art_spec_id = -1, art_spec_subid = -1;
};

// The base display name of a type ("Make chair", "Strange mood"); the empty
// text for type 148 and for numbers outside 0..247.
const char *job_type_name(int16_t job_type);
// The composed name of a job (`job` may be none: a workshop button, a work
// order): the base name, with the material words, the names of the animals
// or people it concerns and the meal, bait and encrusting words.
void make_job_name(std::string &out, const job_fieldsst &fields, const jobst *job);

// Bits of `jobst::flags`; the one table every user reads.
enum : uint32_t {
  // When the job ends it goes back to the end of its holder building's list.
  JOB_FLAG_REPEAT = 1u << 0,
  // Passed by in the assignment pass.
  JOB_FLAG_SUSPENDED = 1u << 1,
  // The walk states of the job step, cleared together whenever the job's
  // items are released: on the way to the work site, on the way to fetch an
  // item of the job, and on the way for a strange mood job (some steps use it
  // for waits of their own).
  JOB_FLAG_WALKING_TO_SITE = 1u << 2,
  JOB_FLAG_FETCHING_ITEM = 1u << 3,
  JOB_FLAG_WALKING_MOOD = 1u << 5,
  JOB_FLAG_WALK_STATES = JOB_FLAG_WALKING_TO_SITE | JOB_FLAG_FETCHING_ITEM | JOB_FLAG_WALKING_MOOD,
  // The job does not outlive its worker: abandoning it ends it.
  JOB_FLAG_REMOVE_ON_END = 1u << 4,
  JOB_FLAG_REMOVE_ON_END_2 = 1u << 17,
  // An attached item was detached from the item's side.
  JOB_FLAG_ITEM_LOST = 1u << 6,
  // The noise of work near a sleeper: light, and heavy (both when close).
  JOB_FLAG_SLEEP_DISTURBED_LIGHT = 1u << 7,
  JOB_FLAG_SLEEP_DISTURBED_HEAVY = 1u << 8,
  JOB_FLAG_BY_WORK_ORDER = 1u << 9,
  JOB_FLAG_OPEN_HAUL = 1u << 10,
  // The quality level (1 to 5) of the product the job made last, 0 none.
  JOB_FLAG_QUALITY_MASK = 7u << 11,
  JOB_FLAG_DELIVER = 1u << 14,
  // Surgery where the patient lies.
  JOB_FLAG_AT_PATIENT = 1u << 15,
  // The worker's activity label is the job's name.
  JOB_FLAG_NAME_AS_ACTIVITY = 1u << 16,
  JOB_FLAG_TOP_PRIORITY = 1u << 18,
};

inline constexpr int JOB_FLAG_QUALITY_SHIFT = 11;

// Bits of `jobst::material_category`: the class of material a job works.
enum : uint32_t {
  JOB_MATERIAL_PLANT = 1u << 0,
  JOB_MATERIAL_WOOD = 1u << 1,
  JOB_MATERIAL_CLOTH = 1u << 2,
  JOB_MATERIAL_SILK = 1u << 3,
  JOB_MATERIAL_LEATHER = 1u << 4,
  JOB_MATERIAL_BONE = 1u << 5,
  JOB_MATERIAL_SHELL = 1u << 6,
  JOB_MATERIAL_WOOD_2 = 1u << 7,  // named as wood; the tables read the first bit
  JOB_MATERIAL_SOAP = 1u << 8,
  JOB_MATERIAL_TOOTH = 1u << 9,
  JOB_MATERIAL_HORN = 1u << 10,
  JOB_MATERIAL_PEARL = 1u << 11,
  JOB_MATERIAL_YARN = 1u << 12,
};

// One attached item. Role 6 only refers to the item: it is not claimed.
inline constexpr int32_t JOB_ITEM_ROLE_REFERENCE = 6;
struct job_item_linkst {
  itemst *item = nullptr;
  int32_t role = 0;
  uint32_t flags = 0;  // bit 0: a step state bit, cleared when items are released
  int32_t job_item_idx = -1;  // the requirement the item satisfies, -1 none
};

struct jobst {
  int32_t id = -1;
  job_list_linkst *list_link = nullptr;  // the job's own node in the job list
  int32_t posting_index = -1;  // the job's entry in the postings, -1 none
  int16_t job_type = -1;
  int32_t stage = -1;
  struct {
    int16_t x = -30000, y = -30000, z = -30000;
  } pos;
  // Work steps still to go: 0 the work is done, negative refilled from the
  // work time when work begins.
  int32_t completion_timer = -1;
  int32_t unk_word = 0;  // kept with the job; read by nothing
  uint32_t flags = 0;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t haul_labor = -1;  // the hauling labor a store-in-stockpile job needs
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  uint32_t item_category = 0;
  int32_t spec_id = -1;
  uint32_t material_category = 0;
  std::string reaction_name;
  int32_t wait_counter = 0;
  // Steps before the job searches or disturbs items again; 0 when a worker
  // takes it.
  int16_t retry_delay = 0;
  int32_t container_item_id = -1;
  std::vector<specific_refst *> specific_refs;       // owned; direct links, saved by id
  std::vector<job_item_linkst *> items;              // owned, in attachment order
  std::vector<general_refst *> general_refs;         // owned
  std::vector<job_item_requirementst *> job_items;   // owned
  std::vector<int16_t> route_x, route_y, route_z;    // next point first
  int32_t route_index = 0;
  struct {
    int16_t x = -30000, y = -30000, z = -30000;
  } dest_pos;
  int32_t art_spec_kind = -1, art_spec_id = -1, art_spec_subid = -1;
  int32_t work_order_id = -1;

  // A job with the defaults, in no list and without an id (new_job lists it
  // and numbers it).
  jobst() = default;
  ~jobst();
  // The job's display name.
  void get_name(std::string &out) const;
  // Whether the player may still choose the job's details (its material, the
  // image it shows) in the task details panel: the kinds whose product is
  // open to such a choice.
  bool can_set_details() const;
  // The record (objects/job_file.cpp); the id and the list node are not part
  // of it. Reading drops, with a line each, attached items that are gone.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
  // The fields its name and requirements are made from.
  job_fieldsst fields() const;

  // Attaches the item with a role at `position` (appended when that is not a
  // valid index). Unless the role only refers to the item, the item takes
  // the in-job mark; one already marked is logged as double tagged outside
  // adventure mode and attached anyway.
  job_item_linkst *add_item(itemst *item, int32_t role, int32_t job_item_idx, int32_t position);
  // Detaches one link; the item loses its in-job mark unless the link only
  // referred to it or the item is in flight.
  void detach_item_at(size_t index);
  void detach_item(itemst *item);
  bool has_item(const itemst *item) const;
  // The first link with the role (-1: the first link), or null.
  job_item_linkst *find_item_link(int32_t role) const;
  void clear_item_link_flags();
  // Detaches every link (`all`) or all but those of roles 2 to 4, clears the
  // walk states and the links' step bits, and lets go of the buildings the
  // job used; drinking, filling and cleaning jobs free their well tags.
  void release_items(unitst *unit, bool all);

  void add_general_ref(int32_t type, int32_t id);
  bool has_general_ref(int32_t type, int32_t id) const;
  // Whether a worker reference (kind 19) is among its references: the job
  // is being worked, and its map marker flashes.
  bool has_kind19_reference() const;
  // Removes the last reference of the type with the id (-1 any).
  bool remove_general_ref(int32_t type, int32_t id);
  bool remove_general_refs_of_type(int32_t type);
  bool has_worker() const;
  // The target of the first reference of the type; that reference decides
  // even when its target is gone.
  unitst *get_ref_unit(int32_t type) const;
  buildingst *get_ref_building(int32_t type) const;
  itemst *get_ref_item() const;
  jobst(const jobst &) = delete;
  jobst &operator=(const jobst &) = delete;
};

// A node of the doubly linked job list; the list's sentinel holds no job.
struct job_list_linkst {
  jobst *item = nullptr;
  job_list_linkst *prev = nullptr;
  job_list_linkst *next = nullptr;
};

// One entry of the job postings, the jobs offered to workers; entries are
// only marked free, never removed.
inline constexpr uint32_t JOB_POSTING_FREE = 1u << 0;
struct job_postingst {
  int32_t idx = -1;  // the entry's own position
  jobst *job = nullptr;
  uint32_t flags = 0;  // bit 0: free for reuse
  int32_t applicant_count = 0;
};

// One application of the assignment pass: a worker for a posting, scored.
struct job_applicationst {
  unitst *unit = nullptr;
  int32_t posting_index = -1;
  int32_t score = 0;
};

// The assignment pass's max-heap of applications on the score. A pass
// pushes at most 1,500, so the limit is never reached.
inline constexpr int32_t APPLICATION_HEAP_CAPACITY = 2000;
struct application_heapst {
  job_applicationst entries[APPLICATION_HEAP_CAPACITY];
  int32_t count = 0;
};
void application_heap_clear(application_heapst &heap);
// Dropped when full; an equal score does not move up past its parent.
void application_heap_push(application_heapst &heap, unitst *unit, int32_t posting_index, int32_t score);
// Removes the top entry; nothing on an empty heap.
void application_heap_pop(application_heapst &heap);

struct job_handlerst {
  job_list_linkst list;  // sentinel; list.next is the oldest job
  std::vector<job_postingst> postings;
  application_heapst application_heap;  // transient: empty between passes

  job_handlerst() = default;
  // Frees what is left: the jobs still listed and their nodes.
  ~job_handlerst();
  job_handlerst(const job_handlerst &) = delete;
  job_handlerst &operator=(const job_handlerst &) = delete;

  // Appends a job at the tail and gives it its node. The list owns the node
  // and, while the job is listed, the job: clearing or destroying the list
  // frees it (unlink_job hands it back).
  void link_job(jobst *job);
  // Takes the job's node out of the list and frees it.
  void unlink_job(jobst *job);
  // The live job with that id, or null.
  jobst *find_job(int32_t id) const;
  // Deletes every job through delete_job, oldest first.
  void clear();
  // delete_job; nothing for null.
  void remove_job(jobst *job);
};

// A new job with the defaults, appended at the tail of the world's job list.
// Unless loading it takes the next job id (a loader writes the saved one).
jobst *new_job(bool loading = false);
// Gives the job a posting: the first free entry, else a new one at the end;
// answers the entry's index.
int32_t assign_job_slot(job_handlerst &handler, jobst *job);

// The jobs section: every job's record in list order, then the posting
// table. The reader fills the jobs already listed and rebuilds the postings.
void write_jobs_section(compressed_filest &file);
bool read_jobs_section(compressed_filest &file, int32_t version);

// Releases everything the job holds (its posting, its worker, its holder
// building's entry, well tags, building uses and items), takes it out of the
// world's job list and deletes it; a unit still working it loses it.
void delete_job(jobst *job);
// Deletes every job at the tile whose type is one of `types`.
void delete_jobs_at(int16_t x, int16_t y, int16_t z, std::initializer_list<int16_t> types);
