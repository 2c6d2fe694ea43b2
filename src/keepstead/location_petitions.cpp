/*
 * Lists the accepted petitions for temples and guildhalls at the right of the map area, finds the
 * one under the mouse and draws its details further left. standing_petitions filters the pending
 * agreements anew for each drawing or hover test, and the text builders work on its entries. The
 * list's drawing and its hover test share petition_list_bottom and the same four-row step, so they
 * must change together. The look list is drawn here too, in the columns of the details box.
 */
#include "keepstead/location_petitions.h"

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/converters/calendar_words.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "render/mapview/look_list.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "world/map_access.h"
#include "world/world.h"
#include "render/print_text_at.h"

// The box starts at row 18 and takes four rows per petition. If it would pass grid_rows - 4 it
// loses whole entries, rounded up, so no entry is cut in half. Ten petitions on 52 rows: bottom
// 58, limit 48, excess 10, so three entries go and the bottom becomes 46.
int32_t petition_list_bottom(int32_t count, int32_t grid_rows)
{
    int32_t bottom = 18 + 4 * count;
    const int32_t limit = grid_rows - 4;
    if (bottom > limit) bottom -= ((bottom - limit + 3) / 4) * 4;
    return bottom;
}

// Counts the entries whose three text rows end above the bottom edge, by the same test the drawing
// uses. For ten petitions and bottom 46 the last that fits starts at row 43, which makes 7.
int32_t petition_entries_shown(int32_t count, int32_t bottom)
{
    int32_t shown = 0;
    for (int32_t e = 19; shown < count && e + 2 < bottom; e += 4)
        ++shown;
    return shown;
}

std::string petition_date_text(int32_t year, int32_t tick)
{
    // A day has 1200 ticks and a month 28 days; both results count from 0. Tick 34800 is day 29 of
    // the year counted from 0, so day 1 of month 1, written as "2nd" with the name of the second
    // month.
    const int32_t day = (tick / 1200) % 28, month = tick / 1200 / 28;
    const char *suffix = "th";
    // The suffix is chosen from the zero-based day, so 0 and 20 stand for the 1st and 21st, while
    // 10 falls through to "11th".
    if (day == 0 || day == 20 || day == 30) suffix = "st";
    else if (day == 1 || day == 21 || day == 31) suffix = "nd";
    else if (day == 2 || day == 22 || day == 32) suffix = "rd";
    std::string text = std::to_string(day + 1) + suffix + " ";
    append_month_name(month, text);
    return text + ", " + std::to_string(year);
}

// Only values above 0 compete, and a later one must be strictly greater to win, so the first of
// equals is kept: {0, 5, 9, 9} gives 2. An empty list or one without a positive value gives -1.
int32_t top_location_index(const std::vector<int32_t> &values)
{
    int32_t best = -1;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > 0 && (best == -1 || values[i] > values[size_t(best)])) best = int32_t(i);
    return best;
}

namespace {

constexpr int32_t LOCATION_PETITION_DETAIL = 12;
constexpr int32_t AGREEMENT_ENDED = 0x2;  // the agreement's flag word (saved as its last value)
constexpr int16_t ENTITY_RELIGION = 5, ENTITY_GUILD = 10;

// The location petition's data, in the order of its saved form.
enum location_petition_value : int {
    // These are indexes into the payload's values, so the numbers must follow the saved order and
    // not be renumbered.
    PETITION_APPLICANT_PARTY = 0,
    PETITION_DEDICATION_KIND = 4,
    PETITION_DEDICATION_ID = 5,
    PETITION_TIER = 6,
};

// Gives -1 when the payload is missing or too short. The cast to size_t makes a negative index
// huge, so the same test rejects it.
int32_t payload_value(const agreement_detailst &detail, int index)
{
    if (!detail.payload || size_t(index) >= detail.payload->values.size()) return -1;
    return detail.payload->values[size_t(index)];
}

// A text of `limit` characters or more cut to limit-1 whose last three are dots.
std::string cut_text(std::string text, size_t limit)
{
    // With a limit of 23, a text of 30 characters becomes its first 19 and three dots, 22 in all;
    // one of 22 passes unchanged. Limits below 4 are left out because limit - 4 would wrap around.
    if (limit >= 4 && text.size() >= limit) {
        text.resize(limit - 1);
        text.replace(limit - 4, 3, "...");
    }
    return text;
}

std::string religion_name(const historical_entityst &entity)
{
    std::string name;
    entity.name.get_translated_name(name, true, false);
    return name;
}

// The guild's profession, plural and capitalised, in the keepstead's race.
std::string guild_profession_title(const agreement_detailst &detail)
{
    std::string title;
    const int16_t profession = detail.payload ? detail.payload->short_value : int16_t(-1);
    if (profession >= 0) world.raws.creatures.get_profession_name(title, plotinfo.race_id, -1, profession, true, true);
    return title;
}

// The detail and look boxes' frame over rows top to bottom: a top row with
// only the joins to the toolbar above, or a full top edge.
void draw_side_box(int32_t top, int32_t bottom, int32_t left, int32_t right, bool full_top)
{
    // The nine pieces are stored column by column: left, middle, right, each with top, inner and
    // bottom. The bottom right corner is thus 2 * 3 + 2 = 8.
    const int32_t *pieces = interface_graphic(TS_HOVER_RECTANGLE);
    gps.set_color(7, 0, true);
    for (int32_t r = top; r <= bottom; ++r)
        for (int32_t c = left; c <= right; ++c) {
            gps.set_cursor(r, c);
            // Clears whatever was drawn in the cell before its frame piece is set. It must come
            // before the continue below, since the open top row gets no piece between its two
            // corners but still has to be blanked.
            gps.put_char(0, 0);
            const int32_t column = c == left ? 0 : c == right ? 2 : 1;
            const int32_t piece_row = r == top && full_top ? 0 : r == bottom ? 2 : 1;
            int32_t texture = pieces[column * 3 + piece_row];
            if (r == top && !full_top) {
                if (c == left) texture = interface_graphic(TS_HOVER_RECTANGLE_JOIN_W_S)[0];
                else if (c == right) texture = interface_graphic(TS_HOVER_RECTANGLE_JOIN_E_SE)[0];
                else continue;
            }
            gps.set_tile_texture(texture);
        }
}

// The location now serving the petition: how many match, and the chosen
// one (null none).
struct serving_locationst {
    int32_t matches = 0;
    const abstract_buildingst *chosen = nullptr;
    int32_t tier = 0, value = 0;
};

serving_locationst serving_location(const petition_entryst &entry, bool temple)
{
    serving_locationst found;
    const world_sitest *site = plotinfo.site;
    // Without a site there is nothing to search, and the result keeps its defaults: no matches and
    // a null location.
    if (!site) return found;
    const int32_t kind = payload_value(*entry.detail, PETITION_DEDICATION_KIND);
    const int32_t target = payload_value(*entry.detail, PETITION_DEDICATION_ID);
    std::vector<const abstract_buildingst *> matches;
    for (const abstract_buildingst *location : site->buildings) {
        // Any of the bits 0x1, 0x2 and 0x8 rules a location out; 0x4 alone does not.
        if (!location || (location->flags & 0xB) != 0) continue;
        if (temple) {
            // A temple names its dedication by the religion it serves.
            if (location->get_type() != ABSTRACT_BUILDING_TEMPLE || kind != 1 || location->religion_id != target) continue;
        } else {
            // The location record does not yet carry a guildhall's
            // profession, so no guildhall can be matched to its guild.
            continue;
        }
        matches.push_back(location);
    }
    found.matches = int32_t(matches.size());
    // The location record does not yet carry its zones' value or tier: each
    // counts as 0, which counts towards "top" but is never shown.
    const std::vector<int32_t> values(matches.size(), 0);
    const int32_t best = top_location_index(values);
    if (best >= 0) {
        found.chosen = matches[size_t(best)];
        found.value = values[size_t(best)];
    }
    return found;
}

} // namespace

// Tier 1 asks for the plain building and tier 2 for the grander one. A missing detail or short
// payload gives -1, for which the texts leave the title empty.
int32_t petition_entryst::tier() const { return detail ? payload_value(*detail, PETITION_TIER) : -1; }

// Keeps the order of petitions_pending and drops each id whose agreement, first detail, applicant
// party or entity cannot be found, as well as ended agreements. Later code can therefore use an
// entry's three pointers unchecked. They point into the world's own records, so entries are built
// for immediate use rather than stored.
std::vector<petition_entryst> standing_petitions()
{
    std::vector<petition_entryst> entries;
    for (int32_t id : plotinfo.petitions_pending) {
        const agreementst *agreement = get_from_global_id_vector(id, world.agreements);
        if (!agreement || (agreement->last_value & AGREEMENT_ENDED) || agreement->details.empty()) continue;
        const agreement_detailst *detail = agreement->details.front();
        if (!detail || detail->type != LOCATION_PETITION_DETAIL) continue;
        // The payload holds a party id that is looked up among this agreement's own parties, not
        // in a world list. The first entity of that party is taken as the applicant.
        const agreement_partyst *party = get_from_global_id_vector(payload_value(*detail, PETITION_APPLICANT_PARTY), agreement->parties);
        if (!party || party->entity_ids.empty()) continue;
        const historical_entityst *entity = get_entity_by_id(world.entities, party->entity_ids.front());
        if (!entity) continue;
        entries.push_back({agreement, detail, entity});
    }
    return entries;
}

// Returns exactly three texts in every branch, because the drawing reads indexes 0 to 2 without
// checking. An applicant that is neither religion nor guild gets three empty ones and still takes
// up its place in the list.
std::vector<std::string> petition_entry_texts(const petition_entryst &entry)
{
    constexpr size_t width = 25;  // the box's inner width
    std::string title, who;
    const int32_t tier = entry.tier();
    if (entry.entity->type == ENTITY_RELIGION) {
        title = tier == 1 ? "Build temple" : tier == 2 ? "Build temple complex" : "";
        who = religion_name(*entry.entity);
    } else if (entry.entity->type == ENTITY_GUILD) {
        title = tier == 1 ? "Build guildhall" : tier == 2 ? "Build grand guildhall" : "";
        who = guild_profession_title(*entry.detail) + " guild";
    } else {
        return {"", "", ""};
    }
    const std::string date = petition_date_text(entry.detail->start_year, entry.detail->start_tick);
    // A limit of 23 lets at most 22 characters through. Drawn from p0 + 2 they end at p0 + 23, two
    // columns short of the frame at p0 + 25.
    return {cut_text(title, width - 2), cut_text(who, width - 2), cut_text(date, width - 2)};
}

// The row numbers are absolute screen rows, laid out for the box that draw_petition_details puts
// on rows 3 to 20. Moving that box means moving them as well.
std::vector<petition_detail_linest> petition_detail_lines(const petition_entryst &entry)
{
    std::vector<petition_detail_linest> lines;
    auto add = [&](int32_t row, int8_t fg, bool bright, const std::string &text) {
        // At most 55 characters remain, so a line drawn from q0 + 2 ends at q0 + 56, inside the
        // frame at q0 + 60.
        lines.push_back({row, fg, bright, cut_text(text, 56)});
    };
    add(5, 7, true, "Accepted petition:");
    const bool temple = entry.entity->type == ENTITY_RELIGION;
    if (!temple && entry.entity->type != ENTITY_GUILD) return lines;
    const int32_t tier = entry.tier();
    const difficultyst &d = plotinfo.difficulty;
    if (temple) {
        add(7, 3, true, tier == 1 ? "Build a temple" : tier == 2 ? "Build a temple complex" : "");
        add(8, 7, false, "for");
        add(9, 6, true, religion_name(*entry.entity) + ".");
        // Only tier 2 uses the higher threshold; any other tier, even an unknown one, shows the
        // lower. Both come from the difficulty settings, so the text follows a changed setting.
        const int32_t threshold = tier == 2 ? d.temple_complex_value : d.temple_value;
        add(11, 7, true, "The associated zones must have enough value. (" + std::to_string(threshold) + char(15) + ")");
        add(12, 5, true, tier == 2 ? "A high priest must then be elevated." : "A priest must then be elevated.");
    } else {
        add(7, 3, true, tier == 1 ? "Build a guildhall" : tier == 2 ? "Build a grand guildhall" : "");
        add(8, 7, false, "for");
        add(9, 6, true, guild_profession_title(*entry.detail) + " guild.");
        const int32_t threshold = tier == 2 ? d.grand_guildhall_value : d.guildhall_value;
        add(11, 7, true, "The associated zones must have enough value. (" + std::to_string(threshold) + char(15) + ")");
    }
    const serving_locationst serving = serving_location(entry, temple);
    // A temple has one line more, the priest on row 12, so its location part starts a row lower
    // than a guildhall's.
    const int32_t row = temple ? 14 : 13;
    const std::string kind = temple ? "temple" : "guildhall";
    if (serving.chosen) {
        const int8_t fg = serving.tier < tier ? 6 : 2;
        add(row, fg, true, serving.matches < 2 ? "Current " + kind + " location:" : "Current top " + kind + " location:");
        std::string text;
        if (const namest *name = serving.chosen->get_name(); name && name->has_name) {
            name->get_translated_name(text, true, false);
            text += ", ";
        }
        add(row + 1, fg, true, text + std::to_string(serving.value) + char(15));
    } else {
        add(row, 4, true, "No " + kind + " location currently assigned to a zone.");
    }
    add(18, 7, false, "Agreement date: " + petition_date_text(entry.detail->start_year, entry.detail->start_tick));
    return lines;
}

// Returns the petition whose entry is under the mouse, or null, also while the squads panel is
// open. The result can be handed to draw_petition_details.
const agreementst *find_hovered_petition(int32_t area_right, int32_t mouse_col, int32_t mouse_row)
{
    if (game.main_interface.squads_panel.open) return nullptr;
    const std::vector<petition_entryst> entries = standing_petitions();
    if (entries.empty()) return nullptr;
    const int32_t b = petition_list_bottom(int32_t(entries.size()), gps.rows);
    const int32_t p0 = area_right - 27, p1 = area_right - 2;
    // Here c is the last of an entry's three text rows, where the drawing counts from the first.
    // The first entry covers rows 19 to 21 and the second 23 to 25; the gap on row 22 belongs to
    // neither.
    int32_t c = 21;
    for (const petition_entryst &entry : entries) {
        if (c >= b) break;
        if (mouse_col >= p0 && mouse_col <= p1 && mouse_row >= c - 2 && mouse_row <= c) return entry.agreement;
        c += 4;
    }
    return nullptr;
}

void draw_location_petitions(int32_t area_right)
{
    const std::vector<petition_entryst> entries = standing_petitions();
    if (entries.empty()) return;
    const int32_t b = petition_list_bottom(int32_t(entries.size()), gps.rows);
    const int32_t p0 = area_right - 27, p1 = area_right - 2;
    draw_panel_box(18, b, p0, p1);
    int32_t e = 19;
    for (const petition_entryst &entry : entries) {
        // Entries past the shortened bottom edge are not drawn; the hover test stops at the same
        // entry, so a hidden petition cannot be hit.
        if (e + 2 >= b) break;
        const std::vector<std::string> texts = petition_entry_texts(entry);
        print_text_at(e, p0 + 2, texts[0], 3, true);
        print_text_at(e + 1, p0 + 2, texts[1], 6, true);
        print_text_at(e + 2, p0 + 2, texts[2], 7, false);
        e += 4;
    }
}

// The squads panel is not among these tests; find_hovered_petition checks it for itself.
bool petition_boxes_blocked(const game_interfacest &gi)
{
    return gi.main_mode != MAIN_MODE_NONE || gi.all_tasks_panel.open || gi.info_window.is_open || gi.settings.open ||
           gi.view_sheet.open || gi.building_items_panel.open || gi.trade_panel.open || gi.stocks_panel.open ||
           gi.display_items_panel.open;
}

// Looks the agreement up again by address among the standing petitions, so one that has ended
// since it was hovered draws nothing.
void draw_petition_details(const agreementst &agreement, int32_t area_right)
{
    for (const petition_entryst &entry : standing_petitions()) {
        if (entry.agreement != &agreement) continue;
        const int32_t q0 = area_right - 97, q1 = area_right - 37;
        draw_side_box(3, 20, q0, q1, false);
        for (const petition_detail_linest &line : petition_detail_lines(entry))
            print_text_at(line.row, q0 + 2, line.text, line.fg, line.bright);
        return;
    }
}

void draw_look_list(int32_t area_right)
{
    const game_interfacest &gi = game.main_interface;
    const int32_t n = int32_t(looklist.lines.size());
    // A first coordinate of -30000 marks that no tile is hovered.
    if (gi.hover_look_tile[0] == -30000 || n < 1) return;
    const int32_t q0 = area_right - 97, q1 = area_right - 37;
    int32_t first = 5;
    if (gi.help_popup.open) {
        // While the help popup is open the look list shows only if the popup's 0x4 bit is set. It
        // then gets a closed box of its own from row 7, instead of one joined to the toolbar.
        if (!(gi.help_popup.flags & 0x4)) return;
        draw_side_box(7, n + 8, q0, q1, true);
        first = 8;
    } else {
        // The text starts at row 5 and the bottom edge follows the last line directly: three lines
        // fill rows 5 to 7 with the edge on 8. In the popup's case they fill 8 to 10 with the edge
        // on 11.
        draw_side_box(3, n + 5, q0, q1, false);
    }
    for (int32_t i = 0; i < n; ++i) {
        const look_linest &line = looklist.lines[size_t(i)];
        gps.set_color(line.fg, line.bg, line.bright);
        gps.set_cursor(first + i, q0 + 2);
        gps.print_string(line.text);
    }
}
