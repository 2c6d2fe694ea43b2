#pragma once
// The composed sprites of items: each item kind packs what changes its look
// (the colour byte of its material, a material class, a state or variant)
// into one key, and its cache composes the kind's key-coloured sprite once
// per key into a new texture, remembered sorted by key. A key met while its
// sprite was missing keeps 0 and is answered with the kind's default
// graphic from then on (that graphic's slot as it stands at each hit). A colour byte of 0 recolours nothing; n names colour
// descriptor n - 1.

#include <cstdint>
#include <map>
#include <utility>

#include "render/sprites/item_key_cache.h"

struct itemdefst;
struct itemdef_toolst;

struct item_sprite_cachesst {
    item_cachet coin_textures, window_textures, slab_textures, cloth_textures, splint_textures,
        crutch_textures, bucket_textures, animal_trap_textures, anvil_textures, thread_textures,
        backpack_textures, quiver_textures, catapult_parts_textures, ballista_parts_textures,
        bolt_thrower_parts_textures, trap_parts_textures, egg_textures, book_textures, chain_textures,
        flask_textures, bar_textures, blocks_textures, wood_textures, sheet_textures, instrument_textures,
        liquid_textures, powder_textures, pipe_section_textures, grate_textures, traction_bench_textures,
        coffin_textures, chair_textures, table_textures, cabinet_textures, box_textures, door_textures,
        hatch_cover_textures, floodgate_textures, bed_textures, figurine_textures, amulet_textures, scepter_textures,
        crown_textures, ring_textures, earring_textures, bracelet_textures, goblet_textures, totem_textures,
        tanned_skin_textures, skin_piece_textures;
    item_cachet bin_textures, bag_textures;
    wide_item_cachet gem_textures, rock_textures, cage_textures, barrel_textures, metal_barrel_textures;

    // Colour byte in bits 0-7 and nothing else. With its sprite unset these
    // answer 0.
    int32_t get_pipe_section_texture(int32_t key);
    int32_t get_liquid_texture(int32_t key);
    int32_t get_powder_texture(int32_t key);
    int32_t get_blocks_texture(int32_t key);
    int32_t get_wood_texture(int32_t key);
    int32_t get_sheet_texture(int32_t key);
    int32_t get_splint_texture(int32_t key);
    int32_t get_crutch_texture(int32_t key);
    int32_t get_anvil_texture(int32_t key);
    int32_t get_thread_texture(int32_t key);
    int32_t get_backpack_texture(int32_t key);
    int32_t get_quiver_texture(int32_t key);
    int32_t get_catapult_parts_texture(int32_t key);
    int32_t get_ballista_parts_texture(int32_t key);
    int32_t get_bolt_thrower_parts_texture(int32_t key);
    int32_t get_trap_parts_texture(int32_t key);
    int32_t get_cloth_texture(int32_t key);
    // Colour byte 0-7; bit 8 soap.
    int32_t get_bar_texture(int32_t key);
    // Bit 1 metal, else bit 0 rope; colour byte 2-9.
    int32_t get_chain_texture(int32_t key);
    // Bits 0-1: 0 metal, 1 leather, 2 glass; colour byte 2-9.
    int32_t get_flask_texture(int32_t key);
    // Bit 0 gem, bit 1 half alpha; colour byte 2-9.
    int32_t get_window_texture(int32_t key);
    // Colour byte 0-7; bit 8 half alpha, bit 9 placed; bits 10-12 keyboard 1,
    // stringed 2, wind 3, percussion 4.
    int32_t get_instrument_texture(int32_t key);
    // Material class 0-1 (wood, stone, metal, glass); colour byte 2-9; bit
    // 10 open; bit 11 in a wall.
    int32_t get_grate_texture(int32_t key);
    int32_t get_traction_bench_texture(int32_t key);
    // ... bit 10 empty.
    int32_t get_coffin_texture(int32_t key);
    // Colour byte 0-7; bit 9 occupied.
    int32_t get_animal_trap_texture(int32_t key);
    // Colour byte 0-7; bits 8-9 the size class.
    int32_t get_egg_texture(int32_t key);
    // Colour byte 0-7; bit 10 glass, else 9 stone, else 8 wood, else metal.
    int32_t get_book_texture(int32_t key);
    // Bits 0-2 the pile code; colour byte 4-11.
    int32_t get_coin_texture(int32_t key);
    // Colour byte 0-7; bit 8 a mythical remnant, bits 9-16 its sphere + 1.
    int32_t get_rock_texture(int64_t key);
    // Colour byte 0-7; bits 8-15 the engraving kind + 1.
    int32_t get_slab_texture(int32_t key);
    // Colour byte 0-7; bits 8-11 the cut, bits 12-27 the shape descriptor.
    int32_t get_gem_texture(int64_t key);

    // Furniture: material class 0-1 and colour byte 18-25, a body with its
    // variant overlay (required); a box's variant in bits 5-6.
    int32_t get_chair_texture(int32_t key);
    int32_t get_table_texture(int32_t key);
    int32_t get_cabinet_texture(int32_t key);
    int32_t get_box_texture(int32_t key);
    // Bits 0-1 wood, stone, metal (3 none); bit 2 the sheet variant, bits
    // 3-4 the pillow variant (3 as 2); frame colour 5-12, sheet colour 13-20.
    // The pillow keeps its drawn colours.
    int32_t get_bed_texture(int32_t key);
    // Class 0-1; shape variant 2-4 (7 as 6); overlay variant 5-6; damage
    // 12-13; bit 18 locked, bit 19 open; colour byte 20-27. A closed door
    // takes the variant overlay when any is defined, a locked closed one the
    // lock mark.
    int32_t get_door_texture(int32_t key);
    // As a door without damage or shape; a defined variant overlay is required.
    int32_t get_hatch_cover_texture(int32_t key);
    // Class 0-1; overlay variant 5-6 (optional); colour byte 18-25; bit 26 open.
    int32_t get_floodgate_texture(int32_t key);

    // Colour byte 0-7; bit 8 wood, bit 9 glass; bit 10 an item inside, bit 11
    // a unit inside (wins), bits 12-43 its id (negative: none). The occupant
    // (a unit's portrait, an item's picture) is drawn under the bars.
    int32_t get_cage_texture(int64_t key);

    // Decorated items: a body in its colour and, when the encrusting colour
    // names a palette row, the encrusted sprite on top in that colour.
    // Jewellery (by item type; any other type is drawn as an amulet): bits
    // 0-1 metal 0, wood 1; body colour 2-9; encrusting colour 10-17.
    int32_t get_jewelry_texture(int16_t item_type, int32_t key);
    // Bits 0-1 metal 0, stone 1, wood 2; body colour 2-9; encrusting 10-17.
    int32_t get_goblet_texture(int32_t key);
    // Encrusting colour 0-7; the totem itself keeps its drawn colours.
    int32_t get_totem_texture(int32_t key);
    // Hides: body colour 0-7, pattern colour 8-15, pattern 16-18 (1
    // bicolour, 2 stripes, 3 mottled, 4 spots); a skin piece's skin kind in
    // bits 19-20 (hair, smooth, scales, feathers). 0 when nothing is drawn.
    int32_t get_tanned_skin_texture(int32_t key);
    int32_t get_skin_piece_texture(int32_t key);

    // Containers: a body in the container's colour with what it holds on top
    // in the contents' colour. A barrel's key is the item's contents key
    // (body colour 16-23, contents colour 24-31, list index 32-35, contents
    // kind 36-39: 1 liquid, 2 bag, 3 fish, 4 meat, 5 meal, 6 plant, 7
    // underground plant, 8 cheese, 9 other; container code 40-42: 0 wooden,
    // 1 metal barrel, 2 and 3 the same holding items, 4-6 tools, 7 none).
    // Container tools answer 0: no definition carries their sprites yet.
    int32_t get_container_texture(int64_t key);
    // Body colour 0-7; bit 8 in use, bit 9 metal; contents colour 10-17;
    // variant 18-21 (taken modulo the list); contents kind 22-27 (1 ammunition
    // to 21 chains).
    int32_t get_bin_texture(int32_t key);
    // Body colour 0-7, contents colour 8-15, contents 16-17: 1 powder, 2
    // leaves, 3 seeds.
    int32_t get_bag_texture(int32_t key);
    // Body colour 0-7, liquid colour 8-15; bit 16 liquid, bit 17 metal.
    int32_t get_bucket_texture(int32_t key);

    // Definition-held sprites: the picture of an item with a
    // subtype, from its definition's tiles, cached per definition. Keys by
    // kind: armour, legwear, helms and gloves colour byte 0-7; shoes and
    // shields the same with bit 8 for the metal or wooden picture; toys
    // class 0-1, colour byte 2-9; weapons colour byte 0-7, trap position
    // 8-12, look flags 13-17 (13 wood, 14 grown wood, 15 stone, 16 artifact,
    // 17 special); trap components colour byte 0-7, position 8-12;
    // ammunition and siege ammunition colour byte 0-7, direction 8-10, bit
    // 11 wooden; tools class 0-1, variant 2-4 (7 as 6), overlay variant 5-6,
    // colour byte 18-25, shape position 26-33. The tool key is kept whole in
    // 64 bits, so tools whose shape positions differ by 32 keep two pictures.
    // 0 when the definition has no picture for the key; instruments and food
    // have none here.
    int32_t get_itemdef_texture(const itemdefst &def, int64_t key);
    std::map<const itemdefst *, wide_item_cachet> itemdef_textures;

    // A statue's two tiles, the upper one (the subject's top) and the lower
    // one (the body with the subject's lower part over it), both tinted by
    // the statue's colour; 0 for a tile with nothing to draw. Key: the low
    // word the subject (kind 0-3: shape, item, creature, tree, shrub, event;
    // A 4-16 and B 17-30, all ones for none: shape and variant, item type
    // and subtype, creature and caste, event kind), the high word the statue
    // (bits 32-33 material class, 34-41 colour byte, 42 half alpha, 43 a
    // one-tile item statue, 44-51 an artifact picture + 1, 52-54 the body
    // variant, 7 as 6). Subjects larger than the body are clipped to it.
    void get_statue_textures(int64_t key, int32_t &top, int32_t &bottom);
    std::map<int64_t, std::pair<int32_t, int32_t>> statue_textures;

    // The planned look of furniture made from the tool: a half-transparent
    // copy of its hive picture, or of its own picture when it has none; 0
    // when it has neither. Made once per picture.
    int32_t get_planned_tool_texture(const itemdef_toolst &def);
    std::map<int32_t, int32_t> planned_tool_textures;

    // Forgets every composed sprite (their images go with a graphics reload).
    void clear();
};

extern item_sprite_cachesst item_sprite_caches;

// The pile code of a coin stack: 0 single, 1 to 9, 2 to 99, 4 to 999, 3 more.
int32_t coin_pile_code(int32_t stack_size);
