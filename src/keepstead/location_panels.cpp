/*
 * Fills the two location panels, creates locations and ties zones to them. A zone's buttons open
 * either the assign panel, which gathers existing locations and the choices for new ones, or the
 * details panel, which shows one location's staff. A row number from the assign panel's choices
 * goes to create_location, which makes, files and names the location and, in layout mode 0, hands
 * it to the selected zone. The details rows are rebuilt from world data by
 * refresh_location_details, which has to run again after any change of staff. The rectangles and
 * count rows at the end give the panels a common layout.
 */
#include "keepstead/location_panels.h"

#include <algorithm>

#include "core/id_vector.h"
#include "defs/converters/sphere_converters.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/occupation.h"
#include "history/sphere_names.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/location_guilds.h"
#include "keepstead/location_value.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Name types of the generated names.
constexpr int16_t LOCATION_NAME_OF_TEMPLE = 21;
// These numbers match the DETAILS_NAME_OF_ constants in location_details_input.cpp, so a change
// has to be made in both places.
constexpr int16_t LOCATION_NAME_OF_TAVERN = 28;
constexpr int16_t LOCATION_NAME_OF_LIBRARY = 43;
constexpr int16_t LOCATION_NAME_OF_GUILDHALL = 52;
constexpr int16_t LOCATION_NAME_OF_HOSPITAL = 54;

constexpr int32_t PROFESSION_LAST_CRAFT = 73;  // SURGEON

historical_entityst *entity(int32_t id) { return get_entity_by_id(world.entities, id); }

// The deities the temple's religion (or, without one, the civilisation)
// looks up to: a deity figure's own spheres, else those of every figure the
// entity worships.
std::vector<int16_t> spheres_of(const historical_entityst *religion, int32_t figure_id)
{
    // Spheres keep the order in which they are first met and repeats are dropped: figures with 4,
    // 7 and 7, 9 give 4, 7, 9.
    std::vector<int16_t> spheres;
    auto add_figure = [&](int32_t id) {
        if (const history_figurest *figure = world.history.find_figure(id))
            for (int16_t s : figure->spheres)
                if (std::find(spheres.begin(), spheres.end(), s) == spheres.end()) spheres.push_back(s);
    };
    if (figure_id != -1) add_figure(figure_id);
    else if (religion)
        for (int32_t id : religion->deity_ids) add_figure(id);
    return spheres;
}

// A religion lends its language and the spheres of its deities. A single deity lends its own
// spheres, with the language taken from the civilisation. An undedicated temple, or one whose
// religion or civilisation is not found, gets a name from the general word set.
void name_temple(abstract_building_templest &temple)
{
    const int32_t kind = temple.dedication_kind();
    historical_entityst *civ = entity(plotinfo.civ_id);
    historical_entityst *source = nullptr;
    int32_t figure = -1;
    if (kind == DEDICATION_RELIGION) {
        source = entity(temple.dedication_id());
    } else if (civ && kind == DEDICATION_DEITY_FIGURE) {
        source = civ;
        figure = temple.dedication_id();
    }
    if (source) {
        const std::vector<int16_t> spheres = spheres_of(source, figure);
        build_name_words_from_spheres(world.language, temple.name, LOCATION_NAME_OF_TEMPLE, source->name.language, spheres);
        return;
    }
    make_name_from_word_set(world.language, temple.name, -1, LOCATION_NAME_OF_TEMPLE, LOCATION_NAME_OF_TEMPLE);
}

// Needs hall.id to be set already, because the guild's entry is filed under it. The entry's bits
// are added with or, so flags it already had survive. Without a government entity the language is
// -1.
void name_guildhall(abstract_building_guildhallst &hall, int16_t profession)
{
    const historical_entityst *government = entity(plotinfo.group_id);
    const int32_t language = government ? government->name.language : -1;
    build_name_from_spheres(world.language, hall.name, LOCATION_NAME_OF_GUILDHALL, language, guild_spheres(profession));
    // The guild of the profession, when it keeps a link to this site, counts
    // the hall among its own.
    if (historical_entityst *guild = find_craft_guild(profession))
        if (entity_site_linkst *link = find_entity_site_link(*guild, plotinfo.site_id))
            if (auto *entry = get_or_add_id_entry(*link, hall.id, true)) entry->second |= 0x5;
}

void name_by_civilisation(abstract_buildingst &location, int16_t type)
{
    if (const historical_entityst *civ = entity(plotinfo.civ_id)) civ->make_name(location.name, type);
}

// A site's buildings can include kinds that are no locations and ones flagged as gone; both are
// left out.
bool location_offered(const abstract_buildingst *location)
{
    return location && is_location_kind(location->get_kind()) && !(location->flags & ABSTRACT_BUILDING_FLAGS_GONE);
}

// The keepstead's occupations of the type at the location.
std::vector<occupationst *> occupations_of(int32_t location_id, int32_t type)
{
    // The site is compared as well because location ids are handed out per site and can repeat
    // elsewhere.
    std::vector<occupationst *> out;
    for (occupationst *o : world.occupations)
        if (o && o->site_id == plotinfo.site_id && o->location_id == location_id && o->type == type) out.push_back(o);
    return out;
}

occupationst *new_vacant_occupation(int32_t location_id, int32_t type)
{
    auto *occupation = new occupationst();
    // Ids run on from the world's counter, past any record already listed.
    if (!world.occupations.empty() && world.occupations.back()->id >= next_occupation_global_id)
        next_occupation_global_id = world.occupations.back()->id + 1;
    // With the counter at 40 and a last record of 52, the counter moves to 53, the new record gets
    // 53 and the counter ends at 54. This relies on the list being in id order.
    occupation->id = next_occupation_global_id++;
    occupation->type = type;
    occupation->location_id = location_id;
    occupation->site_id = plotinfo.site_id;
    occupation->group_id = plotinfo.group_id;
    id_vector_insert(occupation, world.occupations);
    return occupation;
}

}  // namespace

void reset_location_details_panel(location_details_panelst &panel)
{
    panel.open = 0;
    panel.layout_mode = -1;
    panel.location = nullptr;
    panel.row_occupations.clear();
    panel.row_entities.clear();
    panel.row_positions.clear();
    panel.row_assignments.clear();
    panel.scroll = 0;
    panel.dragging = false;
    panel.number_text.clear();
    // The target points into a location's contents, so it must not outlive the choice of that
    // location.
    panel.number_target = nullptr;
}

void reset_location_assign_panel(location_assign_panelst &panel)
{
    panel.open = 0;
    panel.layout_mode = -1;
    panel.locations.clear();
    panel.deity_kinds.clear();
    panel.deity_ids.clear();
    panel.professions.clear();
    panel.scroll = panel.deity_scroll = panel.guild_scroll = 0;
    panel.dragging = panel.deity_dragging = panel.guild_dragging = false;
    panel.deity_list_open = panel.guild_list_open = 0;
    panel.sublist_row = -1;
}

// The order here is the order of the staff rows. A kind with an empty list, such as a guildhall,
// gets no occupation rows.
std::vector<int32_t> location_occupation_types(int32_t kind)
{
    switch (kind) {
        case ABSTRACT_BUILDING_INN_TAVERN: return {OCCUPATION_TAVERN_KEEPER, OCCUPATION_PERFORMER};
        case ABSTRACT_BUILDING_TEMPLE: return {OCCUPATION_PERFORMER};
        case ABSTRACT_BUILDING_LIBRARY: return {OCCUPATION_SCHOLAR, OCCUPATION_SCRIBE};
        case ABSTRACT_BUILDING_HOSPITAL:
            return {OCCUPATION_DOCTOR, OCCUPATION_DIAGNOSTICIAN, OCCUPATION_SURGEON, OCCUPATION_BONE_DOCTOR};
        default: return {};
    }
}

// The reset comes first because it also clears the location. A null location is allowed and gives
// an open panel without rows.
void open_location_details(location_details_panelst &panel, int32_t layout_mode, abstract_buildingst *location)
{
    reset_location_details_panel(panel);
    panel.open = 1;
    panel.layout_mode = layout_mode;
    panel.location = location;
    // What the zones are worth may have changed since the last look.
    if (location) refresh_location_contents(*location);
    refresh_location_details(panel);
}

// The four row vectors run in parallel and must stay equally long, which is why add_row fills them
// together. Occupation rows set the first pointer, position rows the other three. This is more
// than a display step: it adds a vacant occupation to the world for a type that has none.
void refresh_location_details(location_details_panelst &panel)
{
    panel.row_occupations.clear();
    panel.row_entities.clear();
    panel.row_positions.clear();
    panel.row_assignments.clear();
    abstract_buildingst *location = panel.location;
    if (!location) return;
    auto add_row = [&](occupationst *o, historical_entityst *e, entity_positionst *p, entity_position_assignmentst *a) {
        panel.row_occupations.push_back(o);
        panel.row_entities.push_back(e);
        panel.row_positions.push_back(p);
        panel.row_assignments.push_back(a);
    };
    if (location->get_kind() == ABSTRACT_BUILDING_TEMPLE && location->dedication_kind() == DEDICATION_RELIGION) {
        if (historical_entityst *religion = entity(location->dedication_id())) {
            for (entity_position_assignmentst *a : religion->positions.assignments) {
                // A religion can hold seats at several sites; the others are not shown.
                if (!a || a->values[ASSIGNMENT_SITE_VALUE] != plotinfo.site_id) continue;
                entity_positionst *position = get_from_global_id_vector(a->position_id, religion->positions.own);
                if (position) add_row(nullptr, religion, position, a);
            }
        }
    }
    for (int32_t type : location_occupation_types(location->get_kind())) {
        bool vacant = false;
        for (occupationst *o : occupations_of(location->id, type)) {
            // Filled occupations are all listed, but just the first vacancy of a type. One holder
            // and two vacancies give two rows; a single holder gives that row and a newly made
            // vacancy, so there is always a row to assign to.
            if (o->histfig_id == -1 && o->unit_id == -1) {
                if (vacant) continue;
                vacant = true;
            }
            add_row(o, nullptr, nullptr, nullptr);
        }
        if (!vacant) add_row(new_vacant_occupation(location->id, type), nullptr, nullptr, nullptr);
    }
}

world_sitest *location_site()
{
    return world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
}

// In a zone, aux_value holds the site id that goes with site_structure_id; assign_zone_to_location
// writes the two together.
abstract_buildingst *location_of_zone(const building_civzonest &zone)
{
    if (zone.site_structure_id == -1 || !world.world_data) return nullptr;
    world_sitest *site = world.world_data->find_site(zone.aux_value);
    return site ? find_site_building(*site, zone.site_structure_id) : nullptr;
}

// deity_kinds and deity_ids run in parallel, and the row number in them, or in professions, is
// what create_location takes as its choice. Row 0 is the temple without a deity.
void open_location_assign(location_assign_panelst &panel, int32_t layout_mode)
{
    reset_location_assign_panel(panel);
    panel.open = 1;
    panel.layout_mode = layout_mode;
    refresh_site_location_zones();
    if (world_sitest *site = location_site())
        for (abstract_buildingst *location : site->buildings)
            if (location_offered(location)) panel.locations.push_back(location);
    // A temple may serve no deity in particular, a religion of the
    // keepstead's people, or a deity of its civilisation.
    panel.deity_kinds.push_back(DEDICATION_NONE);
    panel.deity_ids.push_back(-1);
    // Religions are gathered from the entity links of the civilisation's active units, without
    // repeats, then sorted so that the order of the units does not matter.
    std::vector<int32_t> religions;
    for (const unitst *unit : world.units_active) {
        if (!unit || !unit->is_player_civ_member()) continue;
        const history_figurest *figure = world.history.find_figure(unit->hist_figure_id);
        if (!figure) continue;
        for (const histfig_entity_linkst *link : figure->entity_links) {
            const historical_entityst *e = link ? entity(link->entity_id) : nullptr;
            if (e && e->type == ENTITY_TYPE_RELIGION && std::find(religions.begin(), religions.end(), e->id) == religions.end())
                religions.push_back(e->id);
        }
    }
    std::sort(religions.begin(), religions.end());
    for (int32_t id : religions) {
        panel.deity_kinds.push_back(DEDICATION_RELIGION);
        panel.deity_ids.push_back(id);
    }
    if (const historical_entityst *civ = entity(plotinfo.civ_id))
        for (int32_t id : civ->deity_ids) {
            if (!world.history.find_figure(id)) continue;
            panel.deity_kinds.push_back(DEDICATION_DEITY_FIGURE);
            panel.deity_ids.push_back(id);
        }
    for (int16_t p = 0; p <= PROFESSION_LAST_CRAFT; ++p)
        if (!guild_spheres(p).empty()) panel.professions.push_back(p);
}

// A location_id of -1 takes the zone out of its location. The ids are written first, then the old
// ties are cut, and then the zone is linked again with the new ids in place. Nothing happens
// without a selected zone.
void assign_zone_to_location(int32_t location_id, int32_t site_id)
{
    building_civzonest *zone = game.main_interface.selected_zone;
    if (!zone) return;
    // The zone keeps its location twice over: as a building serving a site's
    // location (which files it among the location zones) and as the zone's
    // own structure reference that its panel and picture read.
    zone->location_id = location_id;
    zone->site_id = site_id;
    zone->site_structure_id = location_id;
    zone->aux_value = site_id;
    zone->detach_from_zones();
    zone->detach_contained_buildings();
    link_zone_to_buildings(*zone);
    rebuild_room_sharing();
    auto &zones = world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE];
    // The search before inserting keeps a zone that moves between locations from being listed
    // twice.
    if (location_id == -1) remove_pointer_from_vector(static_cast<buildingst *>(zone), zones);
    else if (std::find(zones.begin(), zones.end(), zone) == zones.end()) id_vector_insert(static_cast<buildingst *>(zone), zones);
    refresh_site_location_zones();
}

// The choice is a row of the panel's deity lists for a temple and of its professions for a
// guildhall; other kinds ignore it. Null comes back when the site is not found, the kind has no
// contents or is not handled here, or the site refuses the location. Until the insertion, made
// owns the object, so an early return frees it.
abstract_buildingst *create_location(location_assign_panelst &panel, int32_t kind, int32_t choice)
{
    world_sitest *site = location_site();
    if (!site) return nullptr;
    std::unique_ptr<abstract_buildingst> made = new_abstract_building(kind);
    location_contentsst *contents = made ? made->get_contents() : nullptr;
    if (!contents) return nullptr;
    abstract_buildingst &location = *made;
    location.id = next_site_location_id(*site);
    location.site_id = site->id;
    location.site_pos_x = site->pos_x;
    location.site_pos_y = site->pos_y;
    location.owner_entity_id = plotinfo.group_id;
    const uint32_t open_to_all = ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS | ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS;
    int16_t profession = -1;
    switch (kind) {
        case ABSTRACT_BUILDING_INN_TAVERN:
            location.flags |= open_to_all;
            contents->desired_goblets = 10;
            contents->desired_instruments = 5;
            break;
        case ABSTRACT_BUILDING_TEMPLE: {
            location.flags |= open_to_all;
            contents->desired_instruments = 5;
            const size_t row = size_t(choice);
            // A choice out of range leaves the temple with the dedication it was made with.
            if (choice >= 0 && row < panel.deity_kinds.size() && row < panel.deity_ids.size())
                static_cast<abstract_building_templest &>(location).set_dedication(panel.deity_kinds[row], panel.deity_ids[row]);
            break;
        }
        case ABSTRACT_BUILDING_LIBRARY:
            location.flags |= open_to_all;
            contents->desired_paper = 10;
            break;
        case ABSTRACT_BUILDING_GUILDHALL:
            location.flags |= ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY;
            if (choice >= 0 && size_t(choice) < panel.professions.size()) profession = panel.professions[size_t(choice)];
            contents->profession = profession;
            break;
        case ABSTRACT_BUILDING_HOSPITAL:
            location.flags |= open_to_all;
            contents->desired_splints = 5;
            // Thread, cloth, powder and soap are stored in finer units, so five pieces become 5
            // times the unit; the other goods are plain counts.
            contents->desired_thread = 5 * THREAD_COUNT_UNIT;
            contents->desired_cloth = 5 * CLOTH_COUNT_UNIT;
            contents->desired_crutches = 5;
            contents->desired_powder = 5 * POWDER_COUNT_UNIT;
            contents->desired_buckets = 2;
            contents->desired_soap = 5 * SOAP_COUNT_UNIT;
            break;
        default: return nullptr;
    }
    // Taken before the move, which leaves made empty; the site's list owns the object from then
    // on.
    abstract_buildingst *kept = made.get();
    if (!insert_site_location(*site, std::move(made))) return nullptr;
    // Names are given after the insertion, so a refused guildhall leaves no entry with its guild.
    switch (kind) {
        case ABSTRACT_BUILDING_INN_TAVERN: name_by_civilisation(*kept, LOCATION_NAME_OF_TAVERN); break;
        case ABSTRACT_BUILDING_TEMPLE: name_temple(static_cast<abstract_building_templest &>(*kept)); break;
        case ABSTRACT_BUILDING_LIBRARY: name_by_civilisation(*kept, LOCATION_NAME_OF_LIBRARY); break;
        case ABSTRACT_BUILDING_GUILDHALL: name_guildhall(static_cast<abstract_building_guildhallst &>(*kept), profession); break;
        case ABSTRACT_BUILDING_HOSPITAL: name_by_civilisation(*kept, LOCATION_NAME_OF_HOSPITAL); break;
        default: break;
    }
    // Mode 0 is what zone_location_button passes, so there is a zone waiting for the location. In
    // other modes the location is just created.
    if (panel.layout_mode == 0) assign_zone_to_location(kept->id, site->id);
    refresh_site_location_zones();
    return kept;
}

// With a location the assign button moves four columns left, from p + 36 to p + 32, and the
// details button takes its place.
bool zone_location_button(building_civzonest &zone, int32_t col, int32_t row, int32_t p)
{
    if (row < 14 || row > 16) return false;
    game_interfacest &gi = game.main_interface;
    abstract_buildingst *location = location_of_zone(zone);
    const int32_t assign = location ? p + 32 : p + 36;
    if (col >= assign && col <= assign + 3) {
        open_location_assign(gi.location_assign_panel, 0);
        gi.highlight_x = -30000;
        return true;
    }
    if (location && col >= p + 36 && col <= p + 39) {
        open_location_details(gi.location_details_panel, 0, location);
        gi.highlight_x = -30000;
        return true;
    }
    return false;
}

void take_location_count_digits(location_details_panelst &panel)
{
    if (!panel.number_target || !panel.location) return;
    const location_contentsst *contents = panel.location->get_contents();
    if (!contents) return;
    int32_t typed = 0;
    for (char c : panel.number_text) {
        if (c < '0' || c > '9') break;
        // Capping at each digit keeps typed from growing without bound on a long text. Reading
        // ends at the first other character, so 12a5 gives 12 unless the cap is lower, and an
        // empty text gives 0.
        typed = std::min(typed * 10 + (c - '0'), LOCATION_DESIRED_COUNT_MAX);
    }
    const int32_t value = typed * desired_count_units(*contents, panel.number_target);
    *panel.number_target = std::max(value, 0);
}

// For columns 0 to 199 and 60 rows, the panel spans columns 46 to 171 with the zone panel on the
// left and 4 to 127 otherwise, in rows 4 to 52.
location_panel_rectst location_details_rect(int32_t left_col, int32_t right_col, int32_t grid_rows)
{
    location_panel_rectst r;
    if (game.main_interface.zone_panel_on_left) {
        r.x1 = left_col + 46;
        r.x2 = right_col - 28;
    } else {
        r.x1 = left_col + 4;
        r.x2 = right_col - 72;
    }
    r.y1 = 4;
    r.y2 = grid_rows - 8;
    return r;
}

location_panel_rectst location_assign_rect(int32_t left_col, int32_t right_col)
{
    location_panel_rectst r;
    const bool left = game.main_interface.zone_panel_on_left != 0;
    r.x1 = left ? left_col + 46 : left_col + 4;
    r.x2 = left ? left_col + 86 : right_col - 72;
    r.y1 = 4;
    r.y2 = 38;
    return r;
}

// The count rows start at y1 + 9, and the added number has to clear the last of them. A hospital's
// soap row starts at 24 and is three cells high, so its staff begins at 27.
int32_t location_staff_top(int32_t kind, int32_t y1)
{
    switch (kind) {
        case ABSTRACT_BUILDING_TEMPLE: case ABSTRACT_BUILDING_LIBRARY: return y1 + 9 + 15;
        case ABSTRACT_BUILDING_INN_TAVERN: return y1 + 9 + 12;
        case ABSTRACT_BUILDING_GUILDHALL: return y1 + 9 + 3;
        case ABSTRACT_BUILDING_HOSPITAL: return y1 + 9 + 27;
        default: return y1 + 9;
    }
}

// Drawn from one table, so a button and the value it changes cannot drift apart. Rows are offsets
// from y1 + 9; adding one may also need more room in location_staff_top. A guildhall gets an empty
// list.
std::vector<location_count_rowst> location_count_rows(int32_t kind)
{
    static const location_count_rowst rows[] = {
        {ABSTRACT_BUILDING_INN_TAVERN, 3, &location_contentsst::desired_goblets, 44, "Goblets"},
        {ABSTRACT_BUILDING_INN_TAVERN, 6, &location_contentsst::desired_instruments, 44, "Instruments"},
        {ABSTRACT_BUILDING_TEMPLE, 9, &location_contentsst::desired_instruments, 44, "Instruments"},
        {ABSTRACT_BUILDING_LIBRARY, 6, &location_contentsst::copies_to_scribe, 40, "Copies of each work"},
        {ABSTRACT_BUILDING_LIBRARY, 12, &location_contentsst::desired_paper, 40, "Writing material"},
        {ABSTRACT_BUILDING_HOSPITAL, 6, &location_contentsst::desired_thread, 40, "Thread"},
        {ABSTRACT_BUILDING_HOSPITAL, 9, &location_contentsst::desired_cloth, 40, "Cloth"},
        {ABSTRACT_BUILDING_HOSPITAL, 12, &location_contentsst::desired_splints, 40, "Splints"},
        {ABSTRACT_BUILDING_HOSPITAL, 15, &location_contentsst::desired_crutches, 40, "Crutches"},
        {ABSTRACT_BUILDING_HOSPITAL, 18, &location_contentsst::desired_powder, 40, "Powder for casts"},
        {ABSTRACT_BUILDING_HOSPITAL, 21, &location_contentsst::desired_buckets, 40, "Buckets"},
        {ABSTRACT_BUILDING_HOSPITAL, 24, &location_contentsst::desired_soap, 40, "Soap"},
    };
    std::vector<location_count_rowst> out;
    for (const location_count_rowst &r : rows)
        if (r.kind == kind) out.push_back(r);
    return out;
}
