#include "objects/item.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "render/screen.h"
#include "units/unit_position.h"
#include "world/world.h"

itemst::~itemst() { destroy(); }

bool itemst::add_age(int32_t ticks)
{
    const int64_t grown = (int64_t)age + ticks;
    age = (int32_t)std::min<int64_t>(grown, ITEM_AGE_CAP);
    return false;
}

bool itemst::is_stackable_kind() const { return item_type_is_stackable(get_type(), get_mat_type()); }

bool itemst::is_storable_good() const
{
    switch (get_type()) {
        case ITEM_TYPE_BAR: case ITEM_TYPE_SMALLGEM: case ITEM_TYPE_BLOCKS: case ITEM_TYPE_ROUGH:
        case ITEM_TYPE_CHAIN: case ITEM_TYPE_FLASK: case ITEM_TYPE_GOBLET: case ITEM_TYPE_INSTRUMENT:
        case ITEM_TYPE_TOY: case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES:
        case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_FIGURINE:
        case ITEM_TYPE_AMULET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_AMMO: case ITEM_TYPE_CROWN:
        case ITEM_TYPE_RING: case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_GEM:
        case ITEM_TYPE_SKIN_TANNED: case ITEM_TYPE_CLOTH: case ITEM_TYPE_TOTEM: case ITEM_TYPE_PANTS:
        case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER: case ITEM_TYPE_BALLISTAARROWHEAD:
        case ITEM_TYPE_TRAPCOMP: case ITEM_TYPE_COIN: case ITEM_TYPE_SPLINT: case ITEM_TYPE_CRUTCH:
        case ITEM_TYPE_BOOK: case ITEM_TYPE_SHEET: return true;
        default: return false;
    }
}

int32_t insert_item_sorted_by_id(itemst *item, std::vector<itemst *> &vector)
{
    const int32_t at = sorted_vector_lower_bound(vector, (int64_t)item->id, record_id_key());
    if ((size_t)at < vector.size() && vector[(size_t)at]->id == item->id) return -1;
    vector.insert(vector.begin() + at, item);
    return at;
}

int32_t get_index_of_item_by_id(int32_t id, const std::vector<itemst *> &vector)
{
    return id_vector_search(vector, id);
}

// Item ids are nearly dense, so a probe placed by interpolation lands at or
// next to the item at once; a few such probes, then plain bisection, keep
// skewed id ranges from degrading the search. Each probe reads one item, so
// the fewer probes the fewer cache misses among 100,000 items.
itemst *find_item_by_id(const std::vector<itemst *> &vector, int32_t id)
{
    if (vector.empty() || id == -1) return nullptr;
    size_t low = 0, high = vector.size() - 1;
    for (int probes = 0; low <= high; ++probes) {
        const int32_t low_id = vector[low]->id, high_id = vector[high]->id;
        if (id < low_id || id > high_id) return nullptr;
        size_t mid;
        if (probes < 4 && high_id > low_id)
            mid = low + (size_t)((int64_t)(id - low_id) * (int64_t)(high - low) / ((int64_t)high_id - low_id));
        else
            mid = low + (high - low) / 2;
        const int32_t at = vector[mid]->id;
        if (at == id) return vector[mid];
        if (at < id) low = mid + 1;
        else if (mid == 0) return nullptr;
        else high = mid - 1;
    }
    return nullptr;
}

bool item_has_no_contents(const itemst &item)
{
    for (const general_refst *ref : item.general_refs) {
        const int32_t type = ref->get_type();
        if (type == GENERAL_REF_CONTAINS_ITEM || type == GENERAL_REF_CONTAINS_UNIT) return false;
    }
    return true;
}

int32_t get_item_stack_volume(const itemst &item)
{
    int64_t volume = (int64_t)item.get_base_volume() * item.get_stack_size();
    const int32_t shift = item.get_volume_shift();
    if (shift >= 1 && volume > 0) volume = std::max<int64_t>(volume >> shift, 1);
    return (int32_t)std::clamp<int64_t>(volume, INT32_MIN, INT32_MAX);
}

void add_weight_amount(int32_t &whole, int32_t &millionths, int32_t add_whole, int32_t add_millionths)
{
    whole += add_whole;
    int64_t m = (int64_t)millionths + add_millionths;
    int64_t carry = m / 1000000;
    m %= 1000000;
    if (m < 0) {
        m += 1000000;
        --carry;
    }
    whole += (int32_t)carry;
    millionths = (int32_t)m;
}


void itemst::get_map_position(int16_t &x, int16_t &y, int16_t &z) const
{
    x = -30000;
    // Holders nest only a few deep; the bound keeps a damaged chain that loops
    // back on itself (through containers or through the units that carry them)
    // from hanging the game.
    static thread_local int nesting = 0;
    struct nesting_guard {
        nesting_guard() { ++nesting; }
        ~nesting_guard() { --nesting; }
    } guard;
    if (nesting > 64) return;
    const itemst *item = this;
    for (int depth = 0; depth < 64 && item; ++depth) {
        if (item->flags & ITEM_FLAG_REMOVED) return;
        if (!(item->flags & ITEM_FLAG_IN_CONTAINER)) {
            x = item->pos.x;
            y = item->pos.y;
            z = item->pos.z;
            return;
        }
        const itemst *container = nullptr;
        for (general_refst *ref : item->general_refs) {
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
                container = ref->get_item();
                if (container) break;
            } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
                if (unitst *holder = ref->get_unit()) {
                    get_unit_position(*holder, x, y, z);
                    return;
                }
            }
        }
        item = container;
    }
}

uint8_t itemst::get_display_char() const
{
    return get_item_display_char(get_type(), get_subtype(), get_mat_type(), get_mat_index(), flags);
}

// Material colours are not read yet, so every item shows in the plain grey of
// the palette, kept visible on a grey background.
void itemst::set_display_colors(int8_t background) const
{
    const int8_t foreground = 7;
    gps.set_color(foreground, background, foreground == background);
}

// No item graphics are composed yet: every item draws as its character.
int32_t itemst::get_texture(uint32_t tick) const
{
    (void)tick;
    return 0;
}

namespace {

struct type_charst {
    int16_t type;
    uint8_t ch;
};

// Characters that depend on nothing but the type.
constexpr type_charst TYPE_CHARS[] = {
    {ITEM_TYPE_BAR, 240},         {ITEM_TYPE_SMALLGEM, 4},        {ITEM_TYPE_GEM, 4},
    {ITEM_TYPE_BLOCKS, 254},      {ITEM_TYPE_ROUGH, 15},          {ITEM_TYPE_WOOD, 22},
    {ITEM_TYPE_BED, 233},         {ITEM_TYPE_CHAIR, 210},         {ITEM_TYPE_CHAIN, 21},
    {ITEM_TYPE_FLASK, 173},       {ITEM_TYPE_GOBLET, 20},         {ITEM_TYPE_INSTRUMENT, 168},
    {ITEM_TYPE_TOY, 145},         {ITEM_TYPE_WINDOW, 177},        {ITEM_TYPE_CAGE, 19},
    {ITEM_TYPE_BARREL, 246},      {ITEM_TYPE_BUCKET, 150},        {ITEM_TYPE_ANIMALTRAP, 127},
    {ITEM_TYPE_TABLE, 209},       {ITEM_TYPE_COFFIN, 48},         {ITEM_TYPE_STATUE, 234},
    {ITEM_TYPE_CORPSE, 37},       {ITEM_TYPE_CHEESE, 37},         {ITEM_TYPE_FOOD, 37},
    {ITEM_TYPE_WEAPON, 47},       {ITEM_TYPE_AMMO, 47},           {ITEM_TYPE_ARMOR, 91},
    {ITEM_TYPE_SHOES, 91},        {ITEM_TYPE_SHIELD, 91},         {ITEM_TYPE_HELM, 91},
    {ITEM_TYPE_GLOVES, 91},       {ITEM_TYPE_PANTS, 91},          {ITEM_TYPE_BOX, 146},
    {ITEM_TYPE_BACKPACK, 146},    {ITEM_TYPE_QUIVER, 146},        {ITEM_TYPE_BAG, 11},
    {ITEM_TYPE_BIN, 88},          {ITEM_TYPE_ARMORSTAND, 14},     {ITEM_TYPE_WEAPONRACK, 251},
    {ITEM_TYPE_CABINET, 227},     {ITEM_TYPE_FIGURINE, 143},      {ITEM_TYPE_AMULET, 12},
    {ITEM_TYPE_SCEPTER, 45},      {ITEM_TYPE_CROWN, 230},         {ITEM_TYPE_RING, 148},
    {ITEM_TYPE_BRACELET, 148},    {ITEM_TYPE_EARRING, 235},       {ITEM_TYPE_ANVIL, 229},
    {ITEM_TYPE_CORPSEPIECE, 253}, {ITEM_TYPE_REMAINS, 253},       {ITEM_TYPE_MEAT, 224},
    {ITEM_TYPE_SEEDS, 250},       {ITEM_TYPE_ROCK, 250},          {ITEM_TYPE_SKIN_TANNED, 225},
    {ITEM_TYPE_PLANT_GROWTH, 169}, {ITEM_TYPE_CLOTH, 167},        {ITEM_TYPE_TOTEM, 135},
    {ITEM_TYPE_CATAPULTPARTS, 220}, {ITEM_TYPE_BALLISTAPARTS, 220}, {ITEM_TYPE_BOLT_THROWER_PARTS, 220},
    {ITEM_TYPE_SIEGEAMMO, 27},    {ITEM_TYPE_BALLISTAARROWHEAD, 17}, {ITEM_TYPE_TRAPPARTS, 128},
    {ITEM_TYPE_TRAPCOMP, 228},    {ITEM_TYPE_DRINK, 247},         {ITEM_TYPE_LIQUID_MISC, 247},
    {ITEM_TYPE_GLOB, 247},        {ITEM_TYPE_POWDER_MISC, 176},   {ITEM_TYPE_COIN, 36},
    {ITEM_TYPE_PIPE_SECTION, 124}, {ITEM_TYPE_HATCH_COVER, 155},  {ITEM_TYPE_GRATE, 35},
    {ITEM_TYPE_QUERN, 9},         {ITEM_TYPE_MILLSTONE, 9},       {ITEM_TYPE_SPLINT, 159},
    {ITEM_TYPE_ORTHOPEDIC_CAST, 159}, {ITEM_TYPE_CRUTCH, 194},    {ITEM_TYPE_TRACTION_BENCH, 232},
    {ITEM_TYPE_SLAB, 239},        {ITEM_TYPE_EGG, 248},           {ITEM_TYPE_BOOK, 8},
    {ITEM_TYPE_SHEET, 245},       {ITEM_TYPE_BRANCH, 92},
};

constexpr bool is_plant_material(int16_t mat_type) { return mat_type >= 419 && mat_type <= 618; }

}  // namespace

// Types whose character also depends on their definitions (boulders, doors and
// floodgates of most materials, fish, vermin, pets, plants and tools) take
// their fallbacks until those definitions answer.
uint8_t get_item_display_char(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index, uint32_t flags)
{
    (void)subtype;
    (void)mat_index;
    for (const type_charst &row : TYPE_CHARS)
        if (row.type == type) return row.ch;
    switch (type) {
        case ITEM_TYPE_BOULDER: return 7;
        case ITEM_TYPE_DOOR:
            if (is_plant_material(mat_type) || mat_type == 2) return 186;
            if (mat_type >= 3 && mat_type <= 5) return 79;
            return 197;
        case ITEM_TYPE_FLOODGATE:
            if (is_plant_material(mat_type) || mat_type == 2) return 215;
            return 88;
        case ITEM_TYPE_FISH:
        case ITEM_TYPE_FISH_RAW:
        case ITEM_TYPE_VERMIN:
        case ITEM_TYPE_PET: return 63;
        case ITEM_TYPE_PLANT: return is_plant_material(mat_type) ? 0 : 169;
        case ITEM_TYPE_THREAD: return (flags & ITEM_FLAG_WEB) ? 15 : 237;
        case ITEM_TYPE_TOOL: return 145;
        default: return 63;
    }
}
