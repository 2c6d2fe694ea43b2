#pragma once
// A creature of its own for the body tests (units/support/
// one_caste_creature.h) with its materials (each a creature material
// with a solid density of 1000), one tissue per material, and one caste whose
// parts are added with their layers (each of thickness 1, numbered across the
// body). Corpses are made of its caste 0.

#include <initializer_list>

#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

struct test_creaturest {
    one_caste_creature listed;
    creature_rawst *creature = &listed.creature();
    caste_rawst *caste = &listed.caste();
    int16_t race = (int16_t)listed.race;
    int32_t next_layer = 0;

    // One material per flag (-1 none), tissue n of material n; total relative
    // size 2000.
    explicit test_creaturest(std::initializer_list<int32_t> material_flags)
    {
        creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
        for (int32_t flag : material_flags) {
            auto *m = new materialst();
            if (flag >= 0) m->flags.set_flag(flag);
            m->solid_density = 1000;
            auto *t = new tissuest();
            t->mat_type = (int16_t)(19 + creature->material.size());
            t->mat_index = race;
            creature->material.push_back(m);
            creature->tissue.push_back(t);
        }
        caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        caste->body_info.total_relsize = 2000;
    }

    caste_body_partst *add_part(std::initializer_list<int32_t> tissues)
    {
        auto *part = new caste_body_partst();
        for (int32_t t : tissues) {
            auto *layer = new caste_tissue_layerst();
            layer->tissue = t;
            layer->relative_thickness = 1;
            layer->global_index = next_layer++;
            part->layers.push_back(layer);
        }
        part->thickness_total = (int32_t)part->layers.size();
        caste->body_info.body_parts.push_back(part);
        return part;
    }
    // A whole corpse of two parts of relative size 1000 and base size 100000;
    // `layers` zeros for its layer states.
    item_corpsest *new_corpse(size_t layers) const
    {
        auto *corpse =
            static_cast<item_corpsest *>(item_handlerst_create_item(ITEM_TYPE_CORPSE, -1, race, 0, -1, false));
        corpse->race = race;
        corpse->caste = 0;
        corpse->size_info[1] = 100000;
        corpse->part_size = {1000, 1000};
        corpse->part_status = {0, 0};
        corpse->layer_status.assign(layers, 0);
        return corpse;
    }
};
