// Start-up puts the projectile step into the keepstead tick's passes.

#include <gtest/gtest.h>

#include "app/area_callbacks.h"
#include "keepstead/callbacks.h"
#include "units/projectile.h"
#include "world/next_ids.h"
#include "world/world.h"

// One run of the pass has to drop a projectile already flagged for removal, which shows that the
// registered function really works on the world's list.
TEST(ProjectilePass, TheTickStepsTheWorldsProjectiles)
{
    // The hooks and the id counter are shared by the whole test program, so both are put back.
    const keepstead_hooksst saved = keepstead_hooks;
    const int32_t saved_id = next_proj_global_id;
    keepstead_hooks = default_keepstead_hooks();
    register_area_callbacks();
    ASSERT_TRUE(keepstead_hooks.passes[PASS_ADVANCE_PROJECTILES]);
    proj_itemst *spent = new_item_projectile();
    spent->flags |= PROJ_FLAG_REMOVE_NOW;
    keepstead_hooks.run(PASS_ADVANCE_PROJECTILES, world);
    EXPECT_EQ(world.proj_list.next, nullptr);
    keepstead_hooks = saved;
    next_proj_global_id = saved_id;
}
