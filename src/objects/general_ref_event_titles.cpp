// Title words of the references to history events: a word for what happened,
// chosen by the event's type, or, as often as the type allows, the title of
// one of the figures the event involves.

#include <string>
#include <vector>

#include "core/random.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/title_composer.h"
#include "world/world.h"

namespace {

// At most this many involved objects are collected for the hand-over.
constexpr size_t INVOLVED_LIMIT = 100;

// One row of the table in words_of_type. A row that lists only words keeps the default threshold,
// an empty row keeps both defaults, and a row with no words and a threshold of 100 always tries
// the involved objects first.
struct event_wordsst {
  std::vector<const char *> words;  // a pick among them; none keeps "the Time"
  // The roll runs from 0 to 99, so 50 hands over on 0 to 49, and 100 does so on every roll.
  // Hand-over still needs at least one involved object; without one the word is used.
  int32_t threshold = 50;           // percent: below it the title may go to an involved object
};

event_wordsst words_of_type(int32_t type)
{
  // Case labels that share a return share the same words and odds. The entries are string
  // literals, so the pointers in the returned row stay valid after this function ends.
  switch (type) {
    case 0: return {{"the Attack", "the Invasion"}};
    case 1: case 24: case 36: case 54: case 106: return {{"Destruction", "the Razing"}};
    case 2: return {{"the Founders", "Construction"}};
    case 3: return {{"Death", "Loss"}};
    case 6: case 7: return {{"First Contact"}};
    case 8: case 9: case 10: case 75: case 77: return {{"the Agreement", "the Deal"}};
    case 11: return {{"Peace"}};
    case 12: return {{"War"}};
    case 13: return {{"the Diplomat", "Tragedy"}};
    case 15: case 112: return {{"Trade", "the Caravan", "the Merchants"}};
    case 16: return {{"Concealment", "the Secret"}};
    case 17: return {{"Jealousy", "Greed"}};
    case 18: return {{"Creation", "Genius"}};
    case 19: case 25: case 43: return {{"Tragedy", "Loss"}};
    case 20: case 21: return {{"the Discovery", "the Treasure"}};
    case 23: return {{"the Reclamation", "the Resettlement"}};
    case 26: return {{"the Enlightenment"}};
    case 37: case 38: case 39: case 40: case 41: case 42: return {{"Masterpiece", "Genius"}};
    // Words within a row are equally likely. Here each of the three is drawn one time in three,
    // and the drawn word is then used on about half of the rolls.
    case 46: return {{"the Battle", "War", "the Clash"}};
    case 47: return {{"Pillage", "Plunder"}};
    case 49: return {{"the Tribute"}};
    case 51: return {{"the Desecration"}};
    case 52: return {{"the Abduction", "the Kidnapping"}};
    case 53: return {{"the Theft", "the Thief"}};
    case 55: return {{"the Devouring", "Hunger"}};
    case 56: return {{"the Wound", "the Wounding", "the Maiming"}};
    case 57: return {{"the Duel", "the Struggle"}};
    case 58: return {{"the Construction"}};
    case 59: return {{"the Reunion", "Joy"}};
    case 60: return {{"the Summit", "the Explorer"}};
    case 61: return {{"the Traveler", "the Journey"}};
    case 62: return {{"the Pet", "the Companion"}};
    case 63: return {{"the Impersonation", "Trickery", "Deceit"}};
    case 65: return {{"Change"}};
    case 66: return {{"the Resurrection", "Rebirth"}};
    case 67: return {{"the Secret", "the Mystery"}};
    case 71: return {{"the Confrontation"}};
    case 73: return {{"the Obsession"}};
    case 74: return {{"Storage"}};
    case 76: return {{"the Dispute", "Squabbling", "Neighbors"}};
    // With five words each is drawn 20 percent of the time, and after the 50 percent roll each
    // ends up as the title's word in about 10 percent of cases, provided the event involves
    // something to hand over to.
    case 78: return {{"the Insurrection", "the Revolution", "the Revolt", "the Rebellion", "the Uprising"}};
    // The end of an insurrection, a change of mood, a simple action and a
    // site profile flag choose by a detail of the event that the event
    // records do not carry yet: the word stays, as for their unnamed cases.
    case 79: case 105: return {};
    // No words and a threshold of 100: the title goes to an involved object whenever there is one,
    // and "the Time" is left only for events that involve nothing.
    case 94: case 113: return {{}, 100};
    case 80: return {{"the Attack", "the Rampage"}};
    case 81: return {{"the Performance"}};
    case 82: return {{"the Competition"}};
    case 83: return {{"the Procession"}};
    case 84: return {{"the Ceremony"}};
    case 85: return {{"the Discovery", "the Knowledge"}};
    case 86: return {{"Perfection", "Transformation"}};
    case 87: return {{"Destruction", "Tragedy"}};
    case 88: return {{"the Denial"}};
    case 89: return {{"Nature", "the Joining"}};
    case 90: return {{"the Poetry"}};
    case 91: return {{"the Music"}};
    case 92: return {{"the Dance"}};
    case 93: return {{"the Composition", "the Author"}};
    case 95: return {{"Treasure", "the Claim"}};
    case 96: return {{"the Offering", "the Gift"}};
    case 98: return {{"Initiation"}};
    case 99: return {{"Meeting", "the Bond"}};
    case 100: return {{"Reproduction", "Duplicate", "Copy"}};
    case 101: return {{"the Raid", "the Infiltration"}};
    case 103: return {{"the Search", "the Seekers"}};
    case 104: return {{"Freedom", "the Rescue"}};
    case 107: return {{"the Flight", "Terror"}};
    case 108: return {{"the Battle", "Tactics"}};
    case 109: return {{"the Battle", "War"}};
    case 110: return {{"the Surrender"}};
    case 111: return {{"Expulsion"}};
    case 114: return {{"Gambling", "the Gamble", "Chance"}};
    case 115: return {{"the Honor", "the Prestige", "the Rank"}};
    case 116: return {{"the Dissolution", "the Fall", "Ruin", "the Failure"}};
    case 117: return {{"Quality", "the Equipment"}};
    case 118: return {{"the Building", "the Improvements"}};
    case 119: return {{"the Building", "the Purchase"}};
    case 120: return {{"the Sermon", "Preaching"}};
    case 121: return {{"Persecution"}};
    case 122: return {{"the Breach", "the Depths"}};
    case 123: return {{"the Alliance", "the Treaty"}};
    case 124: return {{"the Ransom", "the Price"}};
    case 125: return {{"the Enslavement", "Bondage"}};
    case 126: return {{"Sabotage"}};
    case 127: return {{"the Coup", "the Betrayal"}};
    case 128: return {{"Meeting", "Intrigue"}};
    case 129: return {{"Suspicion", "Intrigue"}};
    case 130: return {{"the Conviction", "the Crime", "the Punishment"}};
    case 131: return {{"the Failure", "the Lie"}};
    case 132: return {{"the Questioning", "the Interrogation"}};
    case 4: case 5: case 14: case 22: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34:
    case 35: case 44: case 45: case 48: case 50: case 64: case 68: case 69: case 70: case 72: case 97:
      // Same row as for types 94 and 113, so these types have no word of their own and depend on
      // what the event involves.
      return {{}, 100};
    // An empty row keeps the threshold of 50, so an unlisted type still hands over on half of the
    // rolls and otherwise uses "the Time". A new event type therefore works without an entry here.
    default: return {};  // 102 and the types past the table
  }
}

// One record the event involves: the kind of reference its title comes
// through and its id (and the site of a structure).
struct involvedst {
  // The kind holds one of the GENERAL_REF constants and decides in hand_over which reference class
  // is built, and so how the id is read.
  int32_t kind = -1;
  int32_t id = -1;
  // Stays -1 for every kind but structures, whose id has meaning only together with the site's.
  int32_t site_id = -1;
};

void append_ids(std::vector<involvedst> &out, int32_t kind, const std::vector<int32_t> &ids)
{
  for (int32_t id : ids) {
    // The limit covers the whole list, not each kind, so earlier kinds can crowd out later ones.
    // With 60 figures and 50 sites, the figures and the first 40 sites go in and nothing after
    // them. Repeated ids aren't filtered here, and each copy counts as a separate chance in the
    // final pick.
    if (out.size() >= INVOLVED_LIMIT) return;
    out.push_back({kind, id, -1});
  }
}

// Figures, sites, structures, artifacts, regions, entities and layers, in
// that order, the first hundred of them.
void collect_involved(const history_eventst &event, std::vector<involvedst> &out)
{
  std::vector<int32_t> ids;
  event.get_related_figures(ids);
  append_ids(out, GENERAL_REF_HISTORICAL_FIGURE, ids);
  // The id list is reused, so it is emptied before each query; otherwise ids of one kind could be
  // filed again under the next.
  ids.clear();
  event.get_related_sites(ids);
  append_ids(out, GENERAL_REF_SITE, ids);
  std::vector<int32_t> sites, structures;
  event.get_related_structures(sites, structures);
  // The two lists run in parallel, with sites[i] holding the site of structures[i]. The loop stops
  // at the shorter one, so a structure without a matching site is left out. It checks the limit
  // itself because it doesn't go through append_ids.
  for (size_t i = 0; i < structures.size() && i < sites.size() && out.size() < INVOLVED_LIMIT; ++i)
    out.push_back({GENERAL_REF_ABSTRACT_BUILDING, structures[i], sites[i]});
  ids.clear();
  event.get_related_artifacts(ids);
  append_ids(out, GENERAL_REF_ARTIFACT, ids);
  ids.clear();
  event.get_related_regions(ids);
  append_ids(out, GENERAL_REF_SUBREGION, ids);
  ids.clear();
  event.get_related_entities(ids);
  append_ids(out, GENERAL_REF_ENTITY, ids);
  ids.clear();
  event.get_related_layers(ids);
  append_ids(out, GENERAL_REF_FEATURE_LAYER, ids);
}

// The whole title comes from the involved record's own title words.
void hand_over(const involvedst &to, int32_t form, std::string &out)
{
  // Each case builds a temporary reference on the stack, fills in only the id fields, and lets
  // that class write the title in the requested form. The braces give each case its own scope for
  // ref.
  switch (to.kind) {
    case GENERAL_REF_HISTORICAL_FIGURE: {
      general_ref_historical_figurest ref;
      ref.hist_figure_id = to.id;
      return ref.get_title_words(form, out);
    }
    case GENERAL_REF_SITE: {
      general_ref_sitest ref;
      ref.site_id = to.id;
      return ref.get_title_words(form, out);
    }
    case GENERAL_REF_ABSTRACT_BUILDING: {
      general_ref_abstract_buildingst ref;
      // Both ids are needed, since structure ids are looked up within a site.
      ref.site_id = to.site_id;
      ref.abstract_building_id = to.id;
      return ref.get_title_words(form, out);
    }
    case GENERAL_REF_ARTIFACT: {
      general_ref_artifactst ref;
      ref.artifact_id = to.id;
      return ref.get_title_words(form, out);
    }
    case GENERAL_REF_SUBREGION: {
      general_ref_subregionst ref;
      ref.region_id = to.id;
      return ref.get_title_words(form, out);
    }
    case GENERAL_REF_ENTITY: {
      general_ref_entityst ref;
      ref.entity_id = to.id;
      return ref.get_title_words(form, out);
    }
    // Layers are the one kind from collect_involved without a case of their own, so they arrive
    // here. A kind added there needs its own case above, or its id would be read as a layer id.
    default: {
      general_ref_feature_layerst ref;
      ref.layer_id = to.id;
      return ref.get_title_words(form, out);
    }
  }
}

}  // namespace

void general_ref_historical_eventst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  const history_eventst *event = world.history.find_event(event_id);
  // An event that can't be found leaves the title empty; not even "the Time" is used.
  if (!event) return;
  const event_wordsst row = words_of_type(event->get_type());
  std::string word = "the Time";
  // The emptiness test keeps random_below from being asked for a number below 0 and the row from
  // being indexed when it has no words. The word is drawn before the roll, so this draw is spent
  // even when the title is then handed over; reordering the two would change the results of a
  // given random sequence.
  if (!row.words.empty()) word = row.words[random_below((uint32_t)row.words.size())];
  if ((int32_t)random_below(100) < row.threshold) {
    std::vector<involvedst> involved;
    collect_involved(*event, involved);
    // Having nothing involved isn't a failure: control falls through to the word chosen above.
    if (!involved.empty()) {
      // The pick is even over records, not over kinds. With three figures and one site collected,
      // a figure supplies the title three times in four. The word drawn earlier is then dropped.
      hand_over(involved[random_below((uint32_t)involved.size())], form, out);
      return;
    }
  }
  compose_title_from_word(out, form, word);
}
