#pragma once
// How one historical figure regards another person: the evaluation record
// (affinity, relation code, the reputation tallies the owner believes of the
// person) that conversations, justice and the save's rumour clean-up read.
#include <cstdint>

#include "history/figure_reputation.h"
#include "units/unit_relationship.h"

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

// The evaluation fills the unit relationship record: `score` is the
// figure's affinity for the person, `kind` the relation code, `counts` the
// reputation tallies by kind with the first incident behind each in
// `count_example`, `groups` the person's groups that matter to the owner and
// `subject` the relationship scores that applied. Made fresh by the caller.
using relationship_evaluationst = relationship_resultst;

inline constexpr int32_t RELATION_FLAG_CLOSE = 1;
