/*
 * Turns the numbers of roles, strategies and plot types into legends words, and tells which roles
 * belong to a schemer's network. Each word list is indexed directly by its enum number, so the
 * words must stay in enum order and a new number needs its word at the same place.
 */
#include "history/intrigue_words.h"

namespace {

// N is taken from the array passed in, so the bound follows the list when a word is added.
template <int N> const char *intrigue_word_of(const char *const (&words)[N], int32_t value)
{
    // The -1 of an unset role or strategy ends up here as an empty string, not null.
    return value >= 0 && value < N ? words[value] : "";
}

}  // namespace

const char *intrigue_actor_role_word(int32_t role)
{
    static const char *const words[] = {
        "possible threat", "rebuffed", "source of funds", "source of funds for master", "master",
        "suspected criminal", "asset", "lieutenant", "usable thief", "potential employer", "thief",
        "corrupt position holder", "delivery target", "handler", "usable assassin", "assassin", "enemy",
        "usable snatcher", "snatcher", "saboteur", "underworld contact", "possibly unknown director",
    };
    return intrigue_word_of(words, role);
}

const char *intrigue_actor_strategy_word(int32_t strategy)
{
    static const char *const words[] = {
        "corrupt and pacify", "obey", "avoid", "use", "tax", "neutralize", "monitor", "work if suited", "torment",
    };
    return intrigue_word_of(words, strategy);
}

const char *intrigue_plot_type_word(int32_t type)
{
    static const char *const words[] = {
        "grow funding network", "grow asset network", "acquire artifact", "grow corruption network", "attain rank",
        "assassinate actor", "corruptly punish actor", "frame actor", "kidnap actor", "sabotage actor",
        "direct war to actor", "corrupt actor's government", "counterintelligence", "become immortal",
        "undead world conquest", "infiltrate society",
    };
    return intrigue_word_of(words, type);
}

// Takes in roles 2, 3, 6, 7 and 11; an unset or unknown role is outside the network.
bool intrigue_role_in_network(int32_t role)
{
    switch (role) {
    case INTRIGUE_ROLE_SOURCE_OF_FUNDS:
    case INTRIGUE_ROLE_SOURCE_OF_FUNDS_FOR_MASTER:
    case INTRIGUE_ROLE_ASSET:
    case INTRIGUE_ROLE_LIEUTENANT:
    case INTRIGUE_ROLE_CORRUPT_POSITION_HOLDER: return true;
    default: return false;
    }
}
