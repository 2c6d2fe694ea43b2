#include "units/projectile.h"

#include <algorithm>

#include "world/world.h"

projst::projst() { world.projectiles.push_back(this); }

projst::~projst()
{
    auto &list = world.projectiles;
    auto at = std::find(list.rbegin(), list.rend(), this);
    if (at != list.rend()) list.erase(std::next(at).base());
}
