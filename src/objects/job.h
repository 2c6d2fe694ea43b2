#pragma once
// jobst: one unit of work of the local map, and the world's job list that
// holds every live job in creation order. Only the identity of a job and the
// list are declared so far; its items, references and requirements join with
// the job subsystem.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class general_refst;

struct job_list_linkst;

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
  JOB_REST = 50,
  JOB_CONSTRUCT_BUILDING = 66,
  JOB_MILK = 108,
  JOB_LINK_BUILDING_TO_TRIGGER = 146,
  JOB_REMOVE_STAIRS = 200,
  JOB_SHEAR = 212,
  JOB_CARVE_TRACK = 225,
  JOB_PUT_ITEM_ON_DISPLAY = 238,
};

// Bits of `jobst::flags`.
enum : uint32_t {
  JOB_FLAG_REPEAT = 1u << 0,
  JOB_FLAG_SUSPENDED = 1u << 1,
  JOB_FLAG_ITEMS_CLAIMED = 1u << 2,
  JOB_FLAG_FETCHING = 1u << 3,      // on the way to an item of the job
  JOB_FLAG_ITEM_IN_HAND = 1u << 5,  // carrying an item of the job
  JOB_FLAG_WORKER_LINKED = 1u << 6,
  JOB_FLAG_REMOVE_ON_END = 1u << 4,
  JOB_FLAG_REMOVE_ON_END_2 = 1u << 17,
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
  int32_t completion_timer = -1;
  // Steps before the job searches or disturbs items again; 0 when a worker
  // takes it.
  int16_t retry_delay = 0;
  uint32_t flags = 0;
  std::vector<general_refst *> general_refs;  // owned

  jobst() = default;
  ~jobst();
  // The job's display name; empty for a type not named yet.
  void get_name(std::string &out) const;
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

struct job_handlerst {
  job_list_linkst list;  // sentinel; list.next is the oldest job
  std::vector<job_postingst> postings;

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
};

// Takes the job out of the world's job list, frees its references and
// deletes it; a unit still working it loses it.
void delete_job(jobst *job);
// Deletes every job at the tile whose type is one of `types`.
void delete_jobs_at(int16_t x, int16_t y, int16_t z, std::initializer_list<int16_t> types);
