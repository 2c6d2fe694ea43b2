#pragma once
// The parts a party plays for a schemer (`intrigue_actor_role`, also a plot
// participant's part), the strategies a schemer follows toward its parties
// (`intrigue_actor_strategy`), and the words the legends give them and the
// plot kinds.

#include <cstdint>

enum intrigue_actor_role : int32_t {
    INTRIGUE_ROLE_NONE = -1,
    INTRIGUE_ROLE_POSSIBLE_THREAT = 0,
    INTRIGUE_ROLE_REBUFFED = 1,
    INTRIGUE_ROLE_SOURCE_OF_FUNDS = 2,
    INTRIGUE_ROLE_SOURCE_OF_FUNDS_FOR_MASTER = 3,
    INTRIGUE_ROLE_MASTER = 4,
    INTRIGUE_ROLE_SUSPECTED_CRIMINAL = 5,
    INTRIGUE_ROLE_ASSET = 6,
    INTRIGUE_ROLE_LIEUTENANT = 7,
    INTRIGUE_ROLE_USABLE_THIEF = 8,
    INTRIGUE_ROLE_POTENTIAL_EMPLOYER = 9,
    INTRIGUE_ROLE_THIEF = 10,
    INTRIGUE_ROLE_CORRUPT_POSITION_HOLDER = 11,
    INTRIGUE_ROLE_DELIVERY_TARGET = 12,
    INTRIGUE_ROLE_HANDLER = 13,
    INTRIGUE_ROLE_USABLE_ASSASSIN = 14,
    INTRIGUE_ROLE_ASSASSIN = 15,
    INTRIGUE_ROLE_ENEMY = 16,
    INTRIGUE_ROLE_USABLE_SNATCHER = 17,
    INTRIGUE_ROLE_SNATCHER = 18,
    INTRIGUE_ROLE_SABOTEUR = 19,
    INTRIGUE_ROLE_UNDERWORLD_CONTACT = 20,
    INTRIGUE_ROLE_POSSIBLY_UNKNOWN_DIRECTOR = 21,
};

enum intrigue_actor_strategy : int32_t {
    INTRIGUE_STRATEGY_NONE = -1,
    INTRIGUE_STRATEGY_CORRUPT_AND_PACIFY = 0,
    INTRIGUE_STRATEGY_OBEY = 1,
    INTRIGUE_STRATEGY_AVOID = 2,
    INTRIGUE_STRATEGY_USE = 3,
    INTRIGUE_STRATEGY_TAX = 4,
    INTRIGUE_STRATEGY_NEUTRALIZE = 5,
    INTRIGUE_STRATEGY_MONITOR = 6,
    INTRIGUE_STRATEGY_WORK_IF_SUITED = 7,
    INTRIGUE_STRATEGY_TORMENT = 8,
};

// Bits of an intrigue actor's flags.
inline constexpr int32_t INTRIGUE_ACTOR_HAS_HANDLER = 1;
inline constexpr int32_t INTRIGUE_ACTOR_PROMISED_IMMORTALITY = 2;     // by the schemer
inline constexpr int32_t INTRIGUE_ACTOR_PROMISED_ME_IMMORTALITY = 4;  // to the schemer

// The legends words ("possible threat", "corrupt and pacify", "grow funding
// network"); empty for a value outside the list.
const char *intrigue_actor_role_word(int32_t role);
const char *intrigue_actor_strategy_word(int32_t strategy);
const char *intrigue_plot_type_word(int32_t type);

// The schemer's network: its sources of funds (its own and its master's),
// assets, lieutenants and corrupt position holders.
bool intrigue_role_in_network(int32_t role);
