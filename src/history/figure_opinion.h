#pragma once
// How one historical figure regards another person: the evaluation record
// (affinity, relation code, the reputation tallies the owner believes of the
// person) that conversations, justice and the save's rumour clean-up read.
#include <cstdint>
#include <vector>

#include "history/figure_reputation.h"

struct attitude_recordst;

// Relation codes an evaluation gives.
enum relation_code : int32_t {
    RELATION_NOTHING = 0,
    RELATION_KIN = 1,
    RELATION_CONDEMNED_MURDERER = 2,
    RELATION_FRIENDLY = 22,
    RELATION_PRISONER = 23,
    RELATION_MASTER = 24,
    RELATION_APPRENTICE = 25,
    RELATION_COMPANION = 26,
    RELATION_LOVER = 27,
    RELATION_HATED_GROUP = 28,
    RELATION_ENEMY_FIGHTER = 29,
    RELATION_MONSTER = 30,
    RELATION_FORMER_MASTER = 31,
    RELATION_FORMER_APPRENTICE = 32,
    RELATION_SAME_CIVILISATION = 33,
    RELATION_INTRUDER = 34,
};

// Made fresh by the caller for each evaluation.
struct relationship_evaluationst {
    int32_t affinity = 0;  // negative is dislike
    int32_t kinship = -1;
    const attitude_recordst *scores = nullptr;  // the record that applies
    int32_t relation = -1;
    int32_t flags = 0;  // bit 0: the person is one of the owner's intimates
    int32_t reputation[REPUTATION_KIND_COUNT] = {};
    int32_t first_incident[REPUTATION_KIND_COUNT];
    std::vector<int32_t> shared_entities;  // ascending

    relationship_evaluationst()
    {
        for (int32_t &incident : first_incident) incident = -1;
    }
};

inline constexpr int32_t RELATION_FLAG_CLOSE = 1;
