#pragma once
// One creature definition with one caste in the world's creature list for the
// unit tests, taken out again when the test ends.

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

class one_caste_creature {
public:
    one_caste_creature()
    {
        creature_ = new creature_rawst();
        caste_ = new caste_rawst();
        creature_->caste.push_back(caste_);
        race = (int32_t)world.raws.creatures.creatures.size();
        world.raws.creatures.creatures.push_back(creature_);
    }
    ~one_caste_creature()
    {
        auto &list = world.raws.creatures.creatures;
        list.erase(list.begin() + race);
        delete creature_;
    }
    one_caste_creature(const one_caste_creature &) = delete;
    one_caste_creature &operator=(const one_caste_creature &) = delete;

    caste_rawst &caste() { return *caste_; }
    creature_rawst &creature() { return *creature_; }
    int32_t race = -1;

private:
    creature_rawst *creature_ = nullptr;
    caste_rawst *caste_ = nullptr;
};
