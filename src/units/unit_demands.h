#pragma once
// A noble's demands and its hand in the keepstead's prices: demands age and
// are forgotten, the balance of met and unmet ones becomes a thought, and a
// noble may raise the price factors of what it likes.

#include <cstddef>
#include <cstdint>

struct unitst;

// Announcement types of the nobles' wishes.
enum : int16_t {
    ANNOUNCEMENT_DEMAND_FORGOTTEN = 273,
    ANNOUNCEMENT_NEW_DEMAND = 274,
    ANNOUNCEMENT_NEW_MANDATE = 275,
    ANNOUNCEMENT_PRICES_ALTERED = 276,
};

// The highest price factor; 128 is the normal price.
inline constexpr int32_t PRICE_FACTOR_MAX = 511;

// Ages every demand by a tick; one past its timeout is forgotten, with the
// announcement " has forgotten a demand.".
void age_demands(unitst &unit);

// The thought strength (-3 to 3, 0 none) of n = met minus unmet old demands
// for a noble allowed demand_max demands.
int32_t demand_thought_level(int32_t n, int32_t demand_max);

// One factor the noble reaches, raised one time in three: by a sixteenth and
// a random part of another sixteenth, never above 511. A noble whose
// precedence number is below that of the factor's setter does not take it
// over and raises it only when it is above 128. True when the factor changed.
bool raise_price_factor(int32_t &factor, unitst *&setter, unitst &noble, int32_t noble_precedence,
                        int32_t setter_precedence);

// Whether the noble is well and a citizen: in no mood, not wounded, dazed,
// sick or held, and a member of the player's civilisation.
bool fit_to_wish(const unitst &unit);
// Whether a material can be had at the keepstead: an inorganic the land or
// trade gives, a creature or plant that lives about.
bool material_available_locally(int16_t mat_type, int32_t mat_index);
// Whether one of the noble's rooms of the demanded kind holds furniture built
// of what the demand names.
bool demand_is_met(unitst &unit, size_t index);
// The noble's look at its demands, run by the civilisation events: ageing
// every tick, and every 1000 ticks the thought on old demands and perhaps a
// new demand for its rooms.
void update_demands(unitst &unit);
// Every 1000 ticks, perhaps a new mandate from what the noble likes, or a
// change of the price factors when it may issue no more.
void update_mandates(unitst &unit);
// Raises, one time in three each, the price factors of what the noble likes;
// true when one changed.
bool alter_prices(unitst &unit);
// The civilisation events' pass over the nobles: every living citizen that
// may make demands or mandates counts both countdowns down and looks at its
// demands and mandates.
void update_noble_demands();
