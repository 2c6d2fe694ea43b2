#pragma once
// The intelligence lists: what a keepstead's justice (or an adventurer) has
// learned about conspiracies, as rows a screen can show: one actor row per
// known figure, one plot row per known agreement with a one-line title, and
// one organisation per figure that leads others, a tree of the figures below
// it with short role tags.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct agreementst;
struct entity_intelligencest;
struct history_figurest;
struct identityst;
struct intel_organizationst;
struct intel_plot_rowst;
struct namest;

// Bit of intel_actor_rowst::flags while an organisation is built.
inline constexpr int32_t INTEL_ACTOR_PLACED = 1;

struct intel_actor_rowst {
    const history_figurest *figure = nullptr;
    const identityst *shown_identity = nullptr;
    const namest *shown_name = nullptr;  // for the display name and the initials
    std::string display_name;
    std::string organization_label;  // the name of the organisation it was placed in, fitted to the screen
    std::vector<int32_t> identity_ids;
    intel_organizationst *organization = nullptr;  // the first that placed it
    std::vector<intel_organizationst *> organizations;
    std::vector<intel_plot_rowst *> plots;
    int32_t flags = 0;
};

struct intel_plot_rowst {
    std::string title;
    const agreementst *agreement = nullptr;
    int32_t leader_hfid = -1;
};

struct intel_org_nodest {
    intel_actor_rowst *row = nullptr;
    intel_org_nodest *parent = nullptr;  // null for the leader
    int32_t index = 0;  // running over one build; the first node below a leader is 0
    int32_t level = 1;  // the leader's
    std::string tag;
    int32_t colour = 7;
    bool bright = false;
    std::string initials;
    std::string death_mark;  // "RIP" for a dead figure
};

struct intel_organizationst {
    std::vector<std::unique_ptr<intel_org_nodest>> nodes;  // level by level
    std::string name;
    intel_actor_rowst *leader_row = nullptr;
};

// What a screen holds: rows in the order the screen keeps them (by lower-cased
// name, arrivals with equal names in arrival order).
struct intel_listsst {
    std::vector<std::unique_ptr<intel_actor_rowst>> actors;
    std::vector<std::unique_ptr<intel_plot_rowst>> plots;
    std::vector<std::unique_ptr<intel_organizationst>> organizations;

    void clear();
    intel_actor_rowst &add_actor(std::unique_ptr<intel_actor_rowst> row);
    intel_plot_rowst &add_plot(std::unique_ptr<intel_plot_rowst> row);
    intel_organizationst &add_organization(std::unique_ptr<intel_organizationst> organization);
};

// Rebuilds the lists from the knowledge record. The known figures' role words
// are worked out afresh (led by others, leads others). The adventure log keeps
// only the actors that some organisation placed. `label_width` is the room a
// row has for its organisation's name.
void build_intrigue_intelligence_lists(entity_intelligencest &knowledge, intel_listsst &lists, bool adventure_log,
                                       int32_t label_width);
