#pragma once
// The places of a historical figure's profile that have records of their own
// here: what the figure can do and has done (skills, art, kills), how the
// world sees it (reputations) and how it sees others (relationships, with its
// intrigues); each with its save record.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/location_report.h"

class compressed_filest;
struct intrigue_plotst;

// Profession of a figure with no job.
inline constexpr int16_t FIGURE_JOB_NONE = 102;
inline constexpr int32_t ARTISTIC_ARRAY_SIZE = 100;
// Files before this version end the artistic profile after its short list.
inline constexpr int32_t ARTISTIC_ARRAY_VERSION = 2066;
// Files up to this version may hold meeting ticks outside the year.
inline constexpr int32_t MEET_TICK_CLAMP_LAST_VERSION = 2042;

struct history_figure_honor_entryst {
    int32_t entity_id = 0;
    std::vector<int32_t> honor_ids;
    int32_t battles = 0, kills = 0;
    int32_t values[2] = {0, 0};
};

struct history_figure_honorsst {
    std::vector<std::unique_ptr<history_figure_honor_entryst>> entries;
    int32_t values[2] = {-1, 0};
};

struct history_figure_skill_profilest {
    std::vector<int16_t> skills;
    std::vector<int32_t> experience;  // parallel to skills
    std::vector<int16_t> job_history;
    std::vector<int32_t> job_values;  // parallel to job_history
    int16_t current_job = FIGURE_JOB_NONE;
    int32_t flags = 0;  // bit 0 mood spent, bit 1 ran replace nemesis, bit 2 mood succeeded
    int32_t account = 0;
    std::unique_ptr<history_figure_honorsst> honors;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// Adds experience to the skill as it stands, without a learning rate: a
// positive amount never lifts the skill past `cap` (one already past it
// keeps its value), the result stays within 0 .. 1,000,000,000, and a new
// skill is appended only for a positive amount. Its place, or -1.
int32_t skill_profile_add_experience(history_figure_skill_profilest &profile, int16_t skill, int32_t amount,
                                     int32_t cap);

struct history_figure_artistic_profilest {
    std::vector<int32_t> lists[3];
    std::vector<int16_t> short_list;
    int32_t array[ARTISTIC_ARRAY_SIZE] = {};
    int32_t count = 0;  // entries of `array` in use
    int32_t last = -1;

    void write_file(compressed_filest &file) const;
    // A stored count outside 0..100 fails the read as damaged.
    bool read_file(compressed_filest &file, int32_t file_version);
};

struct history_figure_kill_profilest {
    std::vector<int32_t> killed_figures;  // ascending
    // The tallies of kills of creatures that were no figures, one entry in
    // each list per tally: race, caste, count, underground and surface
    // region and site (-1 none), and undead flags (bit 0 zombies, bit 1
    // ghosts).
    std::vector<int16_t> tally_races, tally_castes;
    std::vector<int32_t> tally_counts;
    std::vector<int32_t> tally_underground_regions, tally_regions;
    std::vector<int16_t> tally_undead_flags;
    std::vector<int32_t> tally_sites;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// What a figure's unit is given beyond its entity's outfit: the outfit kind
// passed to the entity, and for renowned figures better quality (flag bit 1,
// from `quality_base`) or a flask or pack of a mythical substance (bit 2).
inline constexpr uint32_t FIGURE_OUTFIT_RAISE_QUALITY = 1u << 1;
inline constexpr uint32_t FIGURE_OUTFIT_MYTHICAL_SUBSTANCE = 1u << 2;
struct history_figure_outfit_profilest {
    int32_t outfit_kind = 0;
    int16_t quality_base = 0;
    uint32_t flags = 0;
};

// A reputation held with one entity or cultural identity: the kinds
// (ascending, no repeats) with an amount each.
struct reputation_recordst {
    std::vector<int32_t> kinds, amounts;
    int32_t first_ageless_year = -1, first_ageless_season_count = -1;
    int32_t unsolved_murders = 0;
};
void reputation_record_write(compressed_filest &file, const reputation_recordst &record);
void reputation_record_read(compressed_filest &file, reputation_recordst &record);

struct entity_reputationst {
    int32_t entity_id = -1;
    reputation_recordst record;
    int32_t values[3] = {0, -1, 0};
};
struct cultural_identity_reputationst {
    int32_t cultural_identity_id = -1;
    reputation_recordst record;
};
struct reputation_extra_recordst {
    int32_t values[11] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
    struct entryst {
        int32_t values[6] = {0, -1, -1, -1, -1, -1};
    };
    std::vector<entryst> entries;
    std::vector<int32_t> list;
};

struct history_figure_reputation_profilest {
    std::vector<std::unique_ptr<entity_reputationst>> entity_reputations;
    std::vector<std::unique_ptr<cultural_identity_reputationst>> identity_reputations;
    int32_t current_identity_id = -1;
    std::vector<int32_t> used_identity_id;
    int32_t value = 0;
    std::unique_ptr<reputation_extra_recordst> extra;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct attitude_recordst {
    int32_t loyalty = 0, respect = 0, fear = 0, love = 0, trust = 0;
};

// A figure this one has seen.
struct relationship_hf_visualst {
    int32_t hf_id = -1;
    int32_t flags = 0;  // bit 0: the other is known as itself, whatever guise it wears
    // The identities it is known to use (ascending), and what the owner has
    // heard of it: reputation kinds (ascending) with an amount each.
    std::vector<int32_t> known_identity_id, reputation_kinds, reputation_amounts;
    int16_t short_value = -1;
    int32_t meet_count = 0, last_meet_year = -1, last_meet_seconds72 = 0;
    int32_t values[11] = {-1000000, -1000000, -1000000, 0, 0, 0, 0, 0, 0, -1, 0};
    attitude_recordst attitude;
};
// A figure this one knows of.
struct relationship_hf_historicalst {
    int32_t hf_id = -1;
    std::vector<int32_t> known_identity_id, reputation_kinds, reputation_amounts;
    attitude_recordst attitude;
};
// An identity this one knows.
struct relationship_hf_identityst {
    int32_t id = -1;
    std::vector<int32_t> reputation_kinds, reputation_amounts;
    attitude_recordst attitude;
};

// One party a scheming figure deals with: a figure (met in person or known
// of), an identity or an entity, with the role it plays for the schemer and
// the strategy the schemer follows toward it. A new one has flags 0 and
// every id -1.
struct intrigue_actorst {
    int32_t local_id = -1;
    int32_t flags = 0;  // bit 0 handle_actor_id valid, 1 promised it immortality, 2 it promised the schemer
    int32_t met_hfid = -1;
    int32_t hfid = -1;
    int32_t identity_id = -1;
    int32_t entity_id = -1;
    int32_t handle_actor_id = -1;
    int32_t role = -1;      // intrigue_actor_role
    int32_t strategy = -1;  // intrigue_actor_strategy
    int32_t strategy_enid = -1, strategy_eppid = -1;
    std::vector<int32_t> handled_plot_ids;
};

// A place known by one of four kinds: kinds 0 and 3 name it by four values,
// kind 1 by three, kind 2 by a location report and three values.
struct typed_location_entryst {
    int32_t first = 0, kind = -1, second = 0;
    int32_t values[4] = {0, 0, 0, 0};
    std::unique_ptr<location_reportst> report;  // kind 2
};
void typed_location_entry_write(compressed_filest &file, const typed_location_entryst &entry);
void typed_location_entry_read(compressed_filest &file, typed_location_entryst &entry);

struct intrigue_recordst {
    std::vector<int32_t> lists[4];
    std::vector<std::unique_ptr<intrigue_actorst>> actors;  // sorted by local_id
    int32_t next_actor_id = 0;  // the local id the next actor takes
    // Agreements by id; those gone from the world are dropped on reading.
    std::vector<int32_t> agreements[2];
    std::vector<std::unique_ptr<intrigue_plotst>> plots;
    int32_t next_plot_id = 0;  // the local id the next plot takes
    std::vector<int32_t> list_b;
    std::vector<std::unique_ptr<typed_location_entryst>> locations;
    int32_t value_c = 0;
    std::vector<std::unique_ptr<location_reportst>> reports;
    int32_t tail[3] = {0, 0, 0};

    intrigue_recordst();
    ~intrigue_recordst();
    intrigue_recordst(const intrigue_recordst &) = delete;
    intrigue_recordst &operator=(const intrigue_recordst &) = delete;
};
void intrigue_record_write(compressed_filest &file, const intrigue_recordst &record);
bool intrigue_record_read(compressed_filest &file, intrigue_recordst &record);

struct history_figure_relationship_profilest {
    std::vector<std::unique_ptr<relationship_hf_visualst>> hf_visual;
    std::vector<std::unique_ptr<relationship_hf_historicalst>> hf_historical;
    std::vector<std::unique_ptr<relationship_hf_identityst>> hf_identity;
    std::vector<int32_t> group_ids;  // the figure's inherited group joins it when the profile is made
    struct entryst {
        int32_t values[5] = {0, 0, -1, 0, -1};
    };
    std::vector<entryst> entries;
    int32_t value = 0;
    std::unique_ptr<intrigue_recordst> intrigue;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
};
