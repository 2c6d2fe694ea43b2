#pragma once
// intrigue_plotst: one plot of a scheming figure's intrigue record, with its
// participants (`plot_actorst`) and, for three plot types, data of the type's
// own; the record owns its plots and a plot owns its participants and data.

#include <cstdint>
#include <memory>
#include <vector>

class compressed_filest;

enum intrigue_plot_type : int32_t {
    INTRIGUE_PLOT_GROW_FUNDING_NETWORK = 0,
    INTRIGUE_PLOT_GROW_ASSET_NETWORK = 1,
    INTRIGUE_PLOT_ACQUIRE_ARTIFACT = 2,
    INTRIGUE_PLOT_GROW_CORRUPTION_NETWORK = 3,
    INTRIGUE_PLOT_ATTAIN_RANK = 4,
    INTRIGUE_PLOT_ASSASSINATE_ACTOR = 5,
    INTRIGUE_PLOT_CORRUPTLY_PUNISH_ACTOR = 6,
    INTRIGUE_PLOT_FRAME_ACTOR = 7,
    INTRIGUE_PLOT_KIDNAP_ACTOR = 8,
    INTRIGUE_PLOT_SABOTAGE_ACTOR = 9,
    INTRIGUE_PLOT_DIRECT_WAR_TO_ACTOR = 10,
    INTRIGUE_PLOT_CORRUPT_ACTORS_GOVERNMENT = 11,
    INTRIGUE_PLOT_COUNTERINTELLIGENCE = 12,
    INTRIGUE_PLOT_BECOME_IMMORTAL = 13,
    INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST = 14,
    INTRIGUE_PLOT_INFILTRATE_SOCIETY = 15,
};

inline constexpr int32_t PLOT_FLAG_ON_HOLD = 1;

struct plot_actorst {
    int32_t actor_id = -1;  // local id of an actor of the same record
    int32_t plot_role = -1;
    int32_t agreement_id = -1;
    int32_t flags = 0;  // bit 0: the agreement was made through a messenger
};

// The data of a plot type that has some: sabotage two values (both -1 when
// made), infiltration three (0, -1, 0), undead conquest a list.
struct intrigue_plot_datast {
    int32_t values[3] = {-1, -1, -1};
    std::vector<int32_t> list;
};

struct intrigue_plotst {
    int32_t local_id = -1;
    int32_t type = -1;       // intrigue_plot_type
    int32_t target_id = -1;  // an artifact, actor or entity id by type
    int32_t flags = 0;
    std::vector<plot_actorst *> plot_actors;  // owned
    std::unique_ptr<intrigue_plot_datast> type_data;  // by type; null for most
    int32_t delegated_plot_id = -1, delegated_plot_hfid = -1;
    int32_t parent_plot_id = -1, parent_plot_hfid = -1;
    int32_t plot_agreement_id = -1;
    int32_t travel_links[4] = {-1, -1, -1, -1};

    intrigue_plotst() = default;
    ~intrigue_plotst();
    intrigue_plotst(const intrigue_plotst &) = delete;
    intrigue_plotst &operator=(const intrigue_plotst &) = delete;

    // Stores the type and makes the data it carries, freeing any older data.
    void set_type(int32_t new_type);
};

// The participants, then the type's data, then the links.
bool intrigue_plot_write(const intrigue_plotst &plot, compressed_filest &file);
// Reads into a plot made fresh; the type data follows the type just read. A
// negative participant count is a damaged file: the read fails.
bool intrigue_plot_read(intrigue_plotst &plot, compressed_filest &file);
