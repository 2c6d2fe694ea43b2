/*
 * Opens the information sheet for a map tile by collecting what the player can see there: units,
 * items, a building, small creatures and engravings. These candidates become parallel lists of
 * strip kinds and ids, long groups folding into one list entry, and one candidate is chosen as the
 * sheet's first subject. An active tutorial page can remove candidates before they are counted, so
 * the thresholds and the choice work on what is left. If nothing remains, the sheet stays closed
 * and other panels are left alone.
 */
#include "keepstead/sheet_openers.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// Bits of the tutorial's progress word read here: the workshop step (topic
// 7) has been reached and then seen a workshop.
constexpr uint32_t TUTORIAL_WORKSHOP_STEP = 0x2;
constexpr uint32_t TUTORIAL_WORKSHOP_SEEN = 0x8;
// A tile designated to be engraved.
constexpr uint32_t DESIGNATION_ENGRAVE = 0x100;
// A small-creature record that is not to be shown.
constexpr uint32_t VERMIN_FLAG_HIDDEN = 0x1;

// The tutorial pages that keep the player to one subject: units, items and
// small creatures are not offered while they show.
bool tutorial_hides_creatures_and_items(const help_popupst &help)
{
    if (!help.open) return false;
    const int32_t t = help.topic;
    // Topics in these ranges hide things even while the help is suspended, whereas topics 3 to 7
    // do so only while it is not: topic 12 suspended still hides, topic 5 suspended does not.
    if ((t >= 0 && t <= 2) || (t >= 11 && t <= 21) || (t >= 48 && t <= 52) || (t >= 56 && t <= 69)) return true;
    return t >= 3 && t <= 7 && !help.suspended();
}

bool tutorial_hides_building(const help_popupst &help)
{
    if (!help.open) return false;
    if (help.topic >= 3 && help.topic <= 6) return !help.suspended();
    // Topic 7 hides the building only until its workshop step is reached, since the player must
    // then be able to click a workshop.
    return help.topic == 7 && !(help.flags & TUTORIAL_WORKSHOP_STEP);
}

bool building_on_tile(const buildingst &b, int16_t x, int16_t y, int16_t z)
{
    if (b.z != z) return false;
    // A building with an area mask may leave tiles of its rectangle uncovered, so the mask
    // decides; otherwise the whole rectangle counts, edges included.
    if (b.uses_area_mask()) return get_map_tile_byte(b, x, y, z) != 0;
    return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

// The index of the creature-and-caste pair, -1 when the definitions hold none.
int32_t creature_caste_pair(int32_t race, int32_t caste)
{
    // The result is an index into the parallel creature and caste lists, and that index is what
    // the strip stores as the id of a creature entry.
    const creature_handlerst &creatures = world.raws.creatures;
    const size_t n = std::min(creatures.caste_creature.size(), creatures.caste_index.size());
    for (size_t i = 0; i < n; ++i)
        if (creatures.caste_creature[i] == race && creatures.caste_index[i] == caste) return int32_t(i);
    return -1;
}

} // namespace

int32_t tile_item_list_threshold(int32_t units, bool building)
{
    // Keeps the strip short: items are listed singly only while their count is below the result.
    // No units and no building gives 6; three units and a building give 6 - 3 - 1 = 2. Six or more
    // units fold into one entry, so the start value is 6 again.
    int32_t threshold = units > 5 ? 6 : 6 - units;
    if (building) --threshold;
    // With five units and a building the sum is 0; the floor of 2 lets a single item still appear
    // as itself rather than as a list of one.
    return std::max(threshold, 2);
}

void open_sheet_at_tile(view_sheetst &sheet, int16_t x, int16_t y, int16_t z)
{
    // The lists below are only appended to, so the record must be emptied first or the previous
    // tile's things would stay in it.
    reset_view_sheet_state(sheet);
    sheet.open = false;
    sheet.layout = 0;
    sheet.x = x;
    sheet.y = y;
    sheet.z = z;
    help_popupst &help = game.main_interface.help_popup;

    for (unitst *unit : world.units_active) {
        if (!unit || (unit->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED))) continue;
        if (unit->is_hidden_from_player() || !unit->item_position_check(x, y, z)) continue;
        sheet.unit_ids.push_back(unit->id);
    }
    const map_blockst *block = world.get_map_block(x, y, z);
    if (block) {
        for (const int32_t id : block->items) {
            const itemst *item = find_in_id_vector_or_null(world.items.all_items, id);
            if (!item || (item->flags & ITEM_FLAG_HIDDEN)) continue;
            // The block's list covers all its tiles, so each item's own position is compared with
            // the one asked for.
            if (item->pos.x != x || item->pos.y != y || item->pos.z != z) continue;
            sheet.item_ids.push_back(id);
        }
    }
    int32_t building_id = -1;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY]) {
        if (!b || !b->is_shown()) continue;
        const int16_t type = b->get_type();
        if (type == BUILDING_TYPE_STOCKPILE || type == BUILDING_TYPE_CIVZONE) continue;
        if (!building_on_tile(*b, x, y, z)) continue;
        // The search goes on after a match, so when several buildings cover the tile the last in
        // the list is used.
        building_id = b->id;
        // The tutorial's workshop step is met by finding a workshop of the
        // first kind.
        if (help.open && help.topic == 7 && (help.flags & TUTORIAL_WORKSHOP_STEP) &&
            !(help.flags & TUTORIAL_WORKSHOP_SEEN) && type == BUILDING_TYPE_WORKSHOP && b->get_subtype() == 0) {
            help.flags |= TUTORIAL_WORKSHOP_SEEN;
            gps.request_redraw(2);
        }
    }
    std::vector<int32_t> creature_pairs;
    for (const verminst *v : world.vermin) {
        if (!v || v->x != x || v->y != y || v->z != z) continue;
        if (!v->active || (v->flags & VERMIN_FLAG_HIDDEN)) continue;
        const int32_t pair = creature_caste_pair(v->race, v->caste);
        if (pair >= 0) creature_pairs.push_back(pair);
    }

    const bool hide_things = tutorial_hides_creatures_and_items(help);
    // Clearing happens before the counts are taken, so hidden units cannot lower the item
    // threshold or be picked as the first subject.
    if (hide_things) {
        sheet.unit_ids.clear();
        sheet.item_ids.clear();
        creature_pairs.clear();
    }
    if (tutorial_hides_building(help)) building_id = -1;

    const int32_t units = int32_t(sheet.unit_ids.size());
    const int32_t items = int32_t(sheet.item_ids.size());
    const int32_t threshold = tile_item_list_threshold(units, building_id != -1);
    // Kind and id are always added together, because the strip is read by a common index. List and
    // engraving entries carry -1, having no single id.
    auto add = [&sheet](int32_t kind, int32_t id) {
        sheet.strip_kinds.push_back(kind);
        sheet.strip_ids.push_back(id);
    };
    if (units >= 6) add(VIEW_SHEET_UNIT_LIST, -1);
    else
        for (const int32_t id : sheet.unit_ids) add(VIEW_SHEET_UNIT, id);
    for (const int32_t pair : creature_pairs) add(VIEW_SHEET_CREATURE_KIND, pair);
    if (building_id != -1) add(VIEW_SHEET_BUILDING, building_id);
    if (items >= threshold) add(VIEW_SHEET_ITEM_LIST, -1);
    else
        for (const int32_t id : sheet.item_ids) add(VIEW_SHEET_ITEM, id);
    if (!hide_things) {
        const bool engraved = std::any_of(world.engravings.begin(), world.engravings.end(), [&](const engravingst *e) {
            return e && e->x == x && e->y == y && e->z == z;
        });
        // At most one of these entries is added, and an existing engraving comes before a
        // designation. The designation is looked up by position inside the block: x = 37 gives 37
        // & 15 = 5.
        if (engraved) add(VIEW_SHEET_LOCATION, -1);
        else if (block && (block->designation[x & 15][y & 15] & DESIGNATION_ENGRAVE)) add(VIEW_SHEET_ENGRAVING, -1);
    }
    if (sheet.strip_kinds.empty()) return;

    // The help topic and flags are put back after the panels close, so the tutorial keeps its
    // place, including a workshop step marked as seen above.
    const int32_t topic = help.topic;
    const uint32_t progress = help.flags;
    close_all_panels(0);
    help.topic = topic;
    help.flags = progress;

    // A building opens first when no unit stands on the tile, even if items lie there. With units
    // present they come first, and the building is reached through the strip.
    if (building_id != -1 && units == 0) {
        // The building sheet's opener starts from a fresh record: the tile's
        // candidates go back after it.
        std::vector<int32_t> unit_ids = std::move(sheet.unit_ids), item_ids = std::move(sheet.item_ids);
        std::vector<int32_t> kinds = std::move(sheet.strip_kinds), ids = std::move(sheet.strip_ids);
        open_building_sheet(sheet, building_id);
        sheet.unit_ids = std::move(unit_ids);
        sheet.item_ids = std::move(item_ids);
        sheet.strip_kinds = std::move(kinds);
        sheet.strip_ids = std::move(ids);
    } else {
        sheet.open = true;
        // The order here is units, items, then small creatures, with the same limits as the strip
        // above; the two must agree, or the sheet would open on a subject without a tab.
        if (units >= 6) {
            sheet.kind = VIEW_SHEET_UNIT_LIST;
        } else if (units > 0) {
            sheet.kind = VIEW_SHEET_UNIT;
            sheet.id = sheet.unit_ids.front();
            sheet.tab = 0;
        } else if (items >= threshold) {
            sheet.kind = VIEW_SHEET_ITEM_LIST;
        } else if (items > 0) {
            sheet.kind = VIEW_SHEET_ITEM;
            sheet.id = sheet.item_ids.front();
        } else if (!creature_pairs.empty()) {
            sheet.kind = VIEW_SHEET_CREATURE_KIND;
            sheet.id = creature_pairs.front();
        } else {
            // With no unit, item, creature or building left, the one strip entry is the engraving
            // or the designation, so front() is that entry.
            sheet.kind = sheet.strip_kinds.front();
            sheet.id = -1;
            sheet.description.clear();
        }
    }
    // A tile with a single thing shows no strip.
    if (units <= 1 && items <= 1 && sheet.strip_kinds.size() == 1) {
        // The unit and item counts keep the strip for a folded list: seven units alone make one
        // strip entry, but units is 7, so it stays.
        sheet.strip_kinds.clear();
        sheet.strip_ids.clear();
    }
}
