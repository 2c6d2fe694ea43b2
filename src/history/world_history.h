#pragma once
// world_historyst: the world's history, owned by the world object: every
// history event and every historical figure, each list sorted by id; the event
// base with its sentence, and the event records made so far.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/knowledge_topics.h"

class compressed_filest;
struct art_imagest;
struct family_heirloom_recordst;
struct history_event_collectionst;
struct history_event_contextst;
struct history_erast;
struct history_figurest;
struct history_text_contextst;
struct relationship_event_blockst;
struct relationship_event_supplementst;

// The shared base of every history event: when it happened and its id.
struct history_eventst {
  int32_t year = -1;
  int32_t seconds = -1;  // the tick within the year
  flagarrayst flags;
  int32_t id = -1;

  virtual ~history_eventst() = default;
  // The shared fields (year, tick, flags, id); a kind's own fields follow.
  virtual void write_file(compressed_filest &file) const;
  virtual bool read_file(compressed_filest &file, int32_t file_version);
  // The event kind, as the legends number them; -1 for a kind without a number yet.
  virtual int32_t get_type() const { return -1; }
  // The event told as one sentence.
  virtual void get_sentence(std::string &out, const history_text_contextst &context) const;
  // A short phrase naming the event ("the attack on ..."), appended, in link
  // markup when the context asks for it; a kind without one appends nothing.
  virtual void get_noun_phrase(std::string &out, const history_text_contextst &context, bool, bool) const {}
  // Whether the figure takes part in the event, and every figure that does.
  virtual bool involves_figure(int32_t figure_id) const { return false; }
  virtual void get_related_figures(std::vector<int32_t> &figure_ids) const {}
  // The other records the event involves, each appended once: sites,
  // structures (by site and structure id), artifacts, regions, entities and
  // underground layers.
  virtual void get_related_sites(std::vector<int32_t> &site_ids) const {}
  virtual void get_related_structures(std::vector<int32_t> &site_ids, std::vector<int32_t> &structure_ids) const {}
  virtual void get_related_artifacts(std::vector<int32_t> &artifact_ids) const {}
  virtual void get_related_regions(std::vector<int32_t> &region_ids) const {}
  virtual void get_related_entities(std::vector<int32_t> &entity_ids) const {}
  virtual void get_related_layers(std::vector<int32_t> &layer_ids) const {}
  // Builds the event's scene into an image whose lists are empty: the
  // figures it involves in person, then the artifacts it involves; with no
  // figure, the people of the first entity it involves.
  virtual void fill_art_image(art_imagest &image) const;
};

// What an event search is about (world_historyst::pick_event_about).
enum : int16_t {
  EVENT_ABOUT_FIGURE = 0,
  EVENT_ABOUT_SITE = 1,
  EVENT_ABOUT_ENTITY = 2,
  EVENT_ABOUT_REGION = 3,
};

// A masterwork lost to the world: the event of its making, how it was lost
// and where.
enum masterpiece_loss_method : int16_t {
  MASTERPIECE_LOST_BY_MELTING = 0,
  MASTERPIECE_LOST_BY_MAGMA = 1,
  MASTERPIECE_LOST_DURING_MINING = 3,
  MASTERPIECE_LOST_BY_FALLING_DEBRIS = 4,
};

struct history_event_masterpiece_lostst : history_eventst {
  int32_t creation_event = -1;
  int32_t destroyer_hfid = -1;
  int32_t site = -1;
  int16_t method = MASTERPIECE_LOST_BY_MELTING;

  int32_t get_type() const override { return 43; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
};

// An entity sending a figure away from a site.
inline constexpr int32_t HISTORY_EVENT_ENTITY_EXPELS_HF = 111;

struct history_event_entity_expels_hfst : history_eventst {
  int32_t entity = -1;
  int32_t figure = -1;
  int32_t site = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ENTITY_EXPELS_HF; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
};

// The generation at which a visit-mark counter (of the figures here, of the
// world squares in the world data) clears its marks and starts again.
inline constexpr int32_t VISIT_MARK_LIMIT = 2000000000;

struct world_historyst {
  std::vector<history_eventst *> events;      // owned, sorted by id
  std::vector<history_figurest *> figures;    // owned, sorted by figure id

  // Searches over all figures write a fresh generation into each figure's
  // visit_mark instead of clearing the marks first; not saved.
  int32_t figure_mark_generation = 1;
  int32_t figure_mark_step = 0;
  bool figure_mark_reset_pending = false;

  // Derived while events are read: the figure deaths and revivals, by id.
  std::vector<history_eventst *> death_events;
  std::vector<history_event_collectionst *> collections;  // owned, sorted by id
  std::vector<history_erast *> eras;                      // owned, in order of start
  // The legends screen's look-up pairs, two parallel lists.
  std::vector<int32_t> legends_ids;
  std::vector<int16_t> legends_kinds;
  int32_t counters[4] = {0, 0, 0, 0};  // kept by the history simulation
  std::vector<int32_t> id_list;
  knowledge_flagsst knowledge_flags;   // the topics discovered so far
  std::vector<relationship_event_supplementst *> relationship_supplements;  // owned
  std::vector<relationship_event_blockst *> relationship_blocks;            // owned
  std::vector<history_event_contextst *> event_contexts;                    // owned, sorted by id
  // The family lines' heirloom claims, found by the id of the figure each
  // line is traced from (history/artifact_claims.h).
  std::vector<family_heirloom_recordst *> family_records;  // owned, sorted by family id
  // The figures in intrigue, whose plots the plot steps walk: figure ids,
  // ascending, each once.
  std::vector<int32_t> intrigue_figures;

  world_historyst() = default;
  ~world_historyst();
  world_historyst(const world_historyst &) = delete;
  world_historyst &operator=(const world_historyst &) = delete;

  // The event with this id; null for -1 and an empty list.
  history_eventst *find_event(int32_t id) const;
  // The figure with this id. `hint` is the index it was last found at (-1 for
  // none); it is checked first and updated.
  history_figurest *find_figure(int32_t id, int32_t &hint) const;
  history_figurest *find_figure(int32_t id) const;
  // A uniform pick among the events up to `last_year` (-1: any year) that
  // involve the figure, site, entity or region (EVENT_ABOUT_*); null when
  // none does. Draws once when any event matches.
  history_eventst *pick_event_about(int16_t about, int32_t subject_id, int32_t last_year) const;

  // Gives a new event the next event id and the current date and lists it.
  void register_event(history_eventst *event);
  // A new expulsion with the next event id and the current date, listed, with
  // no entity, figure or site yet.
  history_event_entity_expels_hfst *history_event_entity_expels_hf_new();
  // Deletes every event, figure, collection and the other lists.
  void clear();

  // The whole history as one save record. The reader expects an empty
  // history; an unknown event type or collection kind, or a negative count,
  // marks the stream damaged.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t file_version);
  // Room for that many figures before a load adds them one by one.
  void reserve_figures(size_t count);

  // Advances the figure generation (read it from figure_mark_generation);
  // past the limit every mark is cleared first and counting starts at 1.
  void next_figure_mark();
  // Clears every figure's mark and restarts the counter.
  void reset_figure_marks();

  // Appends the figure's short biography (what it is, its birth and parents,
  // its destiny, a deity's form and the spheres it stands for), in the past
  // tense outside play (history/world_history_describe_figure.cpp).
  void describe_figure(std::string &out, const history_figurest &figure, int32_t figure_id,
                       const history_text_contextst &context) const;
};
