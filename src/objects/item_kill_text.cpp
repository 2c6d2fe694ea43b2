// The history section of the item sheet: what the item has killed and who
// wielded it, as coloured, paragraphed text.

#include <string>

#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "objects/item_actual.h"
#include "objects/item_history.h"
#include "world/world.h"

namespace {

// describe_kills compares this with an event's get_type(); an event of another type still gets a
// line, but without a date.
constexpr int32_t EVENT_FIGURE_DIED = 3;

// A number in words with the first letter and every letter after a hyphen
// raised: "Twenty-One".
std::string headline_number(int32_t n)
{
    std::string words;
    number_to_words(n, words);
    // The i == 0 test must come first because words[i - 1] reads one character back. Subtracting
    // 32 is the ASCII step from lower to upper case, so 'o' (111) becomes 'O' (79). The range test
    // leaves hyphens, spaces and letters already raised alone. A word after a space keeps its
    // small letter.
    for (size_t i = 0; i < words.size(); ++i)
        if ((i == 0 || words[i - 1] == '-') && words[i] >= 'a' && words[i] <= 'z') words[i] = char(words[i] - 32);
    return words;
}

// The noun carries its own leading space, since the number is joined straight to it. A count of 0
// or 1 keeps the singular.
void headline(std::string &out, int32_t n, const char *noun)
{
    out += "[C:4:0:1]" + headline_number(n) + noun;
    if (n > 1) out += 's';
    // Sets the colour used for body text again, so the lines after the heading do not take on the
    // heading's colour.
    out += "[C:7:0:0][B]";
}

// The figure's dates: in keepstead mode only the year of death.
void life_dates(std::string &out, const history_figurest &figure)
{
    // A year of 0 or below adds nothing; 250 adds ", d. 250".
    if (figure.died_year > 0) out += ", d. " + std::to_string(figure.died_year);
}

}  // namespace

// Appends to out and never clears it. The order is a heading, one line per recorded event, one
// line per tally entry, then the slayers. An item without a record or a tally leaves out as it
// was.
void item_actualst::describe_kills(std::string &out, int32_t link_flags) const
{
    if (!history_record || !history_record->kill_tally) return;
    const item_kill_tallyst &tally = *history_record->kill_tally;
    // Sums the counts of the tally entries; the recorded events are counted separately in notable.
    int32_t other = 0;
    for (int32_t n : tally.killed_count) other += n;
    const int32_t notable = (int32_t)tally.events.size();
    // With 2 events and counts of 3 and 1, this heading reads "Two Notable Kills" and a later one
    // "Four Other Kills". If just one of the two groups exists, its number stands under a plain
    // "Kill" heading.
    if (notable == 0) headline(out, other, " Kill");
    else if (other == 0) headline(out, notable, " Kill");
    else headline(out, notable, " Notable Kill");

    history_text_contextst context;
    context.flags = link_flags;
    if (notable > 0) {
        for (int32_t event_id : tally.events) {
            const history_eventst *event = world.history.find_event(event_id);
            // The lookup can give null, so event is tested before its type is read.
            if (event && event->get_type() == EVENT_FIGURE_DIED) {
                out += "Unknown creature in ";
                append_date_phrase(out, event->year, event->seconds);
            } else {
                out += "Unknown creature";
            }
            out += "[R]";
        }
        out += "[B]";
        // Needed only when both groups exist; with no events the first heading already gave this
        // number.
        if (other > 0) headline(out, other, " Other Kill");
    }
    for (size_t i = 0; i < tally.killed_count.size(); ++i) {
        const int32_t count = tally.killed_count[i];
        // The tally's lists run parallel to killed_count, which sets the number of lines. A
        // shorter list is read as -1, or 0 for the undead bits, instead of past its end.
        const int16_t race = i < tally.killed_race.size() ? tally.killed_race[i] : (int16_t)-1;
        const int16_t caste = i < tally.killed_caste.size() ? tally.killed_caste[i] : (int16_t)-1;
        const int16_t undead = i < tally.killed_undead.size() ? tally.killed_undead[i] : (int16_t)0;
        out += headline_number(count) + " ";
        // The two bits are independent, so a value of 3 writes both words.
        if (undead & 1) out += "zombie ";
        if (undead & 2) out += "ghostly ";
        append_creature_name(out, race, false, caste, count != 1);
        const uint8_t sex = world.raws.creatures.get_caste_sex(race, caste);
        // A hex escape takes in every hex digit that follows, and the closing bracket ends it
        // here. A sex other than 0 or 1 adds no symbol.
        if (sex == 0) out += " (\x0c)";
        else if (sex == 1) out += " (\x0b)";
        const int32_t site = i < tally.killed_site.size() ? tally.killed_site[i] : -1;
        const int32_t underground = i < tally.killed_underground_region.size() ? tally.killed_underground_region[i] : -1;
        const int32_t region = i < tally.killed_region.size() ? tally.killed_region[i] : -1;
        // The most specific place wins: a kill with both a site and a region names only the site.
        // The wilds are named when all three are -1.
        if (site != -1) {
            out += " in ";
            append_site_name(out, site, link_flags);
        } else if (underground != -1) {
            out += " in ";
            append_underground_region_name(out, underground, link_flags);
        } else if (region == -1) {
            out += " in the wilds";
        } else {
            out += " in ";
            append_region_name(out, region, link_flags);
        }
        out += "[R]";
    }
    if (tally.slayers.empty()) return;
    out += "[B][C:5:0:1]Slayer";
    if (tally.slayers.size() >= 2) out += 's';
    out += "[C:7:0:0][B]";
    for (size_t i = 0; i < tally.slayers.size(); ++i) {
        // A figure that cannot be found still gets a line with its kill count, only without name
        // and dates.
        const history_figurest *figure = world.history.find_figure(tally.slayers[i]);
        if (!figure) out += "Unknown creature";
        else {
            append_figure_name(out, figure->global_id, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
            life_dates(out, *figure);
        }
        const int32_t kills = i < tally.slayer_kill_counts.size() ? tally.slayer_kill_counts[i] : 0;
        std::string words;
        // Uses the words as they come, without headline_number, because the count stands inside a
        // sentence.
        number_to_words(kills, words);
        out += ", " + words + " kill";
        if (kills > 1) out += 's';
        out += "[R]";
    }
}
