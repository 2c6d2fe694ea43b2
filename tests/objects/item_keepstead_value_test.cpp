// The keepstead's price factors from stock and demand, the standing of the
// appraiser, and the keepstead value of items.

#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "objects/item_keepstead_value.h"
#include "objects/item_kinds.h"
#include "units/unit.h"

namespace {

TEST(KeepsteadPrices, FactorsFollowStockAndDemand)
{
    struct casest {
        int32_t stock, demand, factor;
    };
    const casest cases[] = {{0, 0, 512}, {30, 10, 155}, {200, 0, 80}, {1000, 0, 64},
                            {2, 10, 256}, {13, 0, 128}, {22, 0, 124}, {1, 0, 256}};
    for (const casest &c : cases)
        EXPECT_EQ(price_factor_from_supply(c.stock, c.demand), c.factor) << c.stock << "/" << c.demand;
}

int32_t precedence_by_id(const unitst &unit) { return unit.id; }

TEST(KeepsteadPrices, ALowerFigureOnlyPushesFurtherFromNeutral)
{
    set_position_precedence_source(precedence_by_id);
    unitst noble, commoner;
    noble.id = 10;
    commoner.id = 50;
    // The lower-ranked figure (larger precedence) overrides a noble's price.
    int32_t price = 150;
    unitst *setter = &noble;
    price_from_supply(price, 0, 0, setter, &commoner);
    EXPECT_EQ(price, 512);
    EXPECT_EQ(setter, &commoner);
    // A higher-ranked appraiser moves a commoner's 150 only further up.
    price = 150;
    setter = &commoner;
    price_from_supply(price, 13, 0, setter, &noble);  // 128
    EXPECT_EQ(price, 150);
    EXPECT_EQ(setter, &commoner);
    price_from_supply(price, 2, 0, setter, &noble);  // 200
    EXPECT_EQ(price, 200);
    EXPECT_EQ(setter, &commoner);
    set_position_precedence_source(nullptr);
}

TEST(KeepsteadPrices, ResetAndForget)
{
    plotinfost &p = plotinfo;
    const auto saved = p.price_factors[0];
    p.price_factors[0] = {300, 40};
    reset_keepstead_prices(p);
    EXPECT_EQ(p.price_factors[0], (std::vector<int32_t>{128, 128}));
    unitst u;
    p.price_setters[0][1] = &u;
    forget_price_setter(p, u);
    EXPECT_EQ(p.price_setters[0][1], nullptr);
    p.price_factors[0] = saved;
    for (auto &setters : p.price_setters) setters.clear();
}

TEST(KeepsteadPrices, QualityAndCoins)
{
    item_ringst ring(true);
    ring.mat_type = -1;
    const int32_t plain = get_keepstead_value(ring, 1, false);
    ring.quality = 5;
    EXPECT_EQ(get_keepstead_value(ring, 1, false), plain * 12);
    ring.quality = 0;
    EXPECT_EQ(get_keepstead_value(ring, 1, true), plain * 11 / 10 + 1);
}

}  // namespace
