#pragma once
// The history events of entities dealing by word: first contact and its
// refusal, meeting topics concluded, agreed or refused, offers of peace
// accepted or refused, a lost diplomat and agreements voided. Each keeps
// plain entity and site ids (-1 none) after the shared fields.

#include <cstdint>

#include "history/world_history.h"

struct worldst;

// Saves before this version kept no fields of these events.
inline constexpr int32_t DIPLOMACY_EVENT_FIELDS_VERSION = 3564;

// First contact (6) and its refusal (7).
struct history_event_first_contactst final : history_eventst {
  int32_t contactor_enid = -1;
  int32_t contacted_enid = -1;
  int32_t site_id = -1;

  int32_t get_type() const override { return 6; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  static history_event_first_contactst *create(world_historyst &history);
};

struct history_event_first_contact_failedst final : history_eventst {
  int32_t contactor_enid = -1;
  int32_t rejector_enid = -1;
  int32_t site_id = -1;

  int32_t get_type() const override { return 7; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  static history_event_first_contact_failedst *create(world_historyst &history);
};

// A meeting topic concluded (8), written in the order source, destination,
// site, topic, outcome (-3 miserable failure to 2 brilliant).
struct history_event_topicagreement_concludedst final : history_eventst {
  int32_t source_enid = -1;
  int32_t destination_enid = -1;
  int32_t site_id = -1;
  int16_t topic = 0;
  int32_t outcome = 0;

  int32_t get_type() const override { return 8; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  static history_event_topicagreement_concludedst *create(world_historyst &history);
};

// The four kinds of one layout: topic, source, destination, site.
struct history_event_topic_layoutst : history_eventst {
  int16_t topic = 0;
  int32_t source_enid = -1;
  int32_t destination_enid = -1;
  int32_t site_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
};

struct history_event_topicagreement_rejectedst final : history_event_topic_layoutst {
  int32_t get_type() const override { return 9; }
  static history_event_topicagreement_rejectedst *create(world_historyst &history);
};
struct history_event_topicagreement_madest final : history_event_topic_layoutst {
  int32_t get_type() const override { return 10; }
  static history_event_topicagreement_madest *create(world_historyst &history);
};
struct history_event_war_peace_acceptedst final : history_event_topic_layoutst {
  int32_t get_type() const override { return 11; }
  static history_event_war_peace_acceptedst *create(world_historyst &history);
};
struct history_event_war_peace_rejectedst final : history_event_topic_layoutst {
  int32_t get_type() const override { return 12; }
  static history_event_war_peace_rejectedst *create(world_historyst &history);
};

struct history_event_diplomat_lostst final : history_eventst {
  int32_t loser_enid = -1;    // whose diplomat was lost
  int32_t suspect_enid = -1;  // whose hand was suspected
  int32_t site_id = -1;

  int32_t get_type() const override { return 13; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  static history_event_diplomat_lostst *create(world_historyst &history);
};

struct history_event_agreements_voidedst final : history_eventst {
  int32_t voider_enid = -1;
  int32_t other_enid = -1;

  int32_t get_type() const override { return 14; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  static history_event_agreements_voidedst *create(world_historyst &history);
};

// What the contact, topic and diplomat events do once filled: each of the
// two entities' relation records about the other lists the event (ascending,
// once). A missing entity or record is passed by.
void note_event_in_relations(worldst &world, int32_t event_id, int32_t entity_a, int32_t entity_b);
