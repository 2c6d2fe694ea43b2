#pragma once
// How one unit or figure regards another: the relationship record the unit
// and figure evaluations fill, the kinds that make a unit hostile, and the
// value context (a figure's world view) the evaluations read.

#include <cstdint>
#include <vector>

inline constexpr int32_t RELATIONSHIP_COUNT_SLOTS = 31;

// Relationship kinds the unit-level evaluation and the classification set.
enum relationship_kind : int32_t {
    RELATIONSHIP_UNDECIDED = 0,
    RELATIONSHIP_KIN = 1,
    RELATIONSHIP_KILLED_A_FRIEND = 2,
    RELATIONSHIP_SELF = 3,
    RELATIONSHIP_ARENA_FOE = 8,
    RELATIONSHIP_ARENA_TEAM = 9,
    RELATIONSHIP_MADNESS = 14,
    RELATIONSHIP_UNLIFE = 15,
    RELATIONSHIP_UNLIFE_AGAINST_LIFE = 16,
    RELATIONSHIP_LIFE_AGAINST_UNLIFE = 17,
    RELATIONSHIP_SAME_WILD_RACE = 18,
    RELATIONSHIP_WILD_HOSTILE = 19,
    RELATIONSHIP_WILD_PEACEFUL = 20,
    RELATIONSHIP_MONSTER = 21,
    RELATIONSHIP_FRIENDLY_GROUP = 22,
    RELATIONSHIP_HOSTILE_GROUP = 28,
    RELATIONSHIP_KILLED_OUR_LEADER = 29,
    RELATIONSHIP_BLOOD_DRINKER = 30,
    RELATIONSHIP_SAME_CIVILISATION = 33,
    RELATIONSHIP_BAD_REPUTATION = 34,
};

// The figure-level evaluation fills the same record: its relation codes are
// the kinds, its reputation tallies the counts (history/figure_opinion.h).
struct relationship_resultst {
    int32_t score = 0;
    int32_t kinship = -1;  // 0 mother, 1 father, 5 spouse, 42 child
    const void *subject = nullptr;  // a figure evaluation: the relationship scores that applied
    int32_t kind = -1;
    int32_t flags = 0;  // bit 0: favourable regard
    int32_t counts[RELATIONSHIP_COUNT_SLOTS] = {};
    int32_t count_example[RELATIONSHIP_COUNT_SLOTS];
    std::vector<int32_t> groups;  // ascending, unique

    relationship_resultst() { for (int32_t &e : count_example) e = -1; }
};

struct dated_referencest;
struct incident_reportst;
struct personalityst;

inline constexpr int32_t VALUE_CONTEXT_MAX_KNOWLEDGE_LISTS = 50;
inline constexpr int32_t VALUE_CONTEXT_MAX_INCIDENT_LISTS = 2;
inline constexpr int32_t VALUE_CONTEXT_MAX_ENTITIES = 10;

// What an evaluation reads of the unit's (or figure's) mind and memory,
// built on first use and passed down nested evaluations: the personality,
// the topic lists it draws on (its own, its culture's, its groups'), its
// incident reports and, for a figure, the groups whose members' knowledge it
// shares. The lists are not owned.
struct value_contextst {
    const personalityst *personality = nullptr;
    const std::vector<dated_referencest *> *knowledge_lists[VALUE_CONTEXT_MAX_KNOWLEDGE_LISTS] = {};
    int32_t knowledge_list_count = 0;
    const std::vector<incident_reportst *> *incident_lists[VALUE_CONTEXT_MAX_INCIDENT_LISTS] = {};
    int32_t incident_list_count = 0;
    int32_t entities[VALUE_CONTEXT_MAX_ENTITIES] = {};
    int32_t entity_count = 0;
    bool built = false;

    void add_knowledge(const std::vector<dated_referencest *> &list)
    {
        if (knowledge_list_count < VALUE_CONTEXT_MAX_KNOWLEDGE_LISTS) knowledge_lists[knowledge_list_count++] = &list;
    }
    void add_incidents(const std::vector<incident_reportst *> &list)
    {
        if (incident_list_count < VALUE_CONTEXT_MAX_INCIDENT_LISTS) incident_lists[incident_list_count++] = &list;
    }
};
// A figure's world view is the value context its evaluations read.
using world_view_filterst = value_contextst;
