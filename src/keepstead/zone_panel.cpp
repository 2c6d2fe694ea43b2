/*
 * Draws the zone panel: the selected zone above and the palette of zone kinds below.
 * draw_zone_panel places both boxes and passes a selected zone that has extents to
 * draw_selected_zone, which puts together the name, picture, text lines, owner and buttons. What
 * to show is worked out apart from the drawing: zone_kind_picture, zone_panel_lines and
 * zone_kind_buttons take a const zone and return plain values. Tables indexed by kind - 79 supply
 * pictures and labels, and a meeting area takes its own from the location it belongs to. Buttons
 * are only drawn and given help here; clicks are not handled.
 */
#include "keepstead/zone_panel.h"

#include <algorithm>
#include <cctype>

#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/location_panels.h"
#include "keepstead/plotinfo.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/squad.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "platform/tick.h"
#include "render/creature_textures.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "render/print_text_at.h"

namespace {

constexpr int32_t ZONE_PIT_POND = 86;
constexpr int32_t ZONE_BARRACKS = 95;
constexpr int32_t ZONE_FLAG_OVERLAPPING = 0x4;
// Dining hall, bedroom, office and tomb: the kinds with an owner, by bit
// (kind - 80).
constexpr int32_t OWNED_KINDS = 0x23001;
constexpr uint32_t PORTRAIT_FLAG = 0x400;

struct zone_kind_textst {
    // A texture slot, or -1 for no picture.
    int32_t picture;
    const char *label;
};

const squadst *find_squad(int32_t id)
{
    // A binary search, so world.squads must be sorted by id and hold no nulls. It stops at the
    // first id not below the key, hence the check for equality: with ids 2, 5 and 9, looking for 6
    // stops at 9 and gives null.
    const auto at = std::lower_bound(world.squads.begin(), world.squads.end(), id,
                                     [](const squadst *s, int32_t key) { return s->id < key; });
    return at != world.squads.end() && (*at)->id == id ? *at : nullptr;
}

// Kinds 79 to 97; the meeting area's picture and label depend on its location.
constexpr zone_kind_textst KIND_TEXTS[19] = {
    {TS_ZONE_DORMITORY, "Dormitory"},
    {TS_ZONE_DINING_HALL, "Dining Hall"},
    {-1, ""},
    {TS_ZONE_WATER_SOURCE, "Water Source"},
    {TS_ZONE_DUMP, "Garbage Dump"},
    {TS_ZONE_SAND, "Sand"},
    {TS_ZONE_FISHING, "Fishing"},
    {TS_ZONE_PIT, "Pit/Pond"},
    {TS_ZONE_MEETING, "Meeting Area"},
    {TS_ZONE_PEN, "Pen/Pasture"},
    {TS_ZONE_CLAY, "Clay"},
    {TS_ZONE_ANIMAL_TRAINING, "Animal Training"},
    {TS_ZONE_GATHER, "Gather Fruit"},
    {TS_ZONE_BEDROOM, "Bedroom"},
    {TS_ZONE_OFFICE, "Office"},
    {TS_ZONE_ARCHERY_RANGE, "Archery Range"},
    {TS_ZONE_BARRACKS, "Barracks"},
    {TS_ZONE_DUNGEON, "Dungeon"},
    {TS_ZONE_TOMB, "Tomb"},
};

// The palette: entry k's row and side (0 left, 1 right); its picture and
// label are those of the kind the entry starts.
struct palette_entryst {
    int32_t row, side, kind;
};
// The order matters: an entry's index is added to 146 to find its help text, so moving an entry
// changes the help it shows. The rows themselves need not be in order.
constexpr palette_entryst PALETTE[18] = {
    {37, 0, 82}, {43, 0, 85}, {43, 1, 91}, {34, 1, 83}, {31, 0, 88}, {34, 0, 86},
    {46, 0, 84}, {46, 1, 89}, {22, 0, 87}, {37, 1, 90}, {25, 0, 92}, {28, 0, 80},
    {22, 1, 93}, {31, 1, 94}, {28, 1, 95}, {25, 1, 79}, {40, 0, 96}, {40, 1, 97},
};

// Guards the index into KIND_TEXTS. Kind 81 passes but has an empty label and no picture.
bool known_kind(int32_t kind) { return kind >= 79 && kind <= 97; }

// The mask has bits 0, 12, 13 and 17 set, which are kinds 80, 92, 93 and 97. Kind 92 shifts it by
// 12 and finds a 1; kind 87 shifts by 7 and finds a 0. The range test keeps the shift from being
// negative or too large.
bool owned_kind(int32_t kind) { return kind >= 80 && kind <= 97 && (OWNED_KINDS >> (kind - 80) & 1); }

// The location the zone belongs to, or null.
const abstract_buildingst *zone_location(const building_civzonest &zone) { return location_of_zone(zone); }

void zone_icon_at(int32_t row, int32_t column, int32_t kind)
{
    gps.set_color(7, 0, true);
    draw_sheet_main_icon(kind, row, column);
}

void zone_picture_at(int32_t row, int32_t column, int32_t slot)
{
    // Accepts the -1 that the picture functions return, so callers need not test for it.
    if (slot < 0) return;
    const int32_t texture = gps.texture_indices.slot[slot];
    if (texture == 0) return;
    gps.set_cursor(row, column);
    gps.fill_layered_rect(texture, 0, 2, 4, 3, false);
}

void zone_name_box(int32_t top, int32_t first, int32_t last)
{
    const int32_t *filter = interface_graphic(TS_BUTTON_FILTER);
    const int32_t *end = interface_graphic(TS_BUTTON_FILTER_NAME);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t x = first; x <= last; ++x) {
            // The first column takes the left edge, the last four take the end piece and the rest
            // repeat the middle. End pieces are stored column by column, 3 cells each: with last =
            // 39 the end starts at 36, so column 37 in row 2 is piece 1 * 3 + 2 = 5.
            const int32_t piece = x == first ? filter[r] : x >= last - 3 ? end[(x - (last - 3)) * 3 + r] : filter[3 + r];
            gps.set_cursor(top + r, x);
            gps.set_tile_texture(piece);
            if (screenst::graphics_mode()) gps.put_char(0, 1);
        }
}

// The unit's picture well: a portrait over 5 x 3 cells in graphics, else
// its glyph one row down at `glyph_col`.
void draw_unit_picture(const unitst &unit, int32_t row, int32_t well, int32_t glyph_col)
{
    if (screenst::graphics_mode()) {
        const int32_t texture = get_creature_sprite(world.raws.creatures, "", unit.race, unit.caste, -1, -1,
                                                    unit.profession, PORTRAIT_FLAG, &unit);
        // With no texture the well stays empty; the glyph below is for text mode only.
        if (texture == 0) return;
        gps.set_cursor(row, well);
        gps.fill_layered_rect(texture, 2, 2, 5, 3, false);
        return;
    }
    unit.select_display_colors(0);
    gps.set_cursor(row + 1, glyph_col);
    gps.put_char(unit.get_display_char(), 1);
}

bool unit_is_dead(const unitst &unit)
{
    // Being inactive is not enough: a unit that is also flagged gone or waiting does not count as
    // dead.
    return (unit.flags1 & UNIT_FLAGS1_INACTIVE) && !(unit.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
}

void draw_owner_block(building_civzonest &zone, int32_t p)
{
    // The stored index is passed along with the id as a hint for the lookup.
    const unitst *owner = find_unit_by_id_hint(zone.owner_id, zone.owner_index);
    if (owner) {
        std::string name;
        draw_unit_picture(*owner, 11, p + 1, p + 3);
        owner->get_name_with_training(name, false);
        print_text_at(12, p + 7, shorten_with_ellipsis(name, 25), 7, true);
        // A tomb shows whether its owner has died and stops there; the other owned kinds go on to
        // show a partner.
        if (zone.type == CIVZONE_TYPE_TOMB) {
            if (unit_is_dead(*owner)) print_text_at(13, p + 7, "Deceased", 5, true);
            return;
        }
        // The related unit takes the second picture place, three rows below the owner's.
        if (const unitst *partner = owner->get_related_unit(1)) {
            std::string partner_name;
            draw_unit_picture(*partner, 14, p + 1, p + 3);
            partner->get_name_with_training(partner_name, false);
            print_text_at(15, p + 7, shorten_with_ellipsis(partner_name, 25), 7, true);
        }
        return;
    }
    // An id of -1 means no owner; leaving here keeps it from being matched against the unit ids of
    // the figures.
    if (zone.owner_id == -1) return;
    // The owner has an id but was not found as a unit, so the name comes from the historical
    // figure with that unit id. There is no picture in this case.
    for (const history_figurest *figure : world.history.figures) {
        if (!figure || figure->unit_id != zone.owner_id) continue;
        std::string name;
        append_figure_name(name, figure->global_id, history_text_contextst{}, 0, 0);
        print_text_at(12, p + 7, shorten_with_ellipsis(name, 25), 7, true);
        return;
    }
}

void draw_selected_zone(game_interfacest &gi, building_civzonest &zone, int32_t p, int32_t q, int32_t mouse_col,
                        int32_t mouse_row)
{
    // Registers help for one icon, 4 columns by 3 rows from the given corner. The last two
    // arguments place the help text.
    auto help = [&](int32_t row, int32_t column, int32_t entry, int32_t anchor_col, int32_t anchor_row) {
        register_button_help(gi, mouse_col, mouse_row, column, column + 3, row, row + 2, entry, anchor_col,
                             anchor_row, PANEL_GUARD_FULL);
    };
    draw_panel_box(4, 17, p, q);
    const abstract_buildingst *location = zone_location(zone);
    const bool several = gi.zones_at_click.size() >= 2;
    // With two or more zones under the click, the name box gives up 4 columns on each side for the
    // previous and next buttons, which take p + 1 to p + 4 and q - 4 to q - 1.
    const int32_t first = several ? p + 5 : p + 1;
    const int32_t last = several ? q - 5 : q - 1;
    zone_name_box(5, first, last);
    std::string name;
    if (gi.building_name_entry) {
        // While typing, the stored name is shown as it is, even when empty, with a cursor that is
        // on for 500 of every 1000 ticks. The default name appears only outside of entry.
        name = zone.name;
        if (get_tick_count() % 1000 < 500) name += "_";
    } else {
        name = zone.name.empty() ? zone_default_name(zone) : zone.name;
    }
    print_text_at(6, first + 1, name, 7, true);
    if (several) {
        help(5, p + 1, 125, q + 2, 7);
        zone_icon_at(5, p + 1, int32_t(interface_icon::ZONE_PREVIOUS));
        help(5, q - 4, 126, q + 2, 7);
        zone_icon_at(5, q - 4, int32_t(interface_icon::ZONE_NEXT));
    }
    const bool active = zone.zone_flags & CIVZONE_FLAG_ACTIVE;
    help(8, q - 12, 127, q + 2, 10);
    zone_icon_at(8, q - 12, int32_t(interface_icon::ZONE_REPAINT));
    help(8, q - 8, 129, q + 2, 10);
    // The button stands for suspending, so an active zone shows its inactive form.
    zone_icon_at(8, q - 8, int32_t(active ? interface_icon::ZONE_SUSPEND_INACTIVE : interface_icon::ZONE_SUSPEND));
    help(8, q - 4, 130, q + 2, 10);
    zone_icon_at(8, q - 4, int32_t(interface_icon::ZONE_REMOVE_EXISTING));

    // The picture and its frame share the same cells; the picture is drawn first so that the frame
    // goes on top.
    zone_picture_at(8, p + 1, zone_kind_picture(zone));
    zone_icon_at(8, p + 1, int32_t(interface_icon::ZONE_TYPE_INACTIVE));
    const bool overlapping = zone.zone_flags & ZONE_FLAG_OVERLAPPING;
    if (overlapping) print_text_at(8, p + 6, "Overlapping", 4, false);
    const zone_panel_linest lines = zone_panel_lines(zone);
    // An overlapping zone has its label in the colour of the warning above it.
    print_text_at(9, p + 6, lines.label, overlapping ? 4 : 7, !overlapping);
    if (!lines.second.empty()) print_text_at(10, p + 6, lines.second, lines.second_fg, lines.second_bright);

    // The assign button has the rightmost place, p + 36, until there is a location. Then the
    // details button takes that place, since q - 4 is p + 36, and assign moves 4 columns to the
    // left.
    const int32_t assign = location ? p + 32 : p + 36;
    help(14, assign, 138, p + 42, 13);
    zone_icon_at(14, assign, int32_t(interface_icon::ZONE_LOCATION_ASSIGN));
    if (location) {
        help(14, q - 4, 139, q + 2, 13);
        zone_icon_at(14, q - 4, int32_t(interface_icon::ZONE_LOCATION_DETAILS));
    }
    if (owned_kind(zone.type)) draw_owner_block(zone, p);
    for (const zone_panel_buttonst &b : zone_kind_buttons(zone, p, q)) {
        // Buttons with help -1 are drawn without a help text.
        if (b.help >= 0) help(b.row, b.column, b.help, q + 2, 13);
        zone_icon_at(b.row, b.column, b.icon);
    }
}

} // namespace

// Kind 92 reads entry 13, the bedroom. A kind outside 79 to 97 gives -1, which zone_picture_at
// takes as nothing to draw.
int32_t zone_kind_picture(int32_t kind) { return known_kind(kind) ? KIND_TEXTS[kind - 79].picture : -1; }

int32_t zone_kind_picture(const building_civzonest &zone)
{
    // Only a meeting area depends on its location; any other kind goes straight to the table.
    if (zone.type != CIVZONE_TYPE_MEETING_HALL) return zone_kind_picture(zone.type);
    const abstract_buildingst *location = zone_location(zone);
    if (!location) return TS_ZONE_MEETING;
    switch (location->get_type()) {
        // Temples and guildhalls take their picture from their tier; without
        // a tier record they show none.
        case ABSTRACT_BUILDING_TEMPLE: {
            const location_contentsst *tier = location->get_tier_record();
            if (!tier) return -1;
            // Level 1 is a temple and level 2 a complex; any other level shows the shrine.
            return tier->temple_level == 1 ? TS_ZONE_TEMPLE : tier->temple_level == 2 ? TS_ZONE_TEMPLE_COMPLEX : TS_ZONE_SHRINE;
        }
        case ABSTRACT_BUILDING_GUILDHALL: {
            const location_contentsst *tier = location->get_tier_record();
            if (!tier) return -1;
            return tier->temple_level == 2 ? TS_ZONE_GRAND_GUILDHALL : TS_ZONE_GUILDHALL;
        }
        case ABSTRACT_BUILDING_INN_TAVERN: return TS_ZONE_TAVERN;
        case ABSTRACT_BUILDING_LIBRARY: return TS_ZONE_LIBRARY;
        case ABSTRACT_BUILDING_HOSPITAL: return TS_ZONE_HOSPITAL;
        default: return TS_ZONE_MEETING;
    }
}

const char *zone_kind_label(int32_t kind) { return known_kind(kind) ? KIND_TEXTS[kind - 79].label : ""; }

int32_t zone_squads_assigned(const building_civzonest &zone)
{
    int32_t n = 0;
    // A use counts only if it has a flag set and its squad can still be found, so entries left
    // from squads that are gone are passed over.
    for (const civzone_squad_usest *use : zone.squad_uses)
        if (use && use->flags != 0 && find_squad(use->squad_id)) ++n;
    return n;
}

zone_panel_linest zone_panel_lines(const building_civzonest &zone)
{
    zone_panel_linest lines;
    lines.label = zone_kind_label(zone.type);
    // The location is looked up for meeting areas only, so other kinds keep their table label even
    // when they belong to one.
    const abstract_buildingst *location =
        zone.type == CIVZONE_TYPE_MEETING_HALL ? zone_location(zone) : nullptr;
    const namest *location_name = location ? location->get_name() : nullptr;
    // A named location replaces the label and fills the second line by its type, then returns. A
    // meeting area without a location, or with an unnamed one, goes on to the squads like any
    // other kind.
    if (location_name && location_name->has_name) {
        std::string name;
        location_name->get_translated_name(name, true, false);
        lines.label = shorten_with_ellipsis(name, 22);
        switch (location->get_type()) {
            case ABSTRACT_BUILDING_TEMPLE: {
                // A religion by its entity's name, a deity figure by its own.
                std::string text;
                const int32_t kind = location->dedication_kind();
                if (kind == DEDICATION_RELIGION) {
                    const historical_entityst *deity = get_entity_by_id(world.entities, location->dedication_id());
                    if (deity && deity->name.has_name) deity->name.get_translated_name(text, false, false);
                    // The cast matters because toupper is undefined for negative values other than
                    // EOF, and a plain char can be negative.
                    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
                    lines.second_fg = 6;
                } else if (kind == DEDICATION_DEITY_FIGURE) {
                    const history_figurest *deity = world.history.find_figure(location->dedication_id());
                    if (deity && deity->name.has_name) deity->name.get_translated_name(text, false, false);
                    lines.second_fg = 3;
                }
                // The text is also empty when the religion or figure was not found or has no name.
                // The fallback then replaces the colour chosen above.
                if (!text.empty()) {
                    lines.second = shorten_with_ellipsis(text, 22);
                } else {
                    lines.second = "No particular deity";
                    lines.second_fg = 7;
                    lines.second_bright = false;
                }
                break;
            }
            case ABSTRACT_BUILDING_GUILDHALL: {
                const location_contentsst *tier = location->get_tier_record();
                std::string text;
                if (tier && tier->profession >= 0)
                    get_profession_title(text, tier->profession, plotinfo.race_id, -1, true, false, current_viewer_race());
                // Without a tier record the level is 0, which gives " meeting place". The endings
                // start with a space because the profession's title, if there is one, stands
                // before them.
                const int32_t level = tier ? tier->temple_level : 0;
                text += level == 2 ? " grand guildhall" : level == 1 ? " guildhall" : " meeting place";
                lines.second = shorten_with_ellipsis(text, 22);
                break;
            }
            case ABSTRACT_BUILDING_INN_TAVERN: lines.second = "Tavern"; break;
            case ABSTRACT_BUILDING_LIBRARY: lines.second = "Library"; break;
            case ABSTRACT_BUILDING_HOSPITAL: lines.second = "Hospital"; break;
            default: break;
        }
        return lines;
    }
    const int32_t squads = zone_squads_assigned(zone);
    if (squads >= 2) {
        lines.second = shorten_with_ellipsis(std::to_string(squads) + " squads assigned", 25);
    } else if (squads == 1) {
        // Uses the same test as zone_squads_assigned, so the one squad it counted is the one found
        // here.
        for (const civzone_squad_usest *use : zone.squad_uses) {
            const squadst *squad = use && use->flags != 0 ? find_squad(use->squad_id) : nullptr;
            if (!squad) continue;
            std::string text = squad->alias;
            // The alias wins; the translated name is used only when the alias is empty.
            if (text.empty()) squad->name.get_translated_name(text, false, false);
            lines.second = shorten_with_ellipsis(text, 25);
            break;
        }
    }
    return lines;
}

std::vector<zone_panel_buttonst> zone_kind_buttons(const building_civzonest &zone, int32_t p, int32_t q)
{
    using ic = interface_icon;
    std::vector<zone_panel_buttonst> out;
    // Buttons here all sit on row 11. They are 4 columns wide, so q - 12, q - 8 and q - 4 fill the
    // right end side by side.
    auto add = [&out](int32_t column, ic icon, int32_t help) { out.push_back({11, column, int32_t(icon), help}); };
    // The meaning of the bits depends on the zone kind, so they are read only inside the branch
    // for that kind.
    const int32_t option = zone.kind_data;
    switch (zone.type) {
        case CIVZONE_TYPE_PLANT_GATHERING:
            add(q - 12, option & 1 ? ic::ZONE_GATHER_TREE_ACTIVE : ic::ZONE_GATHER_TREE_INACTIVE, 131);
            add(q - 8, option & 2 ? ic::ZONE_GATHER_SHRUB_ACTIVE : ic::ZONE_GATHER_SHRUB_INACTIVE, 132);
            add(q - 4, option & 4 ? ic::ZONE_GATHER_FALLEN_ACTIVE : ic::ZONE_GATHER_FALLEN_INACTIVE, 133);
            break;
        case CIVZONE_TYPE_PEN: add(q - 4, ic::ZONE_PICK_ANIMALS, 134); break;
        case ZONE_PIT_POND:
            // Both buttons show the same bit from opposite sides, so exactly one is active: pond
            // when it is set, pit when it is clear. A value of 2 leaves the bit clear and shows
            // pit.
            add(q - 12, option & 1 ? ic::ZONE_PIT_INACTIVE : ic::ZONE_PIT_ACTIVE, 135);
            add(q - 8, option & 1 ? ic::ZONE_POND_ACTIVE : ic::ZONE_POND_INACTIVE, 136);
            add(q - 4, ic::ZONE_PICK_ANIMALS, 137);
            break;
        case ZONE_BARRACKS: add(q - 4, ic::ZONE_SQUAD_LIST, 142); break;
        case CIVZONE_TYPE_ARCHERY_RANGE: {
            // aim_archery_range leaves one of the two at 0 and the other at 1 or -1, so one arrow
            // is lit. A dy of 1 means down, since y grows downwards on the map.
            const int32_t dx = zone.kind_data, dy = zone.kind_data2;
            add(p + 1, dx == -1 ? ic::ZONE_SHOOT_LEFT_ACTIVE : ic::ZONE_SHOOT_LEFT_INACTIVE, -1);
            add(p + 5, dx == 1 ? ic::ZONE_SHOOT_RIGHT_ACTIVE : ic::ZONE_SHOOT_RIGHT_INACTIVE, -1);
            add(p + 9, dy == -1 ? ic::ZONE_SHOOT_UP_ACTIVE : ic::ZONE_SHOOT_UP_INACTIVE, -1);
            add(p + 13, dy == 1 ? ic::ZONE_SHOOT_DOWN_ACTIVE : ic::ZONE_SHOOT_DOWN_INACTIVE, -1);
            add(q - 4, ic::ZONE_SQUAD_LIST, 142);
            break;
        }
        default: break;
    }
    if (owned_kind(zone.type)) {
        // The lookup gets a copy of the stored index, so the const zone is left as it is.
        int32_t hint = zone.owner_index;
        const unitst *owner = find_unit_by_id_hint(zone.owner_id, hint);
        const bool buried = zone.type == CIVZONE_TYPE_TOMB && owner && (owner->flags1 & UNIT_FLAGS1_INACTIVE);
        // A tomb whose owner is inactive gets no assign button. An owner who cannot be found does
        // not count as buried, so the button stays.
        if (!buried) add(q - 4, ic::ZONE_ASSIGN_UNIT, -1);
        // These choices apply only while the tomb has no owner. The bits switch a burial off, so a
        // kind_data of 0 shows both citizens and pets as allowed, and 2 turns off citizens only.
        if (zone.type == CIVZONE_TYPE_TOMB && zone.owner_id == -1) {
            add(q - 12, option & 2 ? ic::ZONE_TOMB_CITIZEN_BURIAL_INACTIVE : ic::ZONE_TOMB_CITIZEN_BURIAL_ACTIVE, 140);
            add(q - 8, option & 1 ? ic::ZONE_TOMB_PET_BURIAL_INACTIVE : ic::ZONE_TOMB_PET_BURIAL_ACTIVE, 141);
        }
    }
    return out;
}

void draw_zone_panel(game_interfacest &gi, int32_t left, int32_t right)
{
    if (gi.naming_panel.open && gi.naming_panel.kind == 3 && gps.columns < 150) return;
    const int32_t p = gi.zone_panel_on_left ? left + 4 : right - 70;
    const int32_t q = p + 40;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    // A selected zone without extents is treated like no selection, and the hint is shown instead.
    if (gi.selected_zone && gi.selected_zone->room.extents) {
        draw_selected_zone(gi, *gi.selected_zone, p, q, mouse_col, mouse_row);
    } else {
        draw_panel_box(4, 17, p, q);
        // Selecting is mentioned only when the list of zones has an entry to click.
        if (!world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].empty()) {
            print_text_at(6, p + 2, "Click an existing zone to select it.", 7, true);
            print_text_at(8, p + 2, "Select a type below to add a zone.", 7, true);
        } else {
            print_text_at(6, p + 2, "Select a type below to add a zone.", 7, true);
        }
    }
    draw_panel_box(18, 52, p, q);
    print_text_at(20, p + 2, "Click an icon to add a new zone.", 7, true);
    // The count must match the size of PALETTE. Entry 5, for example, is kind 86 at row 34 on the
    // left, with help 151.
    for (int32_t k = 0; k < 18; ++k) {
        const palette_entryst &e = PALETTE[k];
        // Each entry is 19 columns wide, so the left one covers p + 1 to p + 19 and the right one
        // starts directly after it at p + 20.
        const int32_t column = e.side == 0 ? p + 1 : p + 20;
        register_button_help(gi, mouse_col, mouse_row, column, column + 18, e.row, e.row + 2, 146 + k, q + 2, e.row,
                             PANEL_GUARD_FULL);
        // Passing the kind alone picks the table's picture, so the meeting area looks plain here
        // whatever locations exist.
        zone_picture_at(e.row, column, zone_kind_picture(e.kind));
        zone_icon_at(e.row, column, int32_t(interface_icon::ZONE_TYPE_INACTIVE));
        print_text_at(e.row + 1, column + 5, zone_kind_label(e.kind), 7, true);
    }
}
