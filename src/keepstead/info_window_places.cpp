// The info window's Places page: the keepstead's zones, locations,
// stockpiles, workshops, farm plots and siege engines under six sub-tabs,
// each entry with its icon, name, a line of detail and counts, and buttons
// that centre on the place or open its sheet or tool; siege engines also
// take their firing orders here, one engine or all at once.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/enabler.h"
#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/squad.h"
#include "keepstead/stockpile_tools.h"
#include "keepstead/view_sheet.h"
#include "keepstead/zone_tools.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// These values index the page's lists, scrolls and drags, the tab tables and EMPTY_TEXTS, so a new
// group or a change of order must be made in all of them. group_tab_row also counts on the first
// three groups sharing a tab row when the window is narrow.
enum : int32_t { GROUP_ZONES, GROUP_LOCATIONS, GROUP_STOCKPILES, GROUP_WORKSHOPS, GROUP_FARMS, GROUP_SIEGE };

constexpr int32_t HELP_RECENTER_PLACE = 238;
constexpr int32_t HELP_PLACE_SHEET = 239;

struct zone_kindst {
    int32_t kind;
    const char *name;
    int32_t icon;
};
// There is no entry for 81. The kinds here are the same set that open() lets into the zone list
// (79, 80 and 82 to 97), so a kind added here also needs that test widened before it shows up on
// the page.
const zone_kindst ZONE_KINDS[] = {
    {79, "Dormitory", TS_ZONE_DORMITORY},        {80, "Dining hall", TS_ZONE_DINING_HALL},
    {82, "Water source", TS_ZONE_WATER_SOURCE},  {83, "Garbage dump", TS_ZONE_DUMP},
    {84, "Sand", TS_ZONE_SAND},                  {85, "Fishing", TS_ZONE_FISHING},
    {86, "Pit/pond", TS_ZONE_PIT},               {87, "Meeting area", TS_ZONE_MEETING},
    {88, "Pen/pasture", TS_ZONE_PEN},            {89, "Clay", TS_ZONE_CLAY},
    {90, "Animal training", TS_ZONE_ANIMAL_TRAINING}, {91, "Gather fruit", TS_ZONE_GATHER},
    {92, "Bedroom", TS_ZONE_BEDROOM},            {93, "Office", TS_ZONE_OFFICE},
    {94, "Archery range", TS_ZONE_ARCHERY_RANGE}, {95, "Barracks", TS_ZONE_BARRACKS},
    {96, "Dungeon", TS_ZONE_DUNGEON},            {97, "Tomb", TS_ZONE_TOMB},
};
// Gives a pointer into the static table, or null for a kind that is not in it; callers then fall
// back to an empty name or to icon -1.
const zone_kindst *zone_kind(int32_t kind)
{
    for (const zone_kindst &k : ZONE_KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Columns are relative to the window's left edge and inclusive at both ends. In the narrow set the
// last three tabs start again at column 5 because they sit on a second row, so these columns only
// make sense together with group_tab_row.
const sheet_subtabst *group_tabs(bool narrow)
{
    static const sheet_subtabst wide[6] = {{"Zones", 5, 13},      {"Locations", 14, 26},  {"Stockpiles", 27, 40},
                                           {"Workshops", 41, 53}, {"Farm plots", 54, 67}, {"Siege engines", 68, 84}};
    static const sheet_subtabst tight[6] = {{"Zones", 5, 13},     {"Locations", 14, 26},  {"Stockpiles", 27, 40},
                                            {"Workshops", 5, 17}, {"Farm plots", 18, 31}, {"Siege engines", 32, 48}};
    return narrow ? tight : wide;
}
// Top row of a tab: 7 for all six when wide; when narrow, 9 for the first three and 11 for the
// rest. Tabs are clickable over two rows, which is why the two narrow rows are two apart.
int32_t group_tab_row(int32_t group, bool narrow) { return !narrow ? 7 : group < 3 ? 9 : 11; }

// The page's columns for this frame.
struct places_layoutst {
    // base is the lower row of the last tab row and top is where the list starts. extra is the
    // width gained over the smallest layout, and it also shifts the entry buttons to the right. c2
    // and row2_offset say where an entry's counts go.
    int32_t base = 0, top = 0, extra = 0, name_width = 0, c2 = 0, row2_offset = 2;
    bool second_column = false;
    info_listst list;
};

// Works out the page geometry from the window edges and the number of entries. Rendering, dragging
// and clicking each call it afresh, and they must pass the same count and edges, or clicks would
// land on other rows than the ones drawn.
places_layoutst layout_of(const places_pagest &page, int32_t count, int32_t left, int32_t right)
{
    places_layoutst l;
    const bool narrow = info_window_narrow(left, right);
    l.base = narrow ? 12 : 8;
    // The siege group gets four more rows above its list for the "All siege engines" header, but
    // only when there is an engine to command. With a wide window the list starts at row 10, or at
    // row 14 for siege engines.
    l.top = l.base + 2 + (page.group == GROUP_SIEGE && count > 0 ? 4 : 0);
    const int32_t w = right - left - 76;
    // Two thirds of the width beyond 30 spare columns go to the name. With right - left = 136, w
    // is 60, extra is (120 - 60) / 3 = 20 and name_width is 41. At w = 31 the formula still gives
    // 0, so the layout does not jump at the threshold.
    l.extra = w > 30 ? (2 * w - 60) / 3 : 0;
    l.name_width = 21 + l.extra;
    l.second_column = l.name_width >= 40;
    // With a second column the counts start halfway along the name area, one row below the entry's
    // top; name_width 41 puts c2 at left + 33. Otherwise c2 is the name's own column and the
    // counts start two rows down.
    l.c2 = l.second_column ? left + 13 + l.name_width / 2 : left + 13;
    l.row2_offset = l.second_column ? 1 : 2;
    l.list = info_list_layout(l.top, count, right, page.scrolls[page.group], gps.rows);
    return l;
}

// Shortens text to at most width - 3 characters. With width 21, a text of 18 characters is
// returned whole, while one of 19 or more becomes its first 15 characters and "...".
std::string cut_to_name(const std::string &text, int32_t width)
{
    if (int32_t(text.size()) < width - 2) return text;
    std::string out = text.substr(0, size_t(std::max(0, width - 3)));
    // A cut this short has no room for dots plus any letters, so it is left bare. The test also
    // keeps out.size() - 3 from wrapping below zero.
    if (width - 3 > 3) out.replace(out.size() - 3, 3, "...");
    return out;
}

// Follows the zone's site and location ids to the location itself. Gives null when either id is
// unset, when there is no world data, or when the site or the location is not found, so callers
// have to check.
const abstract_buildingst *location_of(const buildingst &zone)
{
    if (zone.site_id == -1 || zone.location_id == -1 || !world.world_data) return nullptr;
    const world_sitest *site = world.world_data->find_site(zone.site_id);
    return site ? find_site_building(*site, zone.location_id) : nullptr;
}

std::string location_name(const abstract_buildingst &location)
{
    std::string name;
    const namest *n = location.get_name();
    if (n && n->has_name) n->get_translated_name(name, true, false);
    return name.empty() ? std::string("Unnamed location") : name;
}

int32_t location_icon(const abstract_buildingst &location)
{
    switch (location.get_type()) {
    case ABSTRACT_BUILDING_TEMPLE: return TS_ZONE_TEMPLE;
    case ABSTRACT_BUILDING_INN_TAVERN: return TS_ZONE_TAVERN;
    case ABSTRACT_BUILDING_LIBRARY: return TS_ZONE_LIBRARY;
    case ABSTRACT_BUILDING_GUILDHALL: return TS_ZONE_GUILDHALL;
    case ABSTRACT_BUILDING_HOSPITAL: return TS_ZONE_HOSPITAL;
    default: return TS_ZONE_MEETING;
    }
}

// The kind of a location by its tier; a temple says whom it is dedicated to
// and a guildhall whose guild it is.
std::string location_kind_text(const abstract_buildingst &location)
{
    const location_contentsst *tier = location.get_tier_record();
    // A missing tier record or a level outside 0 to 2 counts as the lowest tier, which keeps level
    // a valid index into both TIERS tables below.
    const int32_t level = tier && tier->temple_level >= 0 && tier->temple_level <= 2 ? tier->temple_level : 0;
    switch (location.get_type()) {
    case ABSTRACT_BUILDING_TEMPLE: {
        static const char *const TIERS[3] = {"Shrine", "Temple", "Temple complex"};
        std::string text = TIERS[level], name;
        const int32_t id = location.dedication_id();
        if (location.dedication_kind() == DEDICATION_RELIGION) {
            if (const historical_entityst *religion = find_in_id_vector(world.entities, id)) {
                religion->name.get_translated_name(name, true, false);
                if (!name.empty()) text += " of " + name;
            }
        } else if (location.dedication_kind() == DEDICATION_DEITY_FIGURE) {
            if (const history_figurest *deity = world.history.find_figure(id)) {
                deity->name.get_translated_name(name, true, false);
                // The lowest tier reads "Shrine to" a deity, the higher ones "Temple of"; a
                // religion takes "of" at every tier. If the name comes out empty, only the tier
                // word is shown.
                if (!name.empty()) text += (level == 0 ? " to " : " of ") + name;
            }
        }
        return text;
    }
    case ABSTRACT_BUILDING_INN_TAVERN: return "Tavern";
    case ABSTRACT_BUILDING_LIBRARY: return "Library";
    case ABSTRACT_BUILDING_GUILDHALL: {
        std::string text;
        if (tier && tier->profession >= 0)
            get_profession_title(text, tier->profession, plotinfo.race_id, -1, false, true, current_viewer_race());
        // The leading space joins the tier to the profession title before it. Without a title the
        // text would start with that space, so it is dropped and the first letter raised: "
        // meeting place" becomes "Meeting place". The tier text is never empty, so front() always
        // has a character to read.
        static const char *const TIERS[3] = {" meeting place", " guildhall", " grand guildhall"};
        text += TIERS[level];
        if (text.front() == ' ') {
            text.erase(0, 1);
            text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
        }
        return text;
    }
    case ABSTRACT_BUILDING_HOSPITAL: return "Hospital";
    default: return std::string();
    }
}

bool zone_belongs_to_keepstead_location(const buildingst &zone)
{
    return zone.site_id != -1 && zone.site_id == plotinfo.site_id && zone.location_id != -1;
}

// A meeting area that belongs to one of this site's locations shows the location's icon instead of
// its own. An unknown kind gives -1, which draw_slot_picture takes as nothing to draw.
int32_t zone_icon(const building_civzonest &zone)
{
    if (zone.type == 87 && zone_belongs_to_keepstead_location(zone))
        if (const abstract_buildingst *location = location_of(zone)) return location_icon(*location);
    const zone_kindst *kind = zone_kind(zone.type);
    return kind ? kind->icon : -1;
}

void draw_slot_picture(int32_t slot, int32_t column, int32_t row)
{
    if (slot < 0) return;
    // draw_sheet_icon takes the row before the column, the reverse of this function's own
    // parameters. Entry pictures are five columns by three rows.
    draw_sheet_icon(slot, row, column, 5, 3);
}

// Units are searched first, and the historical figures only when no unit has the id. The result is
// empty if neither search finds anyone, so the caller prints no second line.
std::string unit_or_figure_name(int32_t id)
{
    std::string name;
    if (const unitst *unit = find_in_id_vector(world.units_all, id)) {
        unit->get_name_with_training(name, false);
    } else if (const history_figurest *figure = world.history.find_figure(id)) {
        figure->name.get_translated_name(name, true, false);
    }
    return name;
}

bool unit_inside(const unitst &unit, const buildingst &zone)
{
    int16_t x = 0, y = 0, z = 0;
    get_unit_position(unit, x, y, z);
    // An x of -30000 means the unit has no map position. The rectangle test comes first and
    // covers_tile then decides, since a zone need not fill its whole bounding box.
    return x != -30000 && z == zone.z && x >= zone.x1 && x <= zone.x2 && y >= zone.y1 && y <= zone.y2 &&
           zone.covers_tile(x, y);
}

void zone_entry(const places_layoutst &l, const building_civzonest &zone, int32_t left, int32_t y)
{
    draw_slot_picture(zone_icon(zone), left + 6, y);
    const zone_kindst *kind = zone_kind(zone.type);
    const std::string title = !zone.name.empty() ? zone.name : std::string(kind ? kind->name : "");
    info_print(left + 13, y + 1, cut_to_name(title, l.name_width), 3, true);
    // Only one detail line fits under the name, so the sources are tried in order: the location's
    // name, then the owner, then the assigned squads. Each later source is used only while second
    // is still empty.
    std::string second;
    if (zone.site_id != -1 && zone.location_id != -1) {
        if (const abstract_buildingst *location = location_of(zone))
            second = cut_to_name(location_name(*location), l.name_width);
    }
    if (second.empty() && zone.owner_id != -1) second = unit_or_figure_name(zone.owner_id);
    if (second.empty() && zone.squad_uses.size() > 1) {
        second = std::to_string(zone.squad_uses.size()) + " squads assigned";
    } else if (second.empty() && zone.squad_uses.size() == 1 && zone.squad_uses[0]) {
        if (const squadst *squad = find_in_id_vector(world.squads, zone.squad_uses[0]->squad_id)) {
            // A squad's alias wins over its generated name, which is translated only when no alias
            // has been set.
            std::string name = squad->alias;
            if (name.empty()) squad->name.get_translated_name(name, true, false);
            second = sheet_capitalized(name) + " assigned";
        }
    }
    if (!second.empty()) info_print(left + 13, y + 2, second, 7, true);
    const int32_t row2 = y + l.row2_offset;
    // For a pen, ids that no longer match a unit are not counted as assigned, and present counts
    // those of the assigned units that stand inside the zone now. It can therefore never exceed
    // assigned.
    if (zone.type == 88) {
        int32_t assigned = 0, present = 0;
        for (int32_t id : zone.assigned_units)
            if (const unitst *unit = find_in_id_vector(world.units_all, id)) {
                ++assigned;
                if (unit_inside(*unit, zone)) ++present;
            }
        if (assigned > 0) {
            info_print(l.c2, row2, std::to_string(assigned) + " assigned", 7, true);
            info_print(l.c2, row2 + 1, std::to_string(present) + " present", 7, true);
        }
    } else if (zone.type == 96) {
        int32_t occupied = 0, available = 0;
        // Chains count one each, as used or free. A cage adds every unit it holds to the
        // imprisoned count, or a single free place when it holds none. Two chains, one of them in
        // use, and a cage with three units give "4 imprisoned" and "1 available".
        for (const buildingst *b : zone.contained_buildings) {
            if (!b) continue;
            if (b->get_type() == BUILDING_TYPE_CHAIN) {
                if (static_cast<const building_chainst *>(b)->chained_unit) ++occupied;
                else ++available;
            } else if (b->get_type() == BUILDING_TYPE_CAGE) {
                int32_t held = 0;
                if (!b->contained_items.empty() && b->contained_items[0] && b->contained_items[0]->item)
                    for (general_refst *ref : b->contained_items[0]->item->general_refs)
                        if (ref && ref->get_type() == GENERAL_REF_CONTAINS_UNIT && ref->get_unit()) ++held;
                if (held > 0) occupied += held;
                else ++available;
            }
        }
        if (occupied > 0 || available > 0) {
            info_print(l.c2, row2, std::to_string(occupied) + " imprisoned", 5, true);
            info_print(l.c2, row2 + 1, std::to_string(available) + " available", 2, true);
        }
    }
}

// A patient: an active citizen resting on the level of a zone of the
// location.
int32_t hospital_patients(const buildingst &zone)
{
    // A location can span several zones, so each resting citizen is tested against all zones
    // sharing this zone's site and location ids. unit_inside checks the footprint as well as the
    // level.
    const std::vector<buildingst *> &zones = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
    int32_t count = 0;
    for (const unitst *unit : world.units_active) {
        if (!unit || !unit->current_job || unit->current_job->job_type != JOB_TYPE_REST) continue;
        if (!unit->is_player_civ_member()) continue;
        for (const buildingst *other : zones)
            if (other && other->site_id == zone.site_id && other->location_id == zone.location_id &&
                unit_inside(*unit, *other)) {
                ++count;
                // Stop at the first match, or a patient lying where two zones of the same location
                // overlap would be counted twice.
                break;
            }
    }
    return count;
}

// A location has no building of its own on the map, so the entry is drawn from a zone that belongs
// to it; open() picks that zone.
void location_entry(const places_layoutst &l, const buildingst &zone, int32_t left, int32_t y)
{
    const abstract_buildingst *location = location_of(zone);
    if (location && zone_belongs_to_keepstead_location(zone)) draw_slot_picture(location_icon(*location), left + 6, y);
    if (!location) {
        info_print(left + 13, y + 1, "Unknown location", 7, true);
        return;
    }
    info_print(left + 13, y + 1, cut_to_name(location_name(*location), l.name_width), 3, true);
    info_print(left + 13, y + 2, cut_to_name(location_kind_text(*location), l.name_width), 7, true);
    // Counts occupations at this location that are filled by someone who can still be found among
    // the units. Vacant posts have unit_id -1 and are skipped.
    int32_t assigned = 0;
    for (const occupationst *o : world.occupations)
        if (o && o->site_id == zone.site_id && o->location_id == zone.location_id && o->unit_id != -1 &&
            find_in_id_vector(world.units_all, o->unit_id))
            ++assigned;
    const int32_t row2 = y + l.row2_offset;
    if (assigned > 0) info_print(l.c2, row2, std::to_string(assigned) + " assigned", 7, true);
    if (location->get_type() == ABSTRACT_BUILDING_HOSPITAL) {
        const int32_t patients = hospital_patients(zone);
        if (patients > 0)
            info_print(l.c2, row2 + 1, std::to_string(patients) + " patient" + (patients == 1 ? "" : "s"), 1, true);
    }
}

// Share of the pile's tiles in use, in percent. A tile counts as used when items lie on it or when
// a job is already bringing an item to it, so space that has been promised is not shown as free.
int32_t stockpile_occupancy(const buildingst &pile)
{
    int32_t tiles = 0, filled = 0;
    for (int32_t x = pile.x1; x <= pile.x2; ++x)
        for (int32_t y = pile.y1; y <= pile.y2; ++y) {
            if (!pile.covers_tile(x, y)) continue;
            ++tiles;
            bool full = (world.get_occupancy(int16_t(x), int16_t(y), int16_t(pile.z)) & OCC_ITEMS) != 0;
            for (const jobst *job : pile.jobs)
                if (!full && job && job->job_type == JOB_TYPE_STORE_ITEM_IN_STOCKPILE && job->pos.x == x &&
                    job->pos.y == y)
                    full = true;
            if (full) ++filled;
        }
    // Taking the full case first also covers a pile with no tiles, where 0 equals 0 and the
    // division below would fail. Anything less than full stays within 1 to 99: 1 tile of 200
    // divides down to 0 and is shown as 1%.
    if (filled == tiles) return 100;
    return std::max(1, std::min(99, filled * 100 / tiles));
}

void workshop_entry(const places_layoutst &l, const buildingst &b, int32_t left, int32_t y)
{
    const int16_t type = b.get_type();
    if (type == BUILDING_TYPE_FURNACE || type == BUILDING_TYPE_WORKSHOP) draw_info_picture(building_icon(b), left + 6, y);
    else if (type == -1) draw_slot_picture(TS_BUILDING_ICON_WORKSHOPS, left + 6, y);
    std::string name;
    b.get_name(name);
    info_print(left + 13, y + 1, cut_to_name(name, l.name_width), 3, true);
    // The cast is there only to call get_profile from a const reference; the profile is read and
    // not changed.
    buildingst &shop = const_cast<buildingst &>(b);
    // Only the first permitted worker is named, even when the profile lists more.
    if (const workshop_profilest *profile = shop.get_profile(); profile && !profile->permitted_workers.empty())
        if (const unitst *worker = find_in_id_vector(world.units_all, profile->permitted_workers.front())) {
            std::string worker_name;
            worker->get_name_with_training(worker_name, false);
            info_print(left + 13, y + 2, worker_name, 7, true);
        }
    // The first job is named and the rest are only counted, so a shop with three jobs shows the
    // first one's name and "+ 2 tasks".
    if (!b.jobs.empty() && b.jobs[0]) {
        std::string job;
        b.jobs[0]->get_name(job);
        const int32_t row2 = y + l.row2_offset;
        info_print(l.c2, row2, job, 7, true);
        const size_t others = b.jobs.size() - 1;
        if (others > 0)
            info_print(l.c2, row2 + 1, "+ " + std::to_string(others) + " task" + (others == 1 ? "" : "s"), 7, false);
    }
}

void farm_entry(const places_layoutst &l, const building_farmplotst &farm, int32_t left, int32_t y)
{
    draw_slot_picture(TS_BUILDING_ICON_FARM_PLOT, left + 6, y);
    std::string name;
    farm.get_name(name);
    info_print(left + 13, y + 1, cut_to_name(name, l.name_width), 3, true);
    const int32_t row2 = y + l.row2_offset;
    // The plot keeps one crop per season, and the entry shows the current season's. A season
    // outside 0 to 3 is treated as having no crop instead of reading past the array.
    const int16_t crop = season >= 0 && season < 4 ? farm.plant_id[season] : -1;
    const auto &plants = world.raws.plants.plants;
    if (crop == -1) {
        info_print(l.c2, row2, "Leave fallow", 0, true);
    } else if (size_t(crop) < plants.size() && plants[size_t(crop)]) {
        info_print(left + 13, y + 2, sheet_capitalized(plants[size_t(crop)]->name), 6, true);
    }
    // Seeds are counted by entry, but plants by stack size, so one stack of five plants reads "5
    // to harvest". Items without flag bit 5 are left out of both.
    int32_t planted = 0, harvest = 0;
    for (const building_itemst *entry : farm.contained_items) {
        if (!entry || !entry->item || !(entry->item->flags & (1u << 5))) continue;
        if (entry->item->get_type() == ITEM_TYPE_SEEDS) ++planted;
        else if (entry->item->get_type() == ITEM_TYPE_PLANT) harvest += entry->item->get_stack_size();
    }
    if (planted > 0) info_print(l.c2, row2, std::to_string(planted) + " planted", 2, false);
    if (harvest > 0) info_print(l.c2, row2 + 1, std::to_string(harvest) + " to harvest", 2, true);
}

// The five order buttons, in button order.
const int8_t SIEGE_ORDERS[5] = {3, 4, 2, 1, 0};
// The order buttons' active and plain pictures in the building info set.
const int32_t SIEGE_ORDER_TILES[5][2] = {
    {TS_BUILDING_INFO_BUTTON + 72, TS_BUILDING_INFO_BUTTON + 81},
    {TS_BUILDING_INFO_BUTTON + 54, TS_BUILDING_INFO_BUTTON + 63},
    {TS_BUILDING_INFO_BUTTON + 90, TS_BUILDING_INFO_BUTTON + 99},
    {TS_BUILDING_INFO_BUTTON + 108, TS_BUILDING_INFO_BUTTON + 117},
    {TS_BUILDING_INFO_BUTTON + 126, TS_BUILDING_INFO_BUTTON + 135},
};

// Collects the engines from the live building list and not from the ids the page gathered in
// open(). The header's buttons therefore also reach engines built since the page was opened.
std::vector<building_siegeenginest *> all_siege_engines()
{
    std::vector<building_siegeenginest *> engines;
    for (buildingst *b : world.building_handler.all)
        if (b && b->get_type() == BUILDING_TYPE_SIEGEENGINE) engines.push_back(static_cast<building_siegeenginest *>(b));
    return engines;
}

void draw_order_buttons(int32_t c2, int32_t row, const building_siegeenginest *engine, bool all_same, int8_t order)
{
    for (int32_t i = 0; i < 5; ++i) {
        // With an engine given, its own order is lit. With null, for the header row, a button is
        // lit only when all engines share that order; if they differ, all five buttons are plain.
        const bool active = engine ? engine->engine_bytes[2] == SIEGE_ORDERS[i] : all_same && order == SIEGE_ORDERS[i];
        draw_sheet_icon(SIEGE_ORDER_TILES[i][active ? 0 : 1], row, c2 + 3 * i, 3, 3);
    }
}

// Sets the order; keep loaded and not in use drop the firing jobs.
void set_siege_order(building_siegeenginest &engine, int8_t order)
{
    engine.engine_bytes[2] = order;
    if (order > 1) return;
    // Walks from the back so that removing a job does not shift the ones still to be looked at.
    // Which job types count as firing depends on the engine: 247 for type 2, 137 and 138 for the
    // others. Loading jobs are kept, so a type 0 engine with jobs 135 and 137 loses only the
    // second.
    for (size_t i = engine.jobs.size(); i-- > 0;) {
        const jobst *job = engine.jobs[i];
        if (!job) continue;
        const bool firing = engine.engine_type == 2 ? job->job_type == 247 : job->job_type == 137 || job->job_type == 138;
        if (firing) engine.delete_job_at(int32_t(i));
    }
}

void siege_entry(const places_layoutst &l, const building_siegeenginest &engine, int32_t left, int32_t y)
{
    static const int32_t icons[3] = {TS_BUILDING_ICON_CATAPULT, TS_BUILDING_ICON_BALLISTA, TS_BUILDING_ICON_BOLT_THROWER};
    if (engine.engine_type >= 0 && engine.engine_type < 3) draw_slot_picture(icons[engine.engine_type], left + 6, y);
    std::string name;
    engine.get_name(name);
    info_print(left + 13, y + 1, cut_to_name(name, l.name_width), 3, true);
    const bool bolts = engine.engine_type == 2;
    // Entries with use_mode 2 are not part of the load. Type 2 engines count only ammunition and
    // show how many bolts there are; for the other types any stack at all makes the engine
    // "Loaded".
    int32_t load = 0;
    for (const building_itemst *entry : engine.contained_items) {
        if (!entry || !entry->item || entry->use_mode == 2) continue;
        if (bolts && entry->item->get_type() != ITEM_TYPE_AMMO) continue;
        load += entry->item->get_stack_size();
    }
    if (load == 0) info_print(left + 13, y + 2, "Unloaded", 6, true);
    else if (bolts) info_print(left + 13, y + 2, std::to_string(load) + " bolt" + (load == 1 ? "" : "s"), 7, true);
    else info_print(left + 13, y + 2, "Loaded", 7, true);
    // Only the first job decides the status text. Types 135, 136 and 246 are loading work; 137,
    // 138 and 247 are firing work, where the text depends on the operator.
    if (!engine.jobs.empty() && engine.jobs[0]) {
        const jobst &job = *engine.jobs[0];
        const int16_t t = job.job_type;
        if (t == 135 || t == 136 || t == 246) {
            if (job.has_kind19_reference()) info_print(left + 26, y + 2, "Loading", 2, true);
            else info_print(left + 26, y + 2, "Inactive load task", 6, true);
        } else if (t == 137 || t == 138 || t == 247) {
            const unitst *worker = job.get_ref_unit(GENERAL_REF_UNIT_WORKER);
            // x starts at the "no position" value, so it is only worth comparing once a worker has
            // been found. The unit's row is called wy because y is already the entry's screen row.
            int16_t x = -30000, wy = 0, z = 0;
            if (worker) get_unit_position(*worker, x, wy, z);
            if (!worker) info_print(left + 26, y + 2, "No operator", 6, true);
            else if (x != -30000 && std::abs(x - engine.centerx) <= 1 && std::abs(wy - engine.centery) <= 1 &&
                     z == engine.z)
                info_print(left + 26, y + 2, "Operator present", 2, true);
            else info_print(left + 26, y + 2, "Operator assigned", 7, true);
        }
    }
    // The buttons are drawn only when there is a second column to hold them. feed() tests the same
    // condition, so hidden buttons cannot be pressed.
    if (l.second_column) draw_order_buttons(l.c2, y, &engine, false, 0);
}

// The live buildings of the chosen group, in list order.
std::vector<buildingst *> group_buildings(const places_pagest &page)
{
    // The page stores ids, not pointers, and looks them up again on each call. A building removed
    // while the page is open simply drops out of the list, and the layout is computed from what is
    // left.
    std::vector<buildingst *> out;
    for (int32_t id : page.lists[page.group])
        if (buildingst *b = find_building(id)) out.push_back(b);
    return out;
}

// Gives an unnamed zone its kind's name, the same title zone_entry shows, so the sorted order
// agrees with what is on screen.
std::string sort_name(const buildingst &b)
{
    if (b.get_type() == BUILDING_TYPE_CIVZONE && b.name.empty()) {
        const zone_kindst *kind = zone_kind(static_cast<const building_civzonest &>(b).type);
        return kind ? kind->name : std::string();
    }
    std::string name;
    b.get_name(name);
    return name;
}

// Rewrites ids in name order. Equal names fall back to the lower id, which keeps the order fixed,
// and ids whose building is gone are dropped. The comparison is by character code, so capitals
// come before small letters.
void sort_by_name(std::vector<int32_t> &ids)
{
    std::vector<std::pair<std::string, int32_t>> keyed;
    for (int32_t id : ids)
        if (const buildingst *b = find_building(id)) keyed.emplace_back(sort_name(*b), id);
    std::sort(keyed.begin(), keyed.end());
    ids.clear();
    for (const auto &k : keyed) ids.push_back(k.second);
}

// Indexed by group: the first text says that the list is empty, the second how to fill it.
const char *const EMPTY_TEXTS[6][2] = {
    {"You do not have any zones.", "Zones can be added using the zone menu at the bottom of the screen."},
    {"You do not have any locations.", "Locations can be created from zones."},
    {"You do not have any stockpiles",
     "Stockpiles can be placed using the stockpile menu at the bottom of the screen."},
    {"You do not have any workshops.", "Workshops are placed using the building menu at the bottom of the screen."},
    {"You do not have any farm plots.", "Farm plots are placed using the building menu at the bottom of the screen."},
    {"You do not have any siege engines.",
     "Siege engines are placed using the building menu at the bottom of the screen."},
};

} // namespace

// Resets the page and gathers the ids for all six groups at once. Buildings added later do not
// appear in the lists until it runs again.
void places_pagest::open()
{
    group = GROUP_ZONES;
    for (int32_t g = 0; g < 6; ++g) {
        lists[g].clear();
        scrolls[g] = 0;
        drags[g] = false;
    }
    const building_handlerst &handler = world.building_handler;
    // Several zones can share one location, but it should be listed only once. The first zone
    // found for each location of this site stands for it, and that zone's id, not the location's,
    // goes into the list.
    std::vector<int32_t> seen_locations;
    for (const buildingst *b : handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        // render() and feed() cast the entries of the zone and location lists to
        // building_civzonest without checking again, so they depend on this type test.
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        const int32_t kind = static_cast<const building_civzonest *>(b)->type;
        if (kind != 79 && kind != 80 && (kind < 82 || kind > 97)) continue;
        lists[GROUP_ZONES].push_back(b->id);
        if (b->site_id == plotinfo.site_id && b->site_id != -1 && b->location_id != -1 &&
            std::find(seen_locations.begin(), seen_locations.end(), b->location_id) == seen_locations.end()) {
            seen_locations.push_back(b->location_id);
            lists[GROUP_LOCATIONS].push_back(b->id);
        }
    }
    for (const buildingst *b : handler.lists[BUILDING_LIST_STOCKPILE])
        if (b) lists[GROUP_STOCKPILES].push_back(b->id);
    for (const buildingst *b : handler.lists[BUILDING_LIST_WORKSHOP_ANY])
        if (b) lists[GROUP_WORKSHOPS].push_back(b->id);
    for (const buildingst *b : handler.lists[BUILDING_LIST_FURNACE_ANY])
        if (b) lists[GROUP_WORKSHOPS].push_back(b->id);
    for (const buildingst *b : handler.lists[BUILDING_LIST_FARM_PLOT])
        if (b) lists[GROUP_FARMS].push_back(b->id);
    const std::vector<building_siegeenginest *> engines = all_siege_engines();
    // Siege engines are grouped by type, 0 to 2, and keep the building list's order within a type.
    // They and the farm plots are not sorted by name.
    for (int16_t subtype = 0; subtype < 3; ++subtype)
        for (const building_siegeenginest *e : engines)
            if (e->engine_type == subtype) lists[GROUP_SIEGE].push_back(e->id);
    for (int32_t g : {GROUP_ZONES, GROUP_STOCKPILES, GROUP_WORKSHOPS}) sort_by_name(lists[g]);
    // sort_by_name would order these by the zone's name, but the page shows the location's, so
    // they are sorted on that here. Entries whose location cannot be found have an empty key and
    // come first.
    std::vector<std::pair<std::string, int32_t>> keyed;
    for (int32_t id : lists[GROUP_LOCATIONS])
        if (const buildingst *zone = find_building(id)) {
            const abstract_buildingst *location = location_of(*zone);
            keyed.emplace_back(location ? location_name(*location) : std::string(), id);
        }
    std::sort(keyed.begin(), keyed.end());
    lists[GROUP_LOCATIONS].clear();
    for (const auto &k : keyed) lists[GROUP_LOCATIONS].push_back(k.second);
}

// Draws the tabs, then either the two empty texts or the visible part of the list. The button
// columns and rows used here are repeated in feed(), so moving one means changing both.
void places_pagest::render(uint32_t, int32_t left, int32_t right)
{
    const bool narrow = info_window_narrow(left, right);
    const sheet_subtabst *tabs = group_tabs(narrow);
    for (int32_t g = 0; g < 6; ++g)
        draw_sheet_tab(group_tab_row(g, narrow), left + tabs[g].first, left + tabs[g].last, tabs[g].label, g == group, true);
    const std::vector<buildingst *> shown = group_buildings(*this);
    const places_layoutst l = layout_of(*this, int32_t(shown.size()), left, right);
    if (shown.empty()) {
        info_print(left + 6, l.top + 1, EMPTY_TEXTS[group][0], 7, true);
        info_print(left + 6, l.top + 3, EMPTY_TEXTS[group][1], 7, true);
        return;
    }
    if (group == GROUP_SIEGE) {
        info_print(left + 13, l.top - 3, "All siege engines", 3, true);
        if (l.second_column) {
            const std::vector<building_siegeenginest *> engines = all_siege_engines();
            // same starts out true and would stay true with no engines, so the call below tests
            // for an empty list before lighting a button or reading the first engine.
            bool same = true;
            for (const building_siegeenginest *e : engines) same = same && e->engine_bytes[2] == engines[0]->engine_bytes[2];
            draw_order_buttons(l.c2, l.top - 4, nullptr, same && !engines.empty(),
                               engines.empty() ? int8_t(-1) : engines[0]->engine_bytes[2]);
        }
    }
    // k counts visible entries from the top of the list area, and l.list.first is the scroll
    // offset into shown.
    for (int32_t k = 0; k < l.list.shown(); ++k) {
        buildingst &b = *shown[size_t(l.list.first + k)];
        const int32_t y = l.list.row_of(k);
        draw_info_picture_entry_frame(left, l.list.right, y);
        switch (group) {
        case GROUP_ZONES: zone_entry(l, static_cast<building_civzonest &>(b), left, y); break;
        case GROUP_LOCATIONS: location_entry(l, b, left, y); break;
        case GROUP_STOCKPILES: {
            draw_info_picture(building_icon(b), left + 6, y);
            std::string name;
            b.get_name(name);
            info_print(left + 13, y + 1, cut_to_name(name, l.name_width), 3, true);
            info_print(l.c2, y + l.row2_offset, std::to_string(stockpile_occupancy(b)) + "% occupied", 7, true);
            break;
        }
        case GROUP_WORKSHOPS: workshop_entry(l, b, left, y); break;
        case GROUP_FARMS:
            if (b.get_type() == BUILDING_TYPE_FARMPLOT) farm_entry(l, static_cast<building_farmplotst &>(b), left, y);
            break;
        default:
            if (b.get_type() == BUILDING_TYPE_SIEGEENGINE)
                siege_entry(l, static_cast<building_siegeenginest &>(b), left, y);
            break;
        }
        // A building without a map position has nothing to centre on, so it gets neither button;
        // feed() ignores clicks there on the same test.
        if (b.centerx != -30000) {
            draw_info_button(TS_STOCKS_RECENTER, left + 36 + l.extra, y, HELP_RECENTER_PLACE);
            draw_info_button(TS_STOCKS_VIEW_ITEM, left + 39 + l.extra, y, HELP_PLACE_SHEET);
        }
    }
    draw_info_list_bar(l.list, scrolls[group], drags[group]);
}

// Carries on a scroll bar drag that has already begun. It rebuilds the same layout as render(),
// because the mouse row has to be turned into a scroll position for the list as it stands now.
void places_pagest::follow_drag(int32_t mouse_row, int32_t left, int32_t right)
{
    bool &dragging = drags[group];
    if (!dragging) return;
    const places_layoutst l = layout_of(*this, int32_t(group_buildings(*this).size()), left, right);
    info_list_drag(l.list, mouse_row, scrolls[group], dragging);
}

// Handles the input in order: tabs, scrolling, header orders, then the entries. Returns true only
// after a click that moved the view to a place; other handled input returns false, and a handled
// click is cleared so that nothing else acts on it.
bool places_pagest::feed(ui_key_set &keys, int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right)
{
    const bool narrow = info_window_narrow(left, right);
    const bool pending = mouse_col >= 0 && enabler.mouse_left_click;
    if (pending) {
        const sheet_subtabst *tabs = group_tabs(narrow);
        for (int32_t g = 0; g < 6; ++g) {
            const int32_t row = group_tab_row(g, narrow);
            // Both rows of a tab react. A click on the tab already open is not taken here. After a
            // switch the function returns at once, since the layout for the new group has not been
            // worked out yet.
            if (g != group && mouse_col >= left + tabs[g].first && mouse_col <= left + tabs[g].last &&
                mouse_row >= row && mouse_row <= row + 1) {
                enabler.mouse_left_click = false;
                group = g;
                return false;
            }
        }
    }
    const std::vector<buildingst *> shown = group_buildings(*this);
    const places_layoutst l = layout_of(*this, int32_t(shown.size()), left, right);
    int32_t &scroll = scrolls[group];
    bool &dragging = drags[group];
    // Scrolling and dragging come before the click test because they also have to work without a
    // fresh left click.
    if (info_list_scroll_keys(l.list, keys, mouse_col, mouse_row, left, right, l.base + 1, gps.rows - 4, scroll,
                              dragging))
        return false;
    if (info_list_drag(l.list, mouse_row, scroll, dragging)) return false;
    if (!pending) return false;
    if (info_list_bar_click(l.list, mouse_col, mouse_row, scroll, dragging)) return false;
    // The header row changes every engine, whatever part of the list is scrolled into view. Its
    // row, l.top - 4, must match where render() draws the buttons.
    if (group == GROUP_SIEGE && l.second_column && !shown.empty())
        for (int32_t i = 0; i < 5; ++i)
            if (info_button_at(mouse_col, mouse_row, l.c2 + 3 * i, l.top - 4)) {
                enabler.mouse_left_click = false;
                for (building_siegeenginest *e : all_siege_engines()) set_siege_order(*e, SIEGE_ORDERS[i]);
                return false;
            }
    for (int32_t k = 0; k < l.list.shown(); ++k) {
        buildingst &b = *shown[size_t(l.list.first + k)];
        const int32_t y = l.list.row_of(k);
        // An entry answers over its three rows, the height of its picture and buttons.
        if (mouse_row < y || mouse_row > y + 2) continue;
        const bool placed = b.centerx != -30000;
        if (mouse_col >= left + 36 + l.extra && mouse_col <= left + 38 + l.extra) {
            // The click is used up even when the building has no position, but false is returned
            // because the view did not move.
            enabler.mouse_left_click = false;
            if (!placed) return false;
            info_center_view(b.centerx, b.centery, b.z, false);
            return true;
        }
        if (mouse_col >= left + 39 + l.extra && mouse_col <= left + 41 + l.extra) {
            enabler.mouse_left_click = false;
            if (!placed) return false;
            info_center_view(b.centerx, b.centery, b.z, true);
            game_interfacest &gi = game.main_interface;
            // Location entries are zones as well, so both groups open the zone tool. The old mode
            // is cancelled and the panels closed before the new mode is set and the zone selected.
            if (group == GROUP_ZONES || group == GROUP_LOCATIONS) {
                cancel_main_mode();
                close_all_panels(0);
                gi.main_mode = MAIN_MODE_ZONES;
                // Replaces whatever zones were there with this single one, so the tool starts with
                // just the zone from the list.
                gi.zones_at_click.assign(1, static_cast<building_civzonest *>(&b));
                select_zone(static_cast<building_civzonest *>(&b));
            } else if (group == GROUP_STOCKPILES) {
                cancel_main_mode();
                close_all_panels(0);
                gi.main_mode = MAIN_MODE_STOCKPILES;
                select_stockpile(static_cast<building_stockpilest *>(&b));
            } else {
                // Workshops, farm plots and siege engines have no tool mode here and open their
                // building sheet by id instead.
                open_building_sheet(gi.view_sheet, b.id);
            }
            return true;
        }
        if (group == GROUP_SIEGE && l.second_column && b.get_type() == BUILDING_TYPE_SIEGEENGINE)
            for (int32_t i = 0; i < 5; ++i)
                if (info_button_at(mouse_col, mouse_row, l.c2 + 3 * i, y)) {
                    enabler.mouse_left_click = false;
                    set_siege_order(static_cast<building_siegeenginest &>(b), SIEGE_ORDERS[i]);
                    return false;
                }
    }
    // A click inside an entry but off its buttons ends up here and is left uncleared.
    return false;
}
