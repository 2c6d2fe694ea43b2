/*
 * Builds, releases, saves and loads army controllers, driven by a table that gives each kind its
 * payload fields. Setting a kind allocates the payload that the table describes, and the save and
 * load code walks the same table, so both agree on field order. New controllers come from a pool
 * shared by the whole process; releasing one detaches it from armies, units, its entity and the
 * world list but leaves the record in its slot, and the pool's next use of that slot destroys the
 * leftovers. Loading has to know the kind before the payload and fills in what older file versions
 * lack.
 */
#include "history/army_controller.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/army.h"
#include "history/entity.h"
#include "units/unit.h"
#include "world/midmap_tile_record.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A kind's payload layout: 'v' an int32 value, 'E' the entry list, 'L' an
// int32 list, 'S' an int16 list; with the start values of its 'v' fields
// (those not listed start at 0).
struct payload_layout {
    // Null marks a kind without a payload; layout_of turns that into a null result.
    const char *fields;
    // Counted over the 'v' fields alone: kind 19 is "Lvvv" with {0, -1, -1}, so the three values
    // after its list start at 0, -1 and -1.
    std::vector<int32_t> start;
};

// Kind -1, numbers outside the table and kinds marked none all give null, so callers need a single
// test for "no payload".
const payload_layout *layout_of(int32_t kind)
{
    static const payload_layout none{nullptr, {}};
    // Indexed by the kind itself, hence the filler in slot 0. The order of letters is also the
    // order in the saved file, so editing a string changes the file format.
    static const payload_layout layouts[ARMY_CONTROLLER_KIND_COUNT + 1] = {
        none,
        {"vvv", {}},                                    // 1
        {"vvvvELLvvvL", {}},                            // 2
        none,                                           // 3
        {"vv", {-1, 0}},                                // 4
        {"vvvvv", {}},                                  // 5
        {"vvvvvvvvv", {-1, 0, 0, 0, 0, -1, -1, -1, -1}},  // 6
        {"vvvvvvvvvE", {}},                             // 7
        none,                                           // 8
        none,                                           // 9
        none,                                           // 10
        {"vvE", {-1, -1}},                              // 11
        {"vvvEvvvv", {}},                               // 12
        {"vvvE", {}},                                   // 13
        {"vvvEv", {0, 0, 0, -1}},                       // 14
        {"vvvvvvvvvEvvv", {}},                          // 15
        {"v", {}},                                      // 16
        {"vvvv", {}},                                   // 17
        {"vv", {-1, 0}},                                // 18
        {"Lvvv", {0, -1, -1}},                          // 19
        {"vvv", {-1, -1, 0}},                           // 20
        {"vv", {-1, 0}},                                // 21
        {"vv", {-1, 0}},                                // 22
        {"vvvv", {}},                                   // 23
        {"vvvv", {}},                                   // 24
        {"SLLvvv", {0, -1, -1}},                        // 25
    };
    if (kind < 1 || kind > ARMY_CONTROLLER_KIND_COUNT || !layouts[kind].fields) return nullptr;
    return &layouts[kind];
}

// Sizes values and lists exactly as the layout names them, which is why write_payload and
// read_payload can index them directly. Kind 2 gets seven values and three lists; 'E' and 'S' need
// no step, as their vectors are part of every payload.
army_controller_payloadst *payload_new(int32_t kind)
{
    const payload_layout *layout = layout_of(kind);
    if (!layout) return nullptr;
    auto *payload = new army_controller_payloadst();
    size_t values = 0;
    for (const char *f = layout->fields; *f; ++f) {
        if (*f == 'v') {
            payload->values.push_back(values < layout->start.size() ? layout->start[values] : 0);
            ++values;
        } else if (*f == 'L') {
            payload->lists.emplace_back();
        }
    }
    return payload;
}

// Has to name the same kinds whose layout contains 'E'; otherwise get_army_entries would hide a
// list that the save code handles.
bool kind_has_entries(int32_t kind)
{
    switch (kind) {
    case 2: case 7: case 11: case 12: case 13: case 14: case 15: return true;
    default: return false;
    }
}

// Kind 23 keeps its values in the file as first, third, second, fourth.
int32_t file_value_index(int32_t kind, int32_t i)
{
    // Exchanging places 1 and 2 is its own inverse, so one table serves reading and writing: the
    // second number in a kind-23 file belongs to values[2], the third to values[1].
    static const int32_t swapped[4] = {0, 2, 1, 3};
    return kind == 23 && i < 4 ? swapped[i] : i;
}

// Whether a file of this version holds the payload field (older files lack some).
bool payload_field_in_file(int32_t kind, char field, int32_t index, int32_t version)
{
    // The index counts fields of one letter from 0, in file order. A field the file lacks keeps
    // its start value from payload_new: a kind-14 record of version 1621 ends up with -1 in
    // values[3].
    if (kind == 12 && field == 'v' && index >= 5) return version > 1530;
    if (kind == 14 && field == 'v' && index == 3) return version > 1621;
    if (kind == 17 && field == 'v' && (index == 1 || index == 2)) return version > 1698;
    if (kind == 2 && field == 'L' && index == 2) return version >= 1610;
    return true;
}

// The sort key that add_army_entry hands to both the search and the insertion; the two must use
// the same one.
int32_t entry_key(const army_entryst *entry) { return entry->army_id; }

// A kind-4 controller owns the camp note on the embark tile under its position;
// the note goes with the controller. Without a world map, or with a position
// off the map, there is no tile record to look in.
void delete_camp_alteration(const army_controllerst &c, int32_t alteration_id, world_datast *data)
{
    if (!data || data->width <= 0 || c.pos_x < 0 || c.pos_y < 0) return;
    // Three travel units make one embark tile, so a position of 49 lies on tile 16.
    midmap_tile_recordst *record = find_midmap_tile_record(*data, midmap_tile_key(*data, c.pos_x / 3, c.pos_y / 3));
    if (record) record->delete_alteration(alteration_id);
}

// Writes the count, then six numbers per entry in the order read_entries takes them. The write
// stands to the left of && so that it still runs after an earlier failure, while ok remembers that
// failure.
bool write_entries(compressed_filest &file, const std::vector<army_entryst *> &entries)
{
    bool ok = file.write_int32((int32_t)entries.size());
    for (const army_entryst *e : entries)
        for (int32_t v : {e->army_id, e->x1, e->y1, e->x2, e->y2, e->size}) ok = file.write_int32(v) && ok;
    return ok;
}

// Entries already appended stay in the list when a later one fails and are freed with the payload;
// only the entry being read must be deleted here.
bool read_entries(compressed_filest &file, std::vector<army_entryst *> &entries)
{
    int32_t count;
    if (!file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("army entry count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *e = new army_entryst();
        if (!file.read_int32(e->army_id) || !file.read_int32(e->x1) || !file.read_int32(e->y1) ||
            !file.read_int32(e->x2) || !file.read_int32(e->y2) || !file.read_int32(e->size)) {
            delete e;
            return false;
        }
        // The list is kept sorted by army id and searched so; a file whose ids
        // repeat or run backwards was not written by this game.
        if (!entries.empty() && e->army_id <= entries.back()->army_id) {
            // Built before the delete because the message reads the entry's id.
            const std::string text = "army entry id " + std::to_string(e->army_id) + " after " +
                                     std::to_string(entries.back()->army_id) + ": ids out of order";
            delete e;
            return file.fail_damaged(text);
        }
        entries.push_back(e);
    }
    return true;
}

// A kind without a layout puts nothing in the file, not even a marker; read_payload can tell from
// the kind, which stands earlier in the record.
bool write_payload(compressed_filest &file, const army_controllerst &c)
{
    const payload_layout *layout = layout_of(c.kind);
    if (!layout || !c.payload) return true;
    const army_controller_payloadst &p = *c.payload;
    bool ok = true;
    // Values and lists are counted apart: in kind 2 the first 'v' after the two 'L' fields is
    // values[4], and the closing 'L' is lists[2].
    int32_t vi = 0, li = 0;
    for (const char *f = layout->fields; *f; ++f) {
        switch (*f) {
        case 'v': ok = file.write_int32(p.values[file_value_index(c.kind, vi++)]) && ok; break;
        case 'E': ok = write_entries(file, p.entries) && ok; break;
        case 'L': ok = file.write_int_vector(p.lists[li++]) && ok; break;
        case 'S': ok = file.write_short_vector(p.shorts) && ok; break;
        }
    }
    return ok;
}

// Relies on army_controller_set_kind having made the payload for c.kind. It stops at the first
// failed read, leaving later fields at their start values.
bool read_payload(compressed_filest &file, army_controllerst &c, int32_t version)
{
    const payload_layout *layout = layout_of(c.kind);
    if (!layout || !c.payload) return true;
    army_controller_payloadst &p = *c.payload;
    int32_t vi = 0, li = 0;
    for (const char *f = layout->fields; *f; ++f) {
        bool ok = true;
        switch (*f) {
        case 'v': {
            // The counter moves on even if the file lacks the field, so that the fields after it
            // keep their places.
            int32_t i = vi++;
            if (payload_field_in_file(c.kind, 'v', i, version)) ok = file.read_int32(p.values[file_value_index(c.kind, i)]);
            break;
        }
        case 'E': ok = read_entries(file, p.entries); break;
        case 'L': {
            int32_t i = li++;
            if (payload_field_in_file(c.kind, 'L', i, version)) ok = file.read_int_vector(p.lists[i]);
            break;
        }
        case 'S': ok = file.read_short_vector(p.shorts); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes no version: all parts are written, in the order read_extension expects from the newest
// files. Each table is its row count followed by the rows in use.
bool write_extension(compressed_filest &file, const army_controller_extensionst &x)
{
    bool ok = file.write_int32((int32_t)x.blocks.size());
    for (const army_controller_table_blockst *b : x.blocks) {
        ok = file.write_int32(b->count4) && ok;
        for (int32_t r = 0; r < b->count4 && r < ARMY_CONTROLLER_TABLE_ROWS; ++r)
            for (int c = 0; c < 4; ++c) ok = file.write_int32(b->rows4[r][c]) && ok;
        ok = file.write_int32(b->count3) && ok;
        for (int32_t r = 0; r < b->count3 && r < ARMY_CONTROLLER_TABLE_ROWS; ++r)
            for (int c = 0; c < 3; ++c) ok = file.write_int32(b->rows3[r][c]) && ok;
    }
    for (int32_t v : x.values4) ok = file.write_int32(v) && ok;
    ok = file.write_string(x.name) && ok;
    ok = file.write_int32(x.value) && ok;
    for (int32_t v : x.values2) ok = file.write_int32(v) && ok;
    ok = file.write_int_vector(x.list) && ok;
    for (int32_t v : x.last2) ok = file.write_int32(v) && ok;
    return ok;
}

bool read_table_rows(compressed_filest &file, int32_t &count, int32_t (*rows)[4], int columns)
{
    if (!file.read_int32(count)) return false;
    // The table has room for 64 rows; a larger count is a damaged file.
    if (count < 0 || count > ARMY_CONTROLLER_TABLE_ROWS) {
        int32_t bad = count;
        // Zeroed so that the block left behind does not claim rows its array has no room for.
        count = 0;
        return file.fail_damaged("army controller table row count " + std::to_string(bad) + " out of range");
    }
    for (int32_t r = 0; r < count; ++r)
        for (int c = 0; c < columns; ++c)
            if (!file.read_int32(rows[r][c])) return false;
    return true;
}

// Separate from read_table_rows because the column count is part of the row pointer's type: a
// pointer to rows of four cannot walk rows of three.
bool read_table_rows3(compressed_filest &file, int32_t &count, int32_t (*rows)[3])
{
    if (!file.read_int32(count)) return false;
    if (count < 0 || count > ARMY_CONTROLLER_TABLE_ROWS) {
        int32_t bad = count;
        count = 0;
        return file.fail_damaged("army controller table row count " + std::to_string(bad) + " out of range");
    }
    for (int32_t r = 0; r < count; ++r)
        for (int c = 0; c < 3; ++c)
            if (!file.read_int32(rows[r][c])) return false;
    return true;
}

bool read_extension(compressed_filest &file, army_controller_extensionst &x, int32_t version)
{
    int32_t count;
    if (!file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("army controller table count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *b = new army_controller_table_blockst();
        // Listed before it is read, so the extension already owns the block if the read fails
        // halfway.
        x.blocks.push_back(b);
        if (!read_table_rows(file, b->count4, b->rows4, 4) || !read_table_rows3(file, b->count3, b->rows3))
            return false;
    }
    for (int32_t &v : x.values4)
        if (!file.read_int32(v)) return false;
    if (!file.read_string(x.name) || !file.read_int32(x.value)) return false;
    // The last three parts arrived one version apart: 1588 has values2, 1589 adds list and 1590
    // adds last2. In older files they keep the -1s and the empty list of a new extension.
    if (version > 1587)
        for (int32_t &v : x.values2)
            if (!file.read_int32(v)) return false;
    if (version > 1588 && !file.read_int_vector(x.list)) return false;
    if (version >= 1590)
        for (int32_t &v : x.last2)
            if (!file.read_int32(v)) return false;
    return true;
}

// Nulling the pointer lets this run again, or the destructor follow, without a double delete.
void free_payload(army_controllerst &c)
{
    delete c.payload;
    c.payload = nullptr;
}

// Empties the lists but keeps their capacity for the next use, unlike army_controller_destroy,
// which also asks for the memory back.
void clear_id_lists(army_controllerst &c)
{
    for (std::vector<int32_t> *list : {&c.id_list1, &c.id_list2, &c.id_list3, &c.id_list4, &c.id_list5, &c.id_list6,
                                       &c.id_list7, &c.id_list8, &c.id_list9})
        list->clear();
}

}  // namespace

// The vector alone would drop the raw pointers without freeing the entries. Copying a payload is
// disabled, so no two can own the same ones.
army_controller_payloadst::~army_controller_payloadst()
{
    clear_owned_pointer_list(entries);
}

army_controller_extensionst::~army_controller_extensionst()
{
    clear_owned_pointer_list(blocks);
}

// Frees memory only. Taking the controller out of the lists and armies that point to it is the
// work of army_controller_release.
army_controllerst::~army_controllerst()
{
    delete extension;
    delete payload;
}

record_poolst<army_controllerst> &army_controller_pool()
{
    static record_poolst<army_controllerst> pool(ARMY_CONTROLLER_POOL_SMALLEST_BLOCK);
    // A function static is initialised once, so the first call links the pool to the world's list
    // and later calls skip it; the comma expression merely supplies a value to store.
    static const bool linked = (pool.live_list = &world.army_controllers, true);
    (void)linked;
    return pool;
}

army_controllerst *pool_new_army_controller(record_poolst<army_controllerst> &pool)
{
    uint64_t slot;
    bool reused;
    army_controllerst *c = pool_take_slot(pool, slot, reused);
    // Must precede the resets below, because it raises the released flag and a new controller has
    // to start with flags at 0.
    if (reused) army_controller_destroy(*c);
    clear_id_lists(*c);
    c->entity_id = -1;
    c->pair_values[0] = c->pair_values[1] = -1;
    c->pos_x = c->pos_y = -1;
    for (int32_t &v : c->values) v = -1;
    c->kind = -1;
    c->flags = 0;
    delete c->extension;
    c->extension = nullptr;
    free_payload(*c);
    c->pool_slot = (int64_t)slot;
    return c;
}

army_controllerst *pool_new_army_controller_with_id(std::vector<army_controllerst *> &controllers, int32_t &next_id,
                                                    record_poolst<army_controllerst> &pool)
{
    army_controllerst *c = pool_new_army_controller(pool);
    // The controller takes the counter's old value: with next_id at 12 it becomes 12 and the
    // counter 13. The id must be set before the insertion, since the list is ordered by it.
    c->id = next_id++;
    add_unique_to_global_id_vector(c, controllers);
    return c;
}

army_controllerst *pool_new_army_controller_with_id()
{
    return pool_new_army_controller_with_id(world.army_controllers, next_army_controller_global_id);
}

void army_controller_release(army_controllerst &c)
{
    // The struct holds references, so the release edits the world's own vectors, not copies.
    army_controller_release(c, {world.army_controllers, world.entities, world.armies, world.units_active,
                                world.world_data});
}

// Undoes the links in both directions, then empties the record. Here `world` is the parameter and
// hides the global of that name.
void army_controller_release(army_controllerst &c, const army_controller_world_lists &world)
{
    delete c.extension;
    c.extension = nullptr;

    // Stays null if there is no owner or its id is not found; the army loop below then skips the
    // entity's list.
    historical_entityst *entity = nullptr;
    if (c.entity_id != -1) {
        entity = get_from_global_id_vector(c.entity_id, world.entities);
        if (entity) remove_self_from_id_vector(c, entity->army_controllers);
    }

    // The flag is raised further down, after this block, so a first release clears the links and a
    // repeated one skips both scans.
    if (!(c.flags & ARMY_CONTROLLER_FLAG_RELEASED)) {
        for (armyst *army : world.armies) {
            if (army->controller != &c) continue;
            army->controller = nullptr;
            army->controller_id = -1;
            if (entity) remove_self_from_id_vector(*army, entity->armies);
        }
        for (unitst *unit : world.active_units)
            if (unit->army_controller == &c) unit_clear_controller(*unit);
    }

    // Must run before the payload is freed and the kind reset: the note's id is values[0], with -1
    // for none. A second release finds kind -1 and does not come here.
    if (c.kind == 4 && c.payload && !c.payload->values.empty() && c.payload->values[0] != -1)
        delete_camp_alteration(c, c.payload->values[0], world.world_data);

    free_payload(c);
    c.flags |= ARMY_CONTROLLER_FLAG_RELEASED;
    c.kind = -1;
    remove_self_from_id_vector(c, world.controllers);
}

void army_controller_release_call(army_controllerst &c, const army_controller_world_lists &world)
{
    army_controller_release(c, world);
}

// Touches no world list, army or unit, so it suits only a record that nothing refers to any more.
void army_controller_destroy(army_controllerst &c)
{
    delete c.extension;
    c.extension = nullptr;
    free_payload(c);
    c.flags |= ARMY_CONTROLLER_FLAG_RELEASED;
    c.kind = -1;
    for (std::vector<int32_t> *list : {&c.id_list1, &c.id_list2, &c.id_list3, &c.id_list4, &c.id_list5, &c.id_list6,
                                       &c.id_list7, &c.id_list8, &c.id_list9}) {
        list->clear();
        list->shrink_to_fit();
    }
}

void army_controller_set_kind(army_controllerst &c, int32_t kind)
{
    // Setting the same kind again keeps the payload and its contents; a different kind discards
    // them and begins with start values, or with a null payload if the kind has no layout.
    if (c.kind == kind) return;
    free_payload(c);
    c.kind = kind;
    c.payload = payload_new(kind);
}

int32_t army_controller_get_kind(const army_controllerst &c) { return c.kind; }

// The pointer leads into the payload itself, so it dangles once the kind changes or the controller
// is released.
std::vector<army_entryst *> *get_army_entries(army_controllerst &c)
{
    if (!c.payload || !kind_has_entries(c.kind)) return nullptr;
    return &c.payload->entries;
}

// Draws random camp squares around a base, in a slowly widening range, until one passes the tests,
// then stores it and moves the controller to its centre. Does nothing for kinds without entries,
// an army without a controller or one already listed.
void add_army_entry(army_controllerst &c, armyst &army, const army_camp_world &world)
{
    std::vector<army_entryst *> *entries = get_army_entries(c);
    if (!entries || !army.controller) return;
    if (id_vector_search(*entries, army.id, entry_key) >= 0) return;

    auto *entry = new army_entryst();
    entry->army_id = army.id;
    // Rounds down to the corner of the embark tile: position 50 gives a square from 48 to 50.
    entry->x1 = (army.pos_x / 3) * 3;
    entry->y1 = (army.pos_y / 3) * 3;
    entry->x2 = entry->x1 + 2;
    entry->y2 = entry->y1 + 2;
    entry->size = army.get_size();

    // The first entry has the lowest army id, as the list is sorted, and need not be the one added
    // first. For an empty list the army's own tile is the base.
    int32_t base_x = entries->empty() ? entry->x1 : (*entries)[0]->x1;
    int32_t base_y = entries->empty() ? entry->y1 : (*entries)[0]->y1;
    int32_t x = base_x, y = base_y;
    for (int32_t attempt = 0; attempt < 1000; ++attempt) {
        // The range grows by one tile every 15 attempts: 1 for attempts 0 to 14, 2 from attempt
        // 15, and 30 from attempt 435 on.
        int32_t spread = 1 + attempt / 15;
        if (spread > 30) spread = 30;
        int32_t dx = (int32_t)random_below((uint32_t)(2 * spread + 1)) - spread;
        int32_t dy = (int32_t)random_below((uint32_t)(2 * spread + 1)) - spread;
        // Whole steps of three keep the square aligned to embark tiles, so comparing corners is
        // enough to find an occupied one.
        x = base_x + 3 * dx;
        y = base_y + 3 * dy;
        if (x < 0) x = 0;
        // Leaves room for the full square: with a width of 48, x becomes 45 and the square ends at
        // 47.
        if (x >= world.width) x = world.width - 3;
        if (y < 0) y = 0;
        if (y >= world.height) y = world.height - 3;
        // An empty function means no site test. A refusal here uses up an attempt, and the test
        // applies to all 1000.
        if (world.site_near && world.site_near(x, y)) continue;
        // From attempt 100 on, a square that another entry already holds is accepted, so crowding
        // alone cannot use up the attempts.
        if (attempt < 100) {
            bool taken = false;
            for (const army_entryst *other : *entries)
                if (other->x1 == x && other->y1 == y) taken = true;
            if (taken) continue;
        }
        break;
    }
    entry->x1 = x;
    entry->y1 = y;
    entry->x2 = x + 2;
    entry->y2 = y + 2;
    // The middle of the square just drawn, 49 for 48 to 50, so the controller's position follows
    // the latest army listed.
    c.pos_x = (entry->x1 + entry->x2) / 2;
    c.pos_y = (entry->y1 + entry->y2) / 2;
    id_vector_insert(entry, *entries, entry_key);
}

// Begins with the controller itself, so one of kind 4 marks its own payload. If a master id is not
// found, the walk ends with nothing marked.
void mark_chain_head(army_controllerst &c, const std::vector<army_controllerst *> &controllers)
{
    // Bounded by the list's size so that a cycle of master ids cannot hang.
    army_controllerst *at = &c;
    // Allows one visit more than the list holds, as the starting controller may not be listed. One
    // that names itself as master just repeats until the limit.
    for (size_t steps = 0; at && steps <= controllers.size(); ++steps) {
        if (at->kind == 4) {
            if (at->payload) at->payload->values[1] |= 1;
            return;
        }
        at = get_from_global_id_vector(at->values[ARMY_CONTROLLER_MASTER_VALUE], controllers);
    }
}

void unit_clear_controller(unitst &unit)
{
    // Pointer and id are cleared together, as army_controller_release does for armies, so neither
    // still names the old controller.
    unit.army_controller = nullptr;
    unit.army_controller_id = -1;
    // The order the unit kept of the controller goes with it.
    unit.army_travel.reset();
}

army_controller_extensionst *extension_new()
{
    return new army_controller_extensionst();
}

// Writes the newest layout only; the version rules live in army_controller_read, whose order must
// match this one. Kind goes out ahead of the payload because the reader needs it to choose the
// layout.
bool army_controller_write(const army_controllerst &c, compressed_filest &file)
{
    bool ok = true;
    for (int32_t v : {c.id, c.flags, c.entity_id, c.kind}) ok = file.write_int32(v) && ok;
    for (int32_t v : {c.pair_values[0], c.pair_values[1], c.pos_x, c.pos_y, c.unreset_values[0], c.unreset_values[1]})
        ok = file.write_int32(v) && ok;
    ok = file.write_int_vector(c.id_list1) && ok;
    ok = write_payload(file, c) && ok;
    for (int i = 0; i < 6; ++i) ok = file.write_int32(c.values[i]) && ok;
    // The order is that of the file, not of the numbers: lists 4 and 5 come after 6 to 9. The last
    // four of the ten values follow the extension.
    for (const std::vector<int32_t> *list :
         {&c.id_list2, &c.id_list3, &c.id_list6, &c.id_list7, &c.id_list8, &c.id_list9, &c.id_list4, &c.id_list5})
        ok = file.write_int_vector(*list) && ok;
    if (file.write_presence(c.extension)) ok = write_extension(file, *c.extension) && ok;
    for (int i = 6; i < 10; ++i) ok = file.write_int32(c.values[i]) && ok;
    return ok;
}

// Fills the record but does not list it anywhere. After a failure it is partly filled, and what
// was allocated belongs to it and is freed with it.
bool army_controller_read(army_controllerst &c, compressed_filest &file, int32_t version)
{
    int32_t kind;
    if (!file.read_int32(c.id) || !file.read_int32(c.flags) || !file.read_int32(c.entity_id) || !file.read_int32(kind))
        return false;
    // The kind is read into a local because army_controller_set_kind returns early when the kind
    // is unchanged; storing it in c.kind first would leave the payload null.
    army_controller_set_kind(c, kind);
    for (int32_t *v : {&c.pair_values[0], &c.pair_values[1], &c.pos_x, &c.pos_y, &c.unreset_values[0],
                       &c.unreset_values[1]})
        if (!file.read_int32(*v)) return false;
    if (!file.read_int_vector(c.id_list1) || !read_payload(file, c, version)) return false;
    for (int i = 0; i < 6; ++i)
        if (!file.read_int32(c.values[i])) return false;

    if (!file.read_int_vector(c.id_list2)) return false;
    // Files before 2057 hold one list here, which must still be read to reach the data after it;
    // lists 3 to 9 are left as they were.
    if (version < 2057) {
        std::vector<int32_t> discarded;
        if (!file.read_int_vector(discarded)) return false;
    } else {
        if (!file.read_int_vector(c.id_list3)) return false;
        if (version > 3508 && !file.read_int_vector(c.id_list6)) return false;
        // The length that fills the missing companions of list 6. In version 3510, three elements
        // there give list 7 as 4, 4, 4 and lists 8 and 9 as -1, -1, -1; from 3513 to 3519 only
        // list 9 is filled.
        size_t n = c.id_list6.size();
        if (version >= 3513) {
            if (!file.read_int_vector(c.id_list7) || !file.read_int_vector(c.id_list8)) return false;
            if (version >= 3520) {
                if (!file.read_int_vector(c.id_list9)) return false;
            } else {
                c.id_list9.assign(n, -1);
            }
        } else if (version > 3508) {
            c.id_list7.assign(n, 4);
            c.id_list8.assign(n, -1);
            c.id_list9.assign(n, -1);
        }
        if (!file.read_int_vector(c.id_list4) || !file.read_int_vector(c.id_list5)) return false;
    }

    if (file.read_presence()) {
        c.extension = extension_new();
        if (!read_extension(file, *c.extension, version)) return false;
    }
    // read_presence returns the answer, not whether reading worked, so a failure there has to be
    // asked for separately.
    if (file.failed()) return false;
    for (int i = 6; i < 10; ++i)
        if (!file.read_int32(c.values[i])) return false;
    return true;
}
