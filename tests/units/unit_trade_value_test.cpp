// What a creature is worth to merchants.
#include <gtest/gtest.h>

#include "defs/professions.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"

// Checks that a creature without a race is worth 0, and that otherwise its price is the caste's
// petvalue, doubled for war or hunting training and then divided by petvalue_divisor.
TEST(UnitTradeValue, PetValueDoubledForTrainedAnimalsThenDivided)
{
    one_caste_creature creature;
    creature.caste().petvalue = 30;
    unitst u;
    EXPECT_EQ(u.get_trade_value(nullptr), 0);  // no race
    u.race = creature.race;
    u.caste = 0;
    struct casest {
        int16_t profession;
        int32_t divisor, value;
    };
    // Doubling comes before dividing: 30 * 2 / 4 is 15, where 30 / 4 * 2 in whole numbers would be
    // 14. Divisors 0 and 1 leave the price whole, and 30 / 7 is cut to 4.
    for (const casest c : {casest{PROFESSION_STANDARD, 0, 30}, casest{PROFESSION_TRAINED_WAR, 0, 60},
                           casest{PROFESSION_TRAINED_HUNTER, 1, 60}, casest{PROFESSION_TRAINED_WAR, 4, 15},
                           casest{PROFESSION_STANDARD, 7, 4}}) {
        u.profession = c.profession;
        creature.caste().petvalue_divisor = c.divisor;
        EXPECT_EQ(u.get_trade_value(nullptr), c.value) << c.profession << " / " << c.divisor;
    }
    // Unlike a pet's price, a worthless creature is worth nothing.
    creature.caste().petvalue = 0;
    EXPECT_EQ(u.get_trade_value(nullptr), 0);
}
