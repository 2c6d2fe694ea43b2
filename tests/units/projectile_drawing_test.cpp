// The look of flying projectiles.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "units/projectile.h"
#include "units/projectile_drawing.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "world/world.h"

// Turns a projectile's flight offset, id, distance and time into what is drawn, and checks the
// results against tables. The first tests call the direction, character, flicker and siege figure
// functions with plain numbers, with y growing southwards. The last one goes the whole way: a ball
// of flames draws itself through a viewport into a layer buffer, and the flame phase is read back
// out of the packed tile word. Its fixture swaps the global buffer and scroll position for its own
// and puts them back afterwards.
TEST(ProjectileDrawing, MissilesPointAlongTheirFlight)
{
    // The texture values step by 256 through the compass read row by row with the centre left out:
    // north-west 0, north 256, north-east 512, west 768, east 1024, then the southern row from
    // 1280. A shallow sideways part is dropped, so (1, -4) counts as plain north, and a zero
    // offset shares the north-west values.
    struct {
        int32_t dx, dy;
        uint8_t ch;
        int32_t texture;
    } cases[] = {
        {1, -4, 179, 256},   // north-north-east
        {0, 5, 179, 1536},   {-6, 1, 196, 768},  {7, 0, 196, 1024}, {3, 3, '\\', 1792},
        {-3, -3, '\\', 0},   {3, -3, '/', 512},  {-3, 3, '/', 1280}, {0, 0, '\\', 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(missile_direction_char(c.dx, c.dy), c.ch) << c.dx << "," << c.dy;
        EXPECT_EQ(missile_texture_direction(c.dx, c.dy), c.texture) << c.dx << "," << c.dy;
    }
}

TEST(ProjectileDrawing, WeaponsSpinAndOtherItemsKeepTheirOwnCharacter)
{
    // Making a projectile uses up a global id and deleting it does not give the id back, so the
    // counter is restored by hand.
    const int32_t saved = next_proj_global_id;
    proj_itemst *p = new_item_projectile();
    // The offset is (1, -8), steep enough to count as north, hence the upright 179 for ammunition.
    p->origin_pos = {5, 10, 0};
    p->target_pos = {6, 2, 0};
    EXPECT_EQ(projectile_text_char(ITEM_TYPE_AMMO, *p), 179);
    p->distance_flown = 3;
    EXPECT_EQ(projectile_text_char(ITEM_TYPE_WEAPON, *p), '\\');
    p->distance_flown = 4;
    EXPECT_EQ(projectile_text_char(ITEM_TYPE_WEAPON, *p), '/');
    EXPECT_EQ(projectile_text_char(ITEM_TYPE_ROCK, *p), 0);
    delete_projectile(p);
    next_proj_global_id = saved;
}

TEST(ProjectileDrawing, FlamesFlickerWithAPeriodOf500)
{
    for (int32_t id : {0, 1, 77, 123456}) {
        int changes = 0;
        int32_t last = flame_frame(id, 0);
        for (uint32_t t = 0; t < 500; ++t) {
            const int32_t f = flame_frame(id, t);
            EXPECT_TRUE(f == 0 || f == 1);
            EXPECT_EQ(f, flame_frame(id, t + 500));
            // `last` starts as the frame at time 0, so the first pass adds nothing. A cycle of two
            // frames shows at most two switches in a window of one period, wherever in the cycle
            // the window begins.
            changes += f != last;
            last = f;
        }
        EXPECT_LE(changes, 2);
    }
}

TEST(ProjectileDrawing, ASiegeMissileIsDrawnAsShaftHeadAndTailAlongItsFlight)
{
    struct {
        int32_t dx, dy;
        uint8_t shaft, head, tail;
        int head_dx, head_dy;
    } cases[] = {
        {1, -5, 179, 30, 207, 0, -1},  // northwards
        {-1, 5, 179, 31, 209, 0, 1},   // southwards
        {-5, 1, 196, 17, 174, -1, 0},  // westwards
        {0, 0, 196, 17, 174, -1, 0},   // standing
        {5, 5, 196, 16, 175, 1, 0},    // a diagonal counts as eastwards
    };
    for (const auto &c : cases) {
        const siege_missile_figurest f = siege_missile_figure(c.dx, c.dy);
        EXPECT_EQ(f.shaft, c.shaft) << c.dx << "," << c.dy;
        EXPECT_EQ(f.head, c.head) << c.dx << "," << c.dy;
        EXPECT_EQ(f.tail, c.tail) << c.dx << "," << c.dy;
        EXPECT_EQ(f.head_dx, c.head_dx);
        EXPECT_EQ(f.head_dy, c.head_dy);
        // Head and tail lie on opposite sides of the shaft: eastwards the head is at +1 and the
        // tail at -1.
        EXPECT_EQ(f.tail_dx, -c.head_dx) << "the tail trails the head";
        EXPECT_EQ(f.tail_dy, -c.head_dy);
    }
}

namespace {

// One level of pictures over a one-block map, the view at its corner.
class projectile_pictures : public local_map_test {
protected:
    scoped_screen screen_{16, 16, true};
    map_layer_bufferst level_;
    // Member initialisers run before the constructor body, so this and the scroll copy catch the
    // globals before they are overwritten.
    map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
    int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
    map_viewportst view_;

    projectile_pictures()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        level_.resize_tiles(16, 16);
        level_.clear();
        gps.map_layer_buffer[0] = &level_;
        scrollx = scrolly = scrollz = 0;
        view_.prepare();
        view_.layer_buffers[0] = &level_;
    }
    ~projectile_pictures() override
    {
        // The global pointer must let go of `level_` here, before the member is destroyed.
        gps.map_layer_buffer[0] = saved_buffer_;
        scrollx = saved_scroll_[0];
        scrolly = saved_scroll_[1];
        scrollz = saved_scroll_[2];
    }
    int32_t burn_phase_at(int x, int y) const
    {
        // Tiles are stored column by column, so with 16 rows tile (3, 4) is word 52. The phase
        // sits in the three bits from bit 28 up.
        return (level_.layer[MAP_LAYER_LINK_WORD][x * level_.rows + y] >> 28) & 7;
    }
};

}  // namespace

TEST_F(projectile_pictures, ABallOfFlamesBurnsInTheFlameOfItsMomentUnlessItCarriesNoEffects)
{
    proj_magicst ball(true);
    ball.id = 77;
    ball.cur_pos = {3, 4, 0};
    bool seen[3] = {};
    for (uint32_t t = 0; t < 500; t += 25) {
        // Without the clear, a phase left by the previous draw could pass for this one.
        level_.clear();
        ball.draw_on_map(view_, t);
        const int32_t phase = burn_phase_at(3, 4);
        EXPECT_EQ(phase, flame_frame(77, t) == 0 ? 1 : 2) << t;
        // A failed EXPECT does not end the test and three bits can hold up to 7, so the index is
        // checked first.
        if (phase >= 0 && phase < 3) seen[phase] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]) << "both flames show in one period";
    ball.no_effects = 1;
    level_.clear();
    ball.draw_on_map(view_, 0);
    EXPECT_EQ(burn_phase_at(3, 4), 0);
}
