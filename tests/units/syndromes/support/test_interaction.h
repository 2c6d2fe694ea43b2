#pragma once
// A world interaction made for a test from its targets and effects (each
// effect names its targets by position), listed among the world's
// interactions and taken out again when the test ends; and a usable record
// that points at it.

#include <vector>

#include "defs/creature/can_do_interaction.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

class test_interaction {
public:
    test_interaction(std::vector<interaction_targetst *> targets, std::vector<interaction_effectst *> effects)
    {
        def_ = new interactionst();
        for (size_t i = 0; i < targets.size(); ++i) {
            targets[i]->target_number = int32_t(i);
            def_->targets.push_back(targets[i]);
        }
        for (size_t i = 0; i < effects.size(); ++i) {
            effects[i]->effect_number = int32_t(i);
            def_->effects.push_back(effects[i]);
        }
        index = int32_t(world.raws.interactions.definitions.size());
        world.raws.interactions.definitions.push_back(def_);
        usable.interaction_index = index;
    }
    ~test_interaction()
    {
        auto &list = world.raws.interactions.definitions;
        list.erase(list.begin() + index);
        delete def_;
    }
    test_interaction(const test_interaction &) = delete;
    test_interaction &operator=(const test_interaction &) = delete;

    interactionst &def() { return *def_; }
    int32_t index = -1;
    can_do_interactionst usable;

    // A creature target placed on the creature itself.
    static interaction_targetst *creature_target(const char *name)
    {
        auto *t = new interaction_target_creaturest();
        t->name = name;
        t->location_context = INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE;
        return t;
    }

private:
    interactionst *def_ = nullptr;
};
