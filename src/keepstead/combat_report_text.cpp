/*
 * Turns the events of one resolved strike into sentences and files them as announcements at the
 * defender's position. add_combat_reports is the entry: it settles names, colour and wording, then
 * files the strike sentence, a gelding line, the arteries, nerves, ligaments and tendons hurt, the
 * broken items and last the effects on the defender. The context and wording it builds are handed
 * read-only to the helpers. strike_sentence picks one outcome and leaves collapses to
 * collapse_clause and layer damage to layer_clause. Some phrases are drawn at random, so equal
 * events can read differently.
 */
#include "keepstead/combat_report_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "objects/item.h"
#include "units/combat/strike_record.h"
#include "units/combat/strike_resolution.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// These numbers are handed to is_announcement_shown with the player's announcement flags and
// stored in the request, so they must agree with the numbering used there.
enum : int16_t {
    ANN_COMBAT_STRIKE_DETAILS = 38,
    ANN_COMBAT_STRIKE_DETAILS_2 = 39,
    ANN_COMBAT_EVENT_ENRAGED = 40,
    ANN_COMBAT_EVENT_STUCKIN = 41,
    ANN_COMBAT_EVENT_LATCH_BP = 42,
    ANN_COMBAT_EVENT_LATCH_GENERAL = 43,
    ANN_COMBAT_EVENT_PROPELLED_AWAY = 44,
    ANN_COMBAT_EVENT_KNOCKED_OUT = 45,
    ANN_COMBAT_EVENT_STUNNED = 46,
    ANN_COMBAT_EVENT_WINDED = 47,
    ANN_COMBAT_EVENT_NAUSEATED = 48,
    ANN_COMBAT_EVENT_ATTACK_INTERRUPTED = 166,
};
// An item broke in the strike; kept by the wound code.
constexpr int16_t COMBAT_EVENT_ITEM_BROKE = 37;

// False for a null unit and in every mode but adventure, so the second-person wording ("have" for
// "has") appears only there.
bool is_adventurer(const unitst *u) { return u && gamemode == GAMEMODE_ADVENTURE && world.adventurer == u; }

// Null for a negative id or an item that is not found; callers test the result before naming the
// item.
itemst *item_by_id(int32_t id) { return id < 0 ? nullptr : find_item_by_id(world.items.all_items, id); }

std::string item_name(const itemst &item)
{
    std::string name;
    item.get_full_name(name, 0, 0);
    return name;
}

// Falls back to "body part" for a unit without a body, an index out of range or a part without
// names, so callers can pass an unchecked part number such as -1.
std::string part_name(const unitst &u, int32_t part)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return "body part";
    const caste_body_partst &p = *u.body->body_parts[size_t(part)];
    if (p.name_singular.empty()) return "body part";
    return p.name_singular[0];
}

std::string capitalised(std::string text)
{
    capitalize_string_first_word(text);
    return text;
}

// What the sentences of one strike share. The defender must be set, since file() reads its
// position; responsible may be null. The subject is the projectile's name for a shot, while
// responsible is then the one who fired it. The pointers are borrowed for the length of one
// add_combat_reports call.
struct report_contextst {
    unitst *responsible = nullptr;
    unitst *defender = nullptr;
    bool sparring = false;
    std::string defender_name, defender_possessive, subject;
};

// The single way out to the announcement log. Empty text is dropped, so a sentence builder can
// return an empty string to say nothing, and a type the player has switched off is dropped here
// too, which spares the callers both tests.
void file(const report_contextst &c, int16_t type, int16_t colour, bool bright, const std::string &text)
{
    if (text.empty() || !is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = colour;
    request.bright = bright ? 1 : 0;
    request.pos = {c.defender->pos.x, c.defender->pos.y, c.defender->pos.z};
    request.unit_a = c.responsible;
    request.unit_d = c.defender;
    request.display_time = 2000;
    // Bit 0 marks the report as coming from a sparring bout.
    if (c.sparring) request.flags |= 1;
    add_announcement(world.reports, text, request);
}

// Who struck whom sets the colour: the player's side in green-blue, its
// losses in red, the rest plain.
void strike_colour(const unitst *a, const unitst *d, int16_t &colour, bool &bright)
{
    bright = false;
    colour = 7;
    // Adventure mode judges by the adventurer and their group, not by civilisation, and returns
    // before the civilisation test. The adventurer's own blows and losses are bright; those of
    // units led by the adventurer have the same colours but stay dim.
    if (gamemode == GAMEMODE_ADVENTURE) {
        const unitst *adv = world.adventurer;
        if (a && a == adv) {
            colour = 3;
            bright = true;
        } else if (d && d == adv) {
            colour = 4;
            bright = true;
        } else if (adv && a && a->group_leader_id == adv->id) {
            colour = 3;
        } else if (adv && d && d->group_leader_id == adv->id) {
            colour = 4;
        }
        return;
    }
    // The attacker is tested first, so when both fighters belong to the player's civilisation the
    // report takes the attacker's colour, 3, and not the loss colour, 4.
    if (a && a->is_player_civ_member()) {
        colour = 3;
        bright = true;
    } else if (d && d->is_player_civ_member()) {
        colour = 4;
        bright = true;
    }
}

// Guards the range before indexing kind_count. It is also the test to make before using
// first_index for a kind as an index into the entries.
bool has_kind(const combat_event_listst &events, int16_t kind)
{
    return kind >= 0 && kind < COMBAT_EVENT_KIND_COUNT && events.kind_count[kind] > 0;
}

// ---- the wound's own words: collapse and layer clauses --------------------

struct strike_wordingst {
    // May be null. wound_part_by_layer then finds nothing: a layer broken away falls back to the
    // name of its body part, and the first damaged-layer event ends the list of phrases.
    const unit_woundst *wound = nullptr;
    bool edged = false, tearing = false;
    int16_t target_part = -1;
};

// Each call uses up a random number. The callers put it last in their && conditions, so a draw is
// made only when the alternative phrase is possible; swapping the operands would change how many
// numbers are drawn.
bool report_coin() { return random_below(2) == 0; }

const caste_body_partst *report_body_part(const unitst &u, int32_t part)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return nullptr;
    return u.body->body_parts[size_t(part)];
}

// Goes from part to layer to the tissue index in the creature's raws, checking each index, and
// gives null when a step fails. report_layer_name then says "tissue", and layer_tears answers
// false.
const tissuest *report_layer_tissue(const unitst &u, int32_t part, int32_t layer)
{
    const caste_body_partst *bp = report_body_part(u, part);
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    if (!bp || !creature || layer < 0 || size_t(layer) >= bp->layers.size()) return nullptr;
    const int32_t t = bp->layers[size_t(layer)]->tissue;
    return t >= 0 && size_t(t) < creature->tissue.size() ? creature->tissue[size_t(t)] : nullptr;
}

std::string report_layer_name(const unitst &u, int32_t part, int32_t layer)
{
    const tissuest *t = report_layer_tissue(u, part, layer);
    return t && !t->tissue_name_singular.empty() ? t->tissue_name_singular : "tissue";
}

// A part that cannot be found counts as having one layer, so it is named as a whole and no layer
// name is looked up for it.
bool report_one_layer(const unitst &u, int32_t part)
{
    const caste_body_partst *bp = report_body_part(u, part);
    return !bp || bp->layers.size() <= 1;
}

// A wound part's name: the part's, then its layer's for a part of several
// layers ("the upper arm's muscle"; only "the muscle" on the part struck).
std::string wound_part_name(const unitst &u, const unit_wound_partst &wp, int16_t target_part)
{
    if (report_one_layer(u, wp.body_part)) return part_name(u, wp.body_part);
    const std::string layer = report_layer_name(u, wp.body_part, wp.layer);
    return wp.body_part == target_part ? layer : part_name(u, wp.body_part) + "'s " + layer;
}

// The name of a layer in the part another wound part already named.
std::string near_part_name(const unitst &u, const unit_wound_partst &wp, int32_t other_part, int16_t target_part)
{
    // The part was already named in the same phrase, so only the layer is said, or "main part"
    // when the part has no layers to tell apart. For a different part the full name is used again.
    if (wp.body_part == other_part) return report_one_layer(u, wp.body_part) ? "main part" : report_layer_name(u, wp.body_part, wp.layer);
    return wound_part_name(u, wp, target_part);
}

// Finds the wound part carrying a global layer id, the form in which strike events refer to
// layers. A missing wound, a negative id and an id not in the wound all give null; null entries in
// the list are passed over.
const unit_wound_partst *wound_part_by_layer(const unit_woundst *wound, int32_t global_layer_id)
{
    if (!wound || global_layer_id < 0) return nullptr;
    for (const unit_wound_partst *wp : wound->parts)
        if (wp && wp->global_layer_id == global_layer_id) return wp;
    return nullptr;
}

// The stress the wound part records; impact when it records none.
int32_t recorded_stress(const unit_wound_partst &wp)
{
    // The two tables run in parallel, and the position in them is the stress number returned,
    // which layer_tears uses as an index into the material's elasticity. The first match wins:
    // flags 0x1 and 0x2000 together give 1, because 0x1 stands at position 1 and 0x2000 at
    // position 3.
    static const uint32_t through[6] = {0x2000000, 0x1, 0x400000, 0x2, 0x10000, 0x80000};
    static const uint32_t strained[6] = {0x8000000, 0x1000, 0x1000000, 0x2000, 0x40000, 0x200000};
    for (int32_t m = 0; m < 6; ++m)
        if (wp.flags1 & (through[m] | strained[m])) return m;
    return 3;
}

bool layer_tears(const unitst &u, const unit_wound_partst &wp)
{
    const tissuest *t = report_layer_tissue(u, wp.body_part, wp.layer);
    const materialst *m = t ? decode_material(world, t->mat_type, t->mat_index) : nullptr;
    // A layer tears when its material's elasticity under the recorded stress is 25000 or more;
    // below that it fractures, chips or shatters. An unknown tissue or material counts as not
    // tearing.
    return m && m->elasticity[recorded_stress(wp)] > 24999;
}

// The verb of a wound part's damage and its class: 0 bruising, 1 denting,
// 2 tearing or fracturing, 3 shattering or tearing apart.
std::string damage_verb(const unitst &u, const unit_wound_partst &wp, bool targeted_one_layer, int32_t &verb_class,
                        bool &tears)
{
    const int32_t g = wp.penetration_percent, h = wp.contact_percent;
    tears = layer_tears(u, wp);
    // Partly penetrated, 1 to 99 percent: the contact area plays no part here. At 0 or less the
    // strain decides between bruising and denting, and from 100 the contact area does.
    if (g >= 1 && g <= 99) {
        verb_class = 2;
        return tears ? "tearing" : "fracturing";
    }
    if (g <= 0) {
        verb_class = wp.strain < 1 ? 0 : 1;
        return wp.strain < 1 ? "bruising" : "denting";
    }
    // Fully penetrated, but over part of the contact area. For a layer that does not tear, a
    // contact of 20 gives "chipping" and one of 60 "fracturing"; both are class 2.
    if (h < 100) {
        verb_class = 2;
        return tears ? "tearing" : h <= 24 ? "chipping" : "fracturing";
    }
    verb_class = 3;
    if (!tears) return "shattering";
    // For the struck part with a single layer the caller writes "it" after the verb and adds "
    // apart" itself, giving "tearing it apart". Returning the full phrase here would double the
    // word.
    return targeted_one_layer ? "tearing" : "tearing apart";
}

// Builds the " and the injured part ..." ending for a part that gave way. The anatomy of the part
// struck decides which phrases are possible, and a random draw may choose among them. A custom
// blow takes its part from the target, since its text replaces the usual fields; a blow that hit
// an item (flag 0x08) has no part, which rules out the gore, smashed-in and cut-away forms.
std::string collapse_clause(const combat_eventst &main, const combat_eventst &collapse, const report_contextst &c,
                            const strike_wordingst &w, bool custom)
{
    const unitst &d = *c.defender;
    const int32_t l = custom ? w.target_part : ((main.flags & 0x08) ? -1 : main.short_values[0]);
    bool gore = false, smashable = false, cut_away = false;
    if (const caste_body_partst *bp = report_body_part(d, l)) {
        // Gore needs both a defender with blood and at least one layer with blood vessels in the
        // part.
        if (d.has_blood())
            for (const caste_tissue_layerst *layer : bp->layers) gore |= layer->vascular > 0;
        // Looks at the part this one hangs from, or at the part itself when it is the root. A part
        // hanging from the upper or lower body that is not itself one of them can be smashed into
        // it; an upper or lower body is instead cut away from the rest of the torso.
        const caste_body_partst *attached = bp->parent >= 0 ? report_body_part(d, bp->parent) : bp;
        if (attached && (attached->flags.is_set(BODY_PART_FLAG_UPPERBODY) || attached->flags.is_set(BODY_PART_FLAG_LOWERBODY))) {
            cut_away = bp->flags.is_set(BODY_PART_FLAG_UPPERBODY) || bp->flags.is_set(BODY_PART_FLAG_LOWERBODY);
            smashable = !cut_away;
        }
    }
    const int16_t p = collapse.short_values[0];
    // The part just named by the strike, or none at all, is called "the injured part"; a different
    // collapsed part is named.
    const bool injured = p < 0 || p == w.target_part;
    const std::string object = injured ? (custom ? "the part" : "the injured part") : "the " + part_name(d, p);
    std::string tail;
    if (custom) {
        if (smashable && report_coin()) tail = " is smashed into the body, an unrecognizable mass!";
        else tail = gore ? " splits in gore!" : " collapses!";
    } else if (w.edged) {
        if (w.tearing) {
            tail = gore && report_coin() ? " is ripped into loose shreds!" : " is torn apart!";
        } else {
            // Returns a whole clause of its own, because its "it" replaces the object put in front
            // of the other endings. It is used only when the collapsed part is the one struck,
            // else "it" would point to the wrong part.
            if (cut_away && injured) return " and it is mostly cut away from the rest of the torso!";
            tail = " is cloven asunder!";
        }
    } else if (smashable && report_coin()) {
        tail = " is smashed into the body, an unrecognizable mass!";
    } else if (gore && report_coin()) {
        tail = " explodes into gore!";
    } else if (!w.tearing) {
        tail = " is crushed!";
    } else {
        tail = gore && report_coin() ? " collapses into a lump of gore!" : " collapses!";
    }
    return " and " + object + tail;
}

// The adjective for spilled organs, with its leading space, or an empty string. Undead is tested
// before evil, so an undead creature of an evil kind gets a word from the rotten list.
std::string spill_words(const unitst &d)
{
    static const char *const rotten[4] = {"fetid", "rotten", "decomposing", "rancid"};
    static const char *const foul[4] = {"stinking", "filthy", "reeking", "foul"};
    if (d.undead_info) return std::string(" ") + rotten[random_below(4)];
    if (world.raws.creatures.creature_has_flag(d.race, CREATURE_RAW_FLAG_EVIL)) return std::string(" ") + foul[random_below(4)];
    return {};
}

// ", tearing the muscle and shattering the bone" and the rest: one phrase per
// layer entry, holes passed, and the organs spilled.
std::string layer_clause(const combat_event_listst &events, const report_contextst &c, const strike_wordingst &w)
{
    const unitst &d = *c.defender;
    // Counts the phrases beforehand so that the last of several can be joined with " and ". Three
    // read ", a, b and c"; a single one keeps the comma.
    int32_t total = 0;
    for (int32_t i = 0; i < events.count; ++i) total += events.entries[i].kind == 4 || events.entries[i].kind == 5;
    int32_t left = total;
    const unit_wound_partst *hole = nullptr;
    int32_t hole_part_a = -2, hole_part_b = -3;
    std::string text;
    bool stopped = false;
    for (int32_t i = 0; i < events.count && !stopped; ++i) {
        const combat_eventst &e = events.entries[i];
        // A hole is not a phrase of its own. It is remembered and attached to the next layer
        // phrase, then cleared, so it is mentioned once.
        if (e.kind == 2) {
            hole = wound_part_by_layer(w.wound, e.values[0]);
            continue;
        }
        if (e.kind != 4 && e.kind != 5) continue;
        const std::string separator = left == 1 && total >= 2 ? " and " : ", ";
        --left;
        if (e.kind == 4) {
            std::string phrase = separator + "breaking away";
            // values[1] and values[2] are used as the share of the layer before and after the
            // blow. Nothing left from 100 reads "breaking away the", nothing left from 60 "the
            // rest of". Otherwise the loss counts: 100 to 20 loses 80, "most of"; 100 to 40 loses
            // 60, "half of"; 100 to 70 loses 30, "a piece of".
            if (e.values[2] <= 0) {
                if (e.values[1] < 100) phrase += " the rest of";
            } else {
                const int32_t gone = e.values[1] - e.values[2];
                phrase += gone >= 75 ? " most of" : gone < 50 ? " a piece of" : " half of";
            }
            const unit_wound_partst *wp = wound_part_by_layer(w.wound, e.values[0]);
            phrase += " the " + (wp ? wound_part_name(d, *wp, w.target_part) : part_name(d, e.short_values[0]));
            text += phrase;
            hole_part_a = hole_part_b = wp ? wp->body_part : e.short_values[0];
        } else {
            const unit_wound_partst *u = wound_part_by_layer(w.wound, e.values[1]);
            const unit_wound_partst *t = wound_part_by_layer(w.wound, e.values[2]);
            // Without both layers the damage cannot be worded, so the phrases end here; the
            // spilled organs below are still added.
            if (!u || !t) {
                stopped = true;
                break;
            }
            const bool targeted_one = u->body_part == w.target_part && report_one_layer(d, u->body_part);
            int32_t u_class = 0;
            bool u_tears = false;
            std::string phrase = separator + damage_verb(d, *u, targeted_one, u_class, u_tears);
            if (targeted_one) {
                phrase += " it";
                // The same limits as class 3 in damage_verb, which left the word "apart" to this
                // line.
                if (u->penetration_percent > 99 && u->contact_percent > 99 && u_tears) phrase += " apart";
            } else {
                phrase += " the " + wound_part_name(d, *u, w.target_part);
            }
            // The event names a first and a last layer; when they are the same one, a single name
            // is enough.
            if (t != u) {
                int32_t t_class = 0;
                bool t_tears = false;
                std::string verb = damage_verb(d, *t, false, t_class, t_tears);
                // One verb serves both layers when their damage is of the same class and, from
                // class 2 up, both tear or neither does: "bruising the skin and the muscle", but
                // "tearing the muscle and fracturing the bone". Chipping and fracturing share
                // class 2, so the first layer's verb then stands for both.
                const bool same = t_class == u_class && (t_class < 2 || t_tears == u_tears);
                phrase += " and";
                if (!same) phrase += " " + verb;
                phrase += " the " + near_part_name(d, *t, u->body_part, w.target_part);
            }
            text += phrase;
            hole_part_a = u->body_part;
            hole_part_b = t->body_part;
        }
        if (hole) {
            // The hole lies in the very part the phrase speaks of, so its layer is enough;
            // otherwise the hole's own part is named as well.
            const bool inside = hole->body_part == hole_part_a && hole->body_part == hole_part_b;
            text += " through a hole in the " +
                    (inside ? (report_one_layer(d, hole->body_part) ? std::string("main part") : report_layer_name(d, hole->body_part, hole->layer))
                            : wound_part_name(d, *hole, w.target_part));
            hole = nullptr;
        }
    }
    const bool you = is_adventurer(&d);
    // A second pass, so spilled organs come after all layer phrases wherever their events stand in
    // the list.
    for (int32_t i = 0; i < events.count; ++i) {
        const combat_eventst &e = events.entries[i];
        if (e.kind != 14) continue;
        const std::string pronoun = you ? "your" : d.sex == 0 ? "her" : d.sex == 1 ? "his" : "its";
        text += " and spilling " + pronoun + spill_words(d) + " " + part_name(d, e.short_values[0]);
    }
    return text + "!";
}

std::string strike_sentence(const combat_event_listst &events, const report_contextst &c, const strike_wordingst &w)
{
    const int16_t at = events.first_index[COMBAT_EVENT_BLOW];
    // Without a blow event there is nothing to tell, and file() drops the empty string; the later
    // reports are still made.
    if (at < 0) return {};
    const combat_eventst &e = events.entries[at];
    // A custom blow brings its finished opening text, so subject, verb, place and means are not
    // added. Only the outcome is, in a shorter wording that speaks of "it" and not of "the
    // attack".
    const bool custom = (e.flags & 0x20) != 0;
    std::string text;
    if (custom) {
        text = e.custom_text;
    } else {
        // Flag 0x04 chooses "by the" over "in the", and flag 0x08 says the thing struck is an
        // item, with its id in values[0], and not a body part in short_values[0].
        text = c.subject + " " + e.verb + " " + c.defender_name + ((e.flags & 0x04) ? " by the " : " in the ");
        if (e.flags & 0x08) {
            if (const itemst *item = item_by_id(e.values[0])) text += item_name(*item);
        } else {
            text += part_name(*c.defender, e.short_values[0]);
        }
        if (e.flags & 0x01) text += " from behind";
        else if (e.flags & 0x02) text += " from the side";
        if (!e.means_text.empty()) text += " with " + e.means_text;
    }
    // The outcomes from here on exclude one another and the first that applies ends the sentence,
    // so their order is their priority: a deflected blow is told as such even when wound events
    // were filed too, and a severed part hides the collapse and layer clauses.
    if (has_kind(events, COMBAT_EVENT_DEFLECTED)) {
        text += custom ? ", but it is deflected by " : ", but the attack is deflected by ";
        const combat_eventst &d = events.entries[events.first_index[COMBAT_EVENT_DEFLECTED]];
        if (const itemst *item = item_by_id(d.values[0])) text += c.defender_possessive + " " + item_name(*item);
        return text + "!";
    }
    if (has_kind(events, COMBAT_EVENT_NO_FORCE)) {
        // Flag 0x40 leaves the lack of force unmentioned and is tested before 0x10, so it wins
        // when both are set.
        if (e.flags & 0x40) return text + "!";
        if (e.flags & 0x10) return text + ", lightly tapping the target!";
        return text + ", but there is no force!";
    }
    if (has_kind(events, COMBAT_EVENT_PASSED_THROUGH))
        return text + (custom ? ", but it passes right through!" : ", but the attack passes right through!");
    if (has_kind(events, COMBAT_EVENT_GLANCED))
        return text + (custom ? ", but it glances away!" : ", but the attack glances away!");
    if (has_kind(events, COMBAT_EVENT_PART_FLIES_OFF)) return text + " and the severed part sails off in an arc!";
    if (has_kind(events, 35))
        return text + collapse_clause(e, events.entries[events.first_index[35]], c, w, custom);
    if (has_kind(events, 4) || has_kind(events, 5)) return text + layer_clause(events, c, w);
    return text + "!";
}

std::string blood_name(const unitst &u)
{
    int16_t type = -1, state = -1;
    int32_t index = -1;
    world.raws.creatures.get_blood_material(u.race, u.caste, type, index, state);
    std::string name;
    // The plain word "blood" stands in when the creature has no blood material or the material
    // yields no word.
    if (type < 0 || !get_material_class_word(world, name, type, index, 0, false, state)) name = "blood";
    return name;
}

std::string substance_name(const combat_eventst &e)
{
    std::string name;
    // Reads the material type from short_values[0], its index from values[1] and its state from
    // short_values[1], so only events that fill these fields may be passed.
    if (!get_material_class_word(world, name, e.short_values[0], e.values[1], 0, false, e.short_values[1]))
        name = "substance";
    return name;
}

// One sentence for each wounded part about its arteries, nerves, ligaments
// and tendons, in part order.
void wound_detail_sentences(const combat_event_listst &events, const report_contextst &c, int16_t target_part,
                            int16_t colour, bool bright)
{
    const unitst &d = *c.defender;
    std::vector<int16_t> parts;
    for (int32_t i = 0; i < events.count; ++i) {
        const combat_eventst &e = events.entries[i];
        // Kinds 27 to 32 are the ones told here: 27 and 28 carry ligament and tendon bits, 29 is a
        // major artery, 30 an artery, 31 a motor nerve and 32 a sensory nerve.
        if (e.kind < 27 || e.kind > 32) continue;
        const int32_t layer = e.values[0];
        // An event on a layer whose status bit 0 is set does not put its part on the list. The
        // part can still be listed through another of its layers.
        if (layer >= 0 && size_t(layer) < d.layer_status.size() && (d.layer_status[size_t(layer)] & 1)) continue;
        if (std::find(parts.begin(), parts.end(), e.short_values[0]) == parts.end()) parts.push_back(e.short_values[0]);
    }
    // The parts were collected in event order; sorting gives reports in part order, and the search
    // before each insertion keeps one sentence per part.
    std::sort(parts.begin(), parts.end());
    for (int16_t part : parts) {
        bool major_artery = false, artery = false, motor = false, sensory = false;
        int32_t bits = 0;
        for (int32_t i = 0; i < events.count; ++i) {
            const combat_eventst &e = events.entries[i];
            if (e.kind < 27 || e.kind > 32 || e.short_values[0] != part) continue;
            // The bits of all such events on the part are merged, so the clauses below tell the
            // worst injury to any ligament or tendon in it.
            if (e.kind == 27 || e.kind == 28) bits |= e.values[1];
            major_artery |= e.kind == 29;
            artery |= e.kind == 30;
            motor |= e.kind == 31;
            sensory |= e.kind == 32;
        }
        std::vector<std::string> clauses;
        if (major_artery || artery)
            clauses.push_back(std::string(major_artery ? "a major artery" : "an artery") + " has been opened by the attack");
        if (motor && sensory) clauses.push_back("many nerves have been severed");
        else if (motor || sensory) clauses.push_back(std::string(motor ? "a motor nerve" : "a sensory nerve") + " has been severed");
        // Three grades in one mask, the highest bit winning: 0x200 torn, 0x100 sprained, 0x80
        // bruised. Tendons follow the same pattern in 0x70, so merged bits of 0x120 tell of a
        // sprained ligament and a strained tendon.
        if (bits & 0x380)
            clauses.push_back(std::string("a ligament has been ") +
                              ((bits & 0x200) ? "torn" : (bits & 0x100) ? "sprained" : "bruised"));
        if (bits & 0x70)
            clauses.push_back(std::string("a tendon has been ") +
                              ((bits & 0x40) ? "torn" : (bits & 0x20) ? "strained" : "bruised"));
        // Ligament or tendon events can arrive with none of these bits set. Leaving here also
        // keeps clauses[0] below from being read on an empty list.
        if (clauses.empty()) continue;
        // The part is named once, in the first clause, and not at all when it is the part struck,
        // which the strike sentence already spoke of.
        if (part != target_part) clauses[0] += " in the " + part_name(d, part);
        std::string text;
        for (size_t k = 0; k < clauses.size(); ++k) {
            if (k > 0) text += k + 1 == clauses.size() ? " and " : ", ";
            text += clauses[k];
        }
        file(c, ANN_COMBAT_STRIKE_DETAILS_2, colour, bright, capitalised(text + "!"));
    }
}

// Decides whether a broken item "is ripped to shreds" or "breaks": it has to be of a worn armour
// type and also of a soft material. A metal helm or a cloth item of another type breaks.
bool soft_wear(const itemst &item)
{
    const int16_t t = item.get_type();
    const bool worn = t == ITEM_TYPE_ARMOR || t == ITEM_TYPE_PANTS || t == ITEM_TYPE_SHOES || t == ITEM_TYPE_GLOVES ||
                      t == ITEM_TYPE_HELM;
    return worn && material_has_flag(world, MATERIAL_FLAG_ITEMS_SOFT, item.get_mat_type(), item.get_mat_index());
}

// One sentence for each effect on the defender, in event order.
void effect_sentences(const combat_event_listst &events, const report_contextst &c)
{
    const unitst &d = *c.defender;
    const bool you = is_adventurer(&d);
    // Capitalised once because the name opens most of these sentences; "you" picks the verb form
    // that goes with it.
    const std::string n = capitalised(c.defender_name);
    for (int32_t i = 0; i < events.count; ++i) {
        const combat_eventst &e = events.entries[i];
        switch (e.kind) {
        case COMBAT_EVENT_UNCONSCIOUS:
            file(c, ANN_COMBAT_EVENT_KNOCKED_OUT, 7, true, n + (you ? " have" : " has") + " been knocked unconscious!");
            break;
        case COMBAT_EVENT_STUNNED:
        case COMBAT_EVENT_STUNNED_AGAIN:
            file(c, ANN_COMBAT_EVENT_STUNNED, 3, true,
                 n + (you ? " have" : " has") +
                     (e.kind == COMBAT_EVENT_STUNNED ? " been stunned!" : " been stunned again!"));
            break;
        case COMBAT_EVENT_BREATHING:
        case COMBAT_EVENT_BREATHING_MORE:
            file(c, ANN_COMBAT_EVENT_WINDED, 7, false,
                 n + (you ? " are" : " is") +
                     (e.kind == COMBAT_EVENT_BREATHING ? " having trouble breathing!"
                                                       : " having more trouble breathing!"));
            break;
        case COMBAT_EVENT_NAUSEOUS:
        case COMBAT_EVENT_NAUSEOUS_MORE:
            file(c, ANN_COMBAT_EVENT_NAUSEATED, 2, true,
                 n + (you ? " feel" : " looks") + (e.kind == COMBAT_EVENT_NAUSEOUS ? " sick!" : " even more sick!"));
            break;
        // Injected, spread and sucked-out substances are filed under the nausea type, so switching
        // that announcement off hides them too.
        case COMBAT_EVENT_INJECTED:
            file(c, ANN_COMBAT_EVENT_NAUSEATED, 5, true,
                 capitalised(substance_name(e)) + " is injected into the " + c.defender_possessive + " " +
                     blood_name(d) + "!");
            break;
        case COMBAT_EVENT_SPREAD: {
            static const char *const verbs[4] = {" crumbles over the ", " splatters over the ", " flows over the ",
                                                 " pours over the "};
            // The state in short_values[1], also used to word the substance, picks the verb: 0
            // crumbles, 1 splatters, 2 flows, 3 pours. Any other value falls back to 1, which
            // keeps the index inside the table.
            const int32_t v = e.short_values[1] >= 0 && e.short_values[1] < 4 ? e.short_values[1] : 1;
            file(c, ANN_COMBAT_EVENT_NAUSEATED, 5, true,
                 capitalised(substance_name(e)) + verbs[v] + part_name(d, e.short_values[2]) + "!");
            break;
        }
        case COMBAT_EVENT_SUCKED_OUT:
            file(c, ANN_COMBAT_EVENT_NAUSEATED, 5, true, capitalised(blood_name(d)) + " is sucked out of the wound!");
            break;
        case COMBAT_EVENT_PROPELLED:
            file(c, ANN_COMBAT_EVENT_PROPELLED_AWAY, 6, true,
                 n + (you ? " are" : " is") + " propelled away by the force of the blow!");
            break;
        case COMBAT_EVENT_LODGED:
            // An item that can no longer be found leaves no report.
            if (const itemst *item = item_by_id(e.values[0]))
                file(c, ANN_COMBAT_EVENT_STUCKIN, 5, true, "The " + item_name(*item) + " has lodged firmly in the wound!");
            break;
        case COMBAT_EVENT_LATCHED_PART:
            file(c, ANN_COMBAT_EVENT_LATCH_BP, 5, true,
                 c.subject + (is_adventurer(c.responsible) ? " latch on firmly" : " latches on firmly") + " to " +
                     c.defender_possessive + " " + part_name(d, e.short_values[0]) + "!");
            break;
        case COMBAT_EVENT_LATCHED:
            file(c, ANN_COMBAT_EVENT_LATCH_GENERAL, 5, true,
                 c.subject + (is_adventurer(c.responsible) ? " latch on firmly!" : " latches on firmly!"));
            break;
        case COMBAT_EVENT_ENRAGED:
            file(c, ANN_COMBAT_EVENT_ENRAGED, 4, true, n + (you ? " have" : " has") + " become enraged!");
            break;
        case COMBAT_EVENT_INTERRUPTED:
            file(c, ANN_COMBAT_EVENT_ATTACK_INTERRUPTED, 4, true, c.defender_possessive + " attack is interrupted!");
            break;
        default: break;
        }
    }
}

}  // namespace

void add_combat_reports(combat_event_listst &events, unitst *attacker, unitst *defender, projst *projectile,
                        unit_woundst *wound, strike_infost &strike, int16_t target_part)
{
    // The checks the helpers rely on: they use the defender without testing it, and several look
    // up its creature. No events means no reports at all.
    if (!defender || events.count <= 0 || !world.raws.creatures.get_creature(defender->race)) return;
    report_contextst c;
    c.defender = defender;
    // A projectile takes precedence over the attacker: colour and the announcement's first unit go
    // by whoever fired it, while the sentence below has the projectile itself as its subject. The
    // firer may be null.
    c.responsible = projectile ? projectile->firer : attacker;
    c.sparring = strike.has_flag(STRIKE_FLAG_SPARRING);
    defender->get_name_for_text(c.defender_name, true, false, true);
    if (is_adventurer(defender)) {
        c.defender_possessive = "Your";
    } else {
        std::string name;
        defender->get_name_for_text(name, true, true, false);
        c.defender_possessive = name + "'s";
    }
    if (projectile) {
        get_projectile_strike_name(c.subject, *projectile, false);
    } else if (attacker) {
        attacker->get_name_for_text(c.subject, true, true, true);
    } else {
        c.subject = "it";
    }

    int16_t colour = 7;
    bool bright = false;
    strike_colour(c.responsible, defender, colour, bright);
    strike_wordingst wording;
    wording.wound = wound;
    wording.tearing = strike.has_flag(3);
    // Tearing counts as edged even when the strike has no edge value, so the edged wordings, among
    // them the torn ones, are reached for it.
    wording.edged = strike.edge > 0 || wording.tearing;
    wording.target_part = target_part;
    // The strike sentence goes first, so the details and effects filed after it follow the blow
    // they belong to.
    file(c, ANN_COMBAT_STRIKE_DETAILS, colour, bright, strike_sentence(events, c, wording));
    if (has_kind(events, 36))
        file(c, ANN_COMBAT_STRIKE_DETAILS_2, 5, true,
             wording.edged ? (wording.tearing ? "The geldables have been torn away!" : "It is a gelding strike!")
                           : "It is a gelding blow!");
    wound_detail_sentences(events, c, target_part, colour, bright);

    for (int32_t i = 0; i < events.count; ++i) {
        const combat_eventst &e = events.entries[i];
        if (e.kind != COMBAT_EVENT_ITEM_BROKE) continue;
        // The item is looked up at the time of the report, so one already gone from the world's
        // list is passed over in silence.
        if (const itemst *item = item_by_id(e.values[0]))
            file(c, ANN_COMBAT_STRIKE_DETAILS_2, 6, true,
                 capitalised(item_name(*item)) + (soft_wear(*item) ? " is ripped to shreds!" : " breaks!"));
    }
    effect_sentences(events, c);
}
