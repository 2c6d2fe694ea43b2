#pragma once
// The lists the world history keeps beside its events, figures and
// collections: the eras, the relationship events in fixed blocks with their
// supplements, and the event contexts of meetings and persuasions, each with
// its save record.
#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
struct world_historyst;

// Files from this version on carry the negotiation part of an event context.
inline constexpr int32_t EVENT_CONTEXT_NEGOTIATION_VERSION = 3546;
inline constexpr int32_t RELATIONSHIP_EVENT_BLOCK_SIZE = 1024;

struct history_erast {
  int32_t year = -1;  // the start
  int16_t title_kind = -1;  // 0..12
  int32_t title_ids[2] = {-1, -1};
  int32_t title_value = 0;
  std::string name;
  int32_t title_percentage = 0;  // only while the title is chosen; not saved
  int32_t values[3] = {0, 0, 0};
  int32_t figure_ids[3] = {-1, -1, -1};  // named by the era's description
  std::vector<int32_t> ids;
  int32_t tail[2] = {0, 0};

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// "The " with the era's ordinal word (when it repeats an earlier age) and
// its name, as titles and texts name an age; "Unknown Age" without a name.
void get_era_name(const history_erast &era, std::string &out);

// Relationship events between two figures, lighter than events, in blocks
// of parallel arrays.
struct relationship_event_blockst {
  int32_t event[RELATIONSHIP_EVENT_BLOCK_SIZE];
  int16_t relationship[RELATIONSHIP_EVENT_BLOCK_SIZE];
  int32_t source_hf[RELATIONSHIP_EVENT_BLOCK_SIZE];
  int32_t target_hf[RELATIONSHIP_EVENT_BLOCK_SIZE];
  int32_t year[RELATIONSHIP_EVENT_BLOCK_SIZE];
  int32_t next_element = 0;  // the entries in use
  int32_t start_year = -1;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct relationship_event_supplementst {
  int32_t event = -1;
  int32_t circumstance = -1, circumstance_id = -1;
  int32_t reason = -1, reason_id = -1;
};

// A diplomatic meeting: who met whom for which aim, and what made it easier
// or harder; kept as stored.
struct negotiation_contextst {
  int32_t ids[6] = {-1, -1, -1, -1, -1, -1};
  int16_t kind = -1;
  int32_t values[11] = {-1, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0};
  std::vector<int32_t> list_a, list_b;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// An intrigue or persuasion attempt: the tactic and the reasons the target
// gave in to; kept as stored.
struct persuasion_contextst {
  int32_t ids[3] = {-1, -1, -1};
  int16_t tactic = -1;
  int32_t values[6] = {-1, -1, -1, -1, -1, -1};
  int16_t strength = 50;
  int32_t reasons[14] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct history_event_contextst {
  int32_t id = -1;
  negotiation_contextst *negotiation = nullptr;  // owned
  persuasion_contextst *persuasion = nullptr;    // owned
  int32_t values[4] = {-1, -1, -1, -1};

  history_event_contextst() = default;
  ~history_event_contextst();
  history_event_contextst(const history_event_contextst &) = delete;
  history_event_contextst &operator=(const history_event_contextst &) = delete;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t file_version);
};

// Deletes the collections, eras, supplements, blocks and contexts and
// empties the other lists.
void clear_history_lists(world_historyst &history);
