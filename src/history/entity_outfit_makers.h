#pragma once
// The clothing, armour and shield makers of an entity, which turn an item
// request into an item of the entity's subtypes and materials with the look the
// request asks for, and the entity's own style: a dye mixture of its dyes and a
// gem or stone cut of its preferred shapes. The makers neither place nor
// register what they make; their callers do.

#include <cstdint>

struct historical_entityst;
struct itemst;
struct outfit_item_specst;

// A new item of the kind (ARMOR, SHOES, PANTS, GLOVES, HELM) and subtype, of
// the request's material, else of its material kind, else of the kind its
// definition and the request suggest (cloth for a dyed soft piece; leather or
// cloth for an image; metal armour when the levels agree; else leather or
// cloth), with its default improvements, the request's look and maker race.
itemst *make_armor(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request);
itemst *make_shoes(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request);
itemst *make_pants(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request);
itemst *make_gloves(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request);
itemst *make_helm(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request);
// A shield of the request's material, else its material kind, else armour metal.
itemst *make_shield(historical_entityst &entity, int16_t subtype, const outfit_item_specst &request);
// One of the five clothing makers by item type (null for any other type),
// styled when the request says so.
itemst *make_clothing_item(historical_entityst &entity, int16_t item_type, int16_t subtype,
                           const outfit_item_specst &request);

// The request's dye colour (when the item can be dyed and the entity has a dye
// of that colour) and its image, of a material of the request's image kind: a
// thread material sews it (with a dye of the thread colour) into items that
// take sewn images.
void apply_item_spec_look(historical_entityst &entity, itemst *item, const outfit_item_specst &request);
// A random dye of the entity whose colour is the one asked; type and index
// -1 when it has none.
void find_dye_of_colour(const historical_entityst &entity, int32_t colour, int16_t &out_type, int32_t &out_index);
// Dyes the item with a random mixture of the entity's dyes (a dye switch
// above 0, an item that can be dyed) and gives a gem or stone its cut.
void style_item(historical_entityst &entity, itemst *item, int16_t dye_switch);
// Every colour the entity's dyes give, alone and mixed with one another
// until no mixture gives a new colour, one mixture per colour.
void build_dye_recipes(historical_entityst &entity);
