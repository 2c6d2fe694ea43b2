/*
 * Builds the screen object that hosts a running keepstead and the opening message a new one posts.
 * Construction resets the shared play globals first and only then composes the text, which reads
 * plotinfo's civilisation and site, the world raws and gametype, so those must be filled in before
 * a screen is made. After that the screen holds little logic itself: keys, simulation and drawing
 * are each handed on to a free function that receives the screen as its argument.
 */
#include "keepstead/viewscreen_stoutlingmode.h"

#include "core/crash_context.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "world/world.h"

namespace {

constexpr int16_t EMBARK_MESSAGE = 342;

// Gives null for a missing civilisation or a race index outside the creature raws, so callers need
// only test the pointer.
const creature_rawst *race_of(const historical_entityst *civ)
{
    if (!civ || civ->race < 0 || size_t(civ->race) >= world.raws.creatures.creatures.size()) return nullptr;
    return world.raws.creatures.creatures[size_t(civ->race)];
}

// Falls back to the plain word "beasts" when the list is empty or the picked race is not in the
// raws.
std::string beast_word(const std::vector<int16_t> &races)
{
    if (races.empty()) return "beasts";
    size_t index = 0;
    // Dividing by the bucket size turns a draw into an index. With 3 races the bucket is
    // 715827883, so a draw of 1500000000 gives index 2. A single race uses up no draw, and the
    // clamp below keeps an oversized draw inside the list.
    if (races.size() > 1) index = size_t(random_draw() / (2147483647u / uint32_t(races.size()) + 1));
    const int16_t race = races[std::min(index, races.size() - 1)];
    if (race < 0 || size_t(race) >= world.raws.creatures.creatures.size()) return "beasts";
    return world.raws.creatures.creatures[size_t(race)]->name[1];
}

} // namespace

std::string keepstead_start_text(const std::vector<int16_t> &predator_races)
{
    const historical_entityst *civ = nullptr;
    if (!world.entities.empty() && plotinfo.civ_id != -1) civ = find_entity_by_id(world.entities, plotinfo.civ_id);
    const creature_rawst *race = race_of(civ);

    std::string text = "[C:7:0:1]";
    // Both are needed for the adjective; otherwise the sentence opens with "An", which fits the
    // word "Outpost" that follows.
    if (civ && race) {
        std::string adjective = race->name[2];
        capitalize_string_words(adjective);
        text += "A " + adjective;
    } else {
        text += "An";
    }

    // This game type gets its own complete text and returns early, so no civilisation, supplies or
    // beasts are mentioned.
    if (gametype == 8) {
        text += " Outpost Revisited:[C:7:0:0]  Welcome back to the keepstead you left behind.";
        text += "[B]";
        text += "Did your settlers go off on adventures of their own?  Did they move on to new frontier "
                "settlements?  Or did they all stay behind in the keepstead you prepared for them?";
        text += "[B]";
        text += "Treasure and danger have lured you back.  Will you break the ground again?";
        return text;
    }

    text += " Outpost:[C:7:0:0]  Your party has arrived.  The long journey from the homeland through the "
            "wilderness is over, and now the seven of you must make an outpost for the glory of ";
    if (civ) {
        std::string civ_name;
        civ->name.get_native_name(civ_name);
        text += civ_name;
    }
    text += ".  [B]";
    text += "Almost nothing is left of the supplies, and you must provide for your ";
    text += civ && race ? race->name[1] : std::string("charges");
    text += ".  A supply caravan is expected just before winter.  It is spring now, so there is time to dig "
            "secure lodgings before the ";
    text += beast_word(predator_races);
    text += " get hungry. [B]";
    text += "A new chapter of stoutlingish history begins here at this place, ";
    if (const world_sitest *site = plotinfo.site) {
        std::string native, translated;
        site->name.get_native_name(native);
        site->name.get_translated_name(translated, true, false);
        text += native + ", \"" + translated + "\"";
    }
    text += ".  [C:2:0:1]Break the ground![C:7:0:0]";
    return text;
}

viewscreen_stoutlingmodest::viewscreen_stoutlingmodest(bool quiet)
{
    // Inside the constructor this virtual call runs this class's own version, not one from a
    // further derived class.
    refresh();
    gamemode = 0;
    gamemode_cansave = 1;
    plotinfo.followed_unit = -1;
    plotinfo.followed_item = -1;
    game.main_interface.help_popup.open = 0;
    world.announcements_allowed = 1;
    first_logic_done = 0;
    // Draws below 2147483648 give a phase from 0 to 9, as the divisor is just over a tenth of that
    // range.
    world.vegetation_phase = int16_t(random_draw() / 214748365u);
    // A keepstead entered straight from start-up would otherwise stand in
    // the building menu's mode with every hot key hidden.
    game.main_interface.main_mode = MAIN_MODE_NONE;
    game.main_interface.designation_tool = -1;
    set_version_crash_header("Keepstead mode");
    // Everything above applies to quiet screens too; only the announcement is skipped.
    if (quiet || gametype == 4) return;

    announcement_requestst request;
    request.type = EMBARK_MESSAGE;
    request.color = 7;
    request.bright = 1;
    request.display_time = 2000;
    // The race list is empty here, so this message says "beasts".
    add_announcement(world.reports, keepstead_start_text({}), request);
    game.main_interface.help_popup.open = 0;
    game.main_interface.help_popup.topic = 0;
}

viewscreen_stoutlingmodest *push_keepstead_screen(bool quiet)
{
    auto *screen = new viewscreen_stoutlingmodest(quiet);
    add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
    return screen;
}

void viewscreen_stoutlingmodest::feed(ui_key_set &keys)
{
    keepstead_feed(*this, keys);
}

void viewscreen_stoutlingmodest::logic()
{
    keepstead_tick(*this);
}

void viewscreen_stoutlingmodest::render(uint32_t tick)
{
    keepstead_render_step(*this, tick);
}

void viewscreen_stoutlingmodest::refresh()
{
    viewscreenst::refresh();
    // Tested after the base refresh, so the buffers are cleared only if the screen is still
    // running then.
    if (state == VIEWSCREEN_RUNNING) clear_viewport_layer_buffers();
}
