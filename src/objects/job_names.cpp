/*
 * Builds the text shown for a job from its type, material, item and reference fields.
 * jobst::get_name settles surgery by its stage, copies the other fields through jobst::fields and
 * hands them to make_job_name. That function tries the fixed furniture words, then the item
 * definitions, then the dye wording, then its own cases, and falls back to the table of base
 * names. The job pointer may be null, in which case creatures are named by a general word. The
 * bare numbers used as job types throughout are positions in JOB_TYPE_NAMES.
 */
#include "objects/job.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material.h"
#include "defs/misc/descriptors.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item_size_fit.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// The display name of every job type; a composed name starts from its type's
// entry here.
constexpr const char *JOB_TYPE_NAMES[] = {
    "Carve fortification", "Smooth wall", "Smooth floor", "Detail wall", "Detail floor", "Dig",
    "Carve upward staircase", "Carve downward staircase", "Carve up/down staircase", "Carve ramp", "Dig channel",
    "Fell tree", "Gather plants", "Remove construction", "Collect webs", "Bring item to depot",
    "Bring item to shop", "Eat", "Get provisions", "Drink", "Drink", "Fill waterskin", "Fill waterskin", "Sleep",
    "Collect sand", "Fish", "Hunt", "Hunt for small creature", "Kidnap", "Beat criminal", "Starting fist fight",
    "Collect taxes", "Guard tax collector", "Catch live land animal", "Catch live fish", "Return kill",
    "Store owned item", "Place item in tomb", "Store item in stockpile", "Store item in bag",
    "Store item in location", "Store weapon", "Store armor", "Store item in barrel", "Store item in bin",
    "Seek artifact", "Seek infant", "Go shopping", "Go shopping", "Clean", "Rest", "Pickup equipment",
    "Dump item",
    // 53 to 65
    "Strange mood", "Strange mood", "Strange mood", "Strange mood", "Strange mood", "Strange mood", "Strange mood",
    "Strange mood", "Strange mood", "Strange mood", "Strange mood", "Strange mood", "Strange mood",
    // 66
    "Construct building", "Make door", "Make floodgate", "Make bed", "Make chair", "Make casket", "Make table",
    "Make chest", "Make bag", "Make bin", "Make armor stand", "Make weapon rack", "Make cabinet", "Make statue",
    "Make blocks", "Make raw", "Make crafts", "Mint coins", "Cut gems", "Cut raw glass into gems",
    "Encrust with cut gems", "Encrust with cut glass", "Destroy building", "Smelt ore", "Melt a metal object",
    "Extract metal strands", "Plant seeds", "Harvest plants", "Train hunting animal", "Train war animal",
    // 96
    "Make weapon", "Forge anvil", "Make catapult parts", "Make ballista parts", "Make armor", "Make helm",
    "Make pants", "Stud with", "Butcher an animal", "Prepare a raw fish", "Mill plants", "Bait trap",
    "Milk animal", "Make cheese", "Process plants", "Polish stones", "Process plants (vial)",
    "Process plants (barrel)", "Prepare meal", "Weave", "Make gloves", "Make shoes", "Make shield", "Make cage",
    "Make chain", "Make flasks", "Make goblets", "Make toy", "Make animal trap", "Make barrel", "Make bucket",
    "Make window", "Make totem", "Make ammunition", "Decorate with", "Make backpack", "Make quiver",
    "Make ballista arrow head", "Assemble siege ammunition",
    // 135
    "Load catapult", "Load ballista", "Fire catapult", "Fire ballista", "Make mechanisms", "Make trap component",
    "Load cage trap", "Load stone trap", "Load weapon trap", "Clean trap", "Encrust with polished stones",
    "Link a building to trigger", "Pull the lever", "", "Extract from plants", "Extract from raw fish",
    "Extract from land animal", "Tame a small animal", "Tame a large animal", "Put in chains", "Unchain",
    "Unchain pet", "Release a large animal", "Release pet", "Release small creature", "Handle small creature",
    "Handle a large animal", "Cage a large animal", "Cage small animal", "Recover wounded", "Diagnose patient",
    "Immobilize break", "Dress wound", "Clean patient", "Surgery", "Suture", "Set bone", "Place in traction",
    "Drain aquarium", "Fill aquarium", "Fill pond", "Give water", "Give food", "Give water", "Give food",
    "Recover pet", "Pit/pond a large animal", "Pit/pond small animal", "Slaughter animal",
    // 184
    "Make charcoal", "Make ash", "Make lye", "Make potash from lye", "Fertilize field", "Make potash from ash",
    "Dye thread", "Dye cloth", "Sew image", "Make pipe section", "Operate pump", "Manage work orders",
    "Update stockpile records", "Trade at depot", "Make hatch cover", "Make grate", "Remove stairs/ramps",
    "Make quern", "Make millstone", "Make splint", "Make crutch", "Make traction bench", "Clean self",
    "Bring crutch", "Apply cast", "Reaction", "Make slab", "Engrave memorial slab", "Shear animal",
    "Spin thread", "Pen/pasture a large animal", "Pen/pasture small animal", "Make tool", "Collect clay",
    "Install colony in hive", "Collect hive products", "Cause trouble", "No job", "Report crime",
    "Execute criminal", "Train animal", "Carve track", "Push track vehicle", "Place track vehicle",
    "Store item in vehicle", "Geld animal", "Make figurine", "Make amulet", "Make scepter", "Make crown",
    "Make ring", "Make earring", "Make bracelet", "Make large gem", "Put item on display", "No job",
    "Interrogate subject", "No activity", "Store squad equipment", "Mix dye", "Dye leather",
    "Make bolt thrower parts", "Load bolt thrower", "Fire bolt thrower",
};

// The array takes its length from its entries, so adding a job type without a name, or a name
// without a type, stops the build. The check sees the count alone: two entries in the wrong order
// would still pass, and every later name depends on its position, as with 66 for "Construct
// building" and 96 for "Make weapon".
static_assert(std::size(JOB_TYPE_NAMES) == JOB_TYPE_COUNT);

// Item category bits that the encrusting names read.
constexpr uint32_t CATEGORY_FINISHED_GOODS = 1u << 10, CATEGORY_FURNITURE = 1u << 2, CATEGORY_AMMO = 1u << 6;

// General reference kinds that name the creature a job concerns.
constexpr int32_t REF_TRAINEE = 15, REF_MILKEE = 14, REF_CAGEE = 20, REF_SLAUGHTEREE = 26, REF_SHEAREE = 27,
                  REF_GELDEE = 59, REF_INTERROGATEE = 69;

// A short-lived view over one job's fields that answers the material questions the naming code
// keeps asking. It holds a reference and two borrowed pointers, so it must not outlive the fields
// it was built from. Both job and material may be null.
struct namerst {
  const job_fieldsst &f;
  const jobst *job;
  const materialst *material;

  // Without a decoded material every flag reads as false, so glass, metal and stone wording is
  // skipped and the plainer word is used.
  bool is(int32_t flag) const { return material && material->flags.is_set(flag); }
  bool glass() const { return is(MATERIAL_FLAG_IS_GLASS); }
  bool metal() const { return is(MATERIAL_FLAG_IS_METAL); }
  bool stone() const { return is(MATERIAL_FLAG_IS_STONE); }
  // Both ends of the range belong to it. This test looks at mat_type alone, so it can hold even
  // when no category bit is set, which is why callers often pair it with cat().
  bool plant_material() const { return f.mat_type >= 419 && f.mat_type <= 618; }
  // True when at least one of the given bits is set, so a combined mask asks "any of these", not
  // "all of these".
  bool cat(uint32_t bits) const { return (f.material_category & bits) != 0; }

  std::string word(bool adjective) const
  {
    std::string w;
    get_material_class_word(world, w, f.mat_type, f.mat_index, f.material_category, adjective, 0);
    return w;
  }
  std::string adj() const { return word(true); }
  std::string noun() const { return word(false); }
  // The trailing space belongs to the word, so callers append the next part directly.
  const char *make_or_forge() const { return metal() ? "Forge " : "Make "; }

  // The plain name of the unit of the job's first reference of the kind;
  // empty without a job, a reference or a unit.
  std::string unit_name(int32_t ref_kind) const
  {
    std::string name;
    if (!job) return name;
    if (unitst *u = job->get_ref_unit(ref_kind)) u->get_name_with_training(name, false);
    return name;
  }
  std::string unit_or(int32_t ref_kind, const char *fallback) const
  {
    // An empty name covers a null job, a missing reference and a missing unit alike, so a single
    // test picks the fallback. For milking without a job this leads to "Milk animal".
    std::string name = unit_name(ref_kind);
    return name.empty() ? fallback : name;
  }
};

// The definition of the kind at the subtype's place in its list; none for a
// subtype outside the list.
template <typename T>
const T *definition_at(const std::vector<itemdefst *> &list, int16_t subtype)
{
  // The negative test has to come before the cast to size_t, which would turn -1 into a huge
  // index. The dynamic_cast also gives null for an empty slot or a definition of another kind, so
  // callers need one null check for all these cases.
  if (subtype < 0 || (size_t)subtype >= list.size()) return nullptr;
  return dynamic_cast<const T *>(list[(size_t)subtype]);
}

// The name of a colour definition; the empty text for an index outside the
// list.
std::string colour_name(int32_t index)
{
  const auto &colours = world.raws.descriptors.colors;
  // An empty slot in the colour list is treated like an index out of range.
  if (index < 0 || (size_t)index >= colours.size() || !colours[(size_t)index]) return {};
  return colours[(size_t)index]->name;
}

bool colour_valid(int32_t index) { return index >= 0 && (size_t)index < world.raws.descriptors.colors.size(); }

// "large " or "small " for wearables made for a race (`spec_id`) much bigger
// or smaller than the keepstead's own; nothing otherwise.
std::string size_word(const job_fieldsst &f)
{
  // The word is relative to the keepstead's own race, so it is left out in other game modes, when
  // no race is set, and when the item is made for that same race.
  if (gamemode != GAMEMODE_KEEPSTEAD || f.spec_id == -1 || f.spec_id == plotinfo.race_id) return {};
  const int32_t made_for = average_adult_size(f.spec_id), own = average_adult_size(plotinfo.race_id);
  // Integer division sets the exact borders. With an own size of 60000, a race of 70000 gives
  // 70000 * 6 / 7 = 60000 and reads "large ", while 69999 gives 59999 and does not. On the other
  // side 52500 * 8 / 7 = 60000 reads "small ", while 52501 gives 60001 and gets no word.
  if (made_for * 6 / 7 >= own) return "large ";
  if (own >= made_for * 8 / 7) return "small ";
  return {};
}

// The names the item definitions give: weapons, wearables, ammunition, siege
// ammunition, trap components and tools (types 96, 100 to 102, 116 to 118,
// 129, 134, 140, 216). False when the type is none of them or its definition
// does not resolve, so that the type's base name stands.
bool definition_name(std::string &out, const namerst &n, int16_t t)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  const int16_t sub = n.f.item_subtype;
  const std::string made = n.make_or_forge();
  const std::string size = size_word(n.f);
  // Shared by the five wearables that carry a size word. Gloves and shoes pass pair as true and
  // use the plural, giving the order "Make pair of large", then the material, then the item name.
  // When the definition does not resolve, out is left untouched and the false result lets the base
  // name stand.
  auto wearable = [&](const std::vector<itemdefst *> &list, bool pair) {
    const auto *d = definition_at<itemdef_wearablest>(list, sub);
    if (!d) return false;
    out = made + (pair ? "pair of " : "") + size + n.adj() + " " + (pair ? d->name_plural : d->name);
    return true;
  };
  switch (t) {
    case 96:
      if (const auto *d = definition_at<itemdef_weaponst>(defs.weapons, sub)) {
        out = made + n.adj() + " " + d->name;
        return true;
      }
      return false;
    case 100: return wearable(defs.armor, false);
    case 101: return wearable(defs.helms, false);
    case 102: return wearable(defs.pants, false);
    case 116: return wearable(defs.gloves, true);
    case 117: return wearable(defs.shoes, true);
    case 118:
      // Shields use the same definition type as the wearables but are named without a size word,
      // so they do not go through the lambda.
      if (const auto *d = definition_at<itemdef_wearablest>(defs.shields, sub)) {
        out = made + n.adj() + " " + d->name;
        return true;
      }
      return false;
    case 129:
      if (const auto *d = definition_at<itemdef_ammost>(defs.ammo, sub)) {
        // The number of pieces is part of the name: five when the bone category is set,
        // twenty-five otherwise, followed by the plural item name.
        out = made + (n.cat(JOB_MATERIAL_BONE) ? "five " : "twenty-five ") + n.adj() + " " + d->name_plural;
        return true;
      }
      return false;
    case 134:
      if (const auto *d = definition_at<itemdef_siegeammost>(defs.siegeammo, sub)) {
        // Siege ammunition reads "Assemble" for every material, so the make-or-forge word is not
        // used here.
        out = "Assemble " + n.adj() + " " + d->name;
        return true;
      }
      return false;
    case 140:
      if (const auto *d = definition_at<itemdef_trapcompst>(defs.trapcomps, sub)) {
        // The definition's own adjective goes before the material word, and its space is added
        // only when there is one.
        out = made + (d->adj.empty() ? std::string() : d->adj + " ") + n.adj() + " " + d->name;
        return true;
      }
      return false;
    case 216: {
      // Searched from the last definition: the subtype number decides.
      std::string what = "tool";
      // Tools are matched by their id and not by their place in the list, unlike the other kinds.
      // If two share an id, the later one gives the name.
      for (auto it = defs.tools.rbegin(); it != defs.tools.rend(); ++it)
        if (*it && (*it)->id == sub) {
          if (const auto *tool = dynamic_cast<const itemdef_toolst *>(*it)) what = tool->name;
          break;
        }
      // An unmatched subtype still gets a composed name ending in "tool", so this case never falls
      // back to the table.
      out = made + n.adj() + " " + what;
      return true;
    }
    default: return false;
  }
}

// Dyeing thread, cloth or leather (190, 191, 244) and mixing dye (243), by
// the colours in the job's fields.
bool dye_name(std::string &out, const job_fieldsst &f)
{
  // A null word means the type is not one of the three dyeing jobs, and only then is the mixing
  // job considered.
  const char *what = f.job_type == 190 ? "thread" : f.job_type == 191 ? "cloth" : f.job_type == 244 ? "leather" : nullptr;
  if (what) {
    // Three forms, by how much is known. Without spec_id the text is just "Dye cloth". With it,
    // but with either art field at -1, the colour is added at the end. With all three set,
    // art_spec_id blue, spec_id green and art_spec_subid yellow give "Tint blue cloth green using
    // yellow dye".
    if (f.spec_id == -1) out = std::string("Dye ") + what;
    else if (f.art_spec_id == -1 || f.art_spec_subid == -1) out = std::string("Dye ") + what + " " + colour_name(f.spec_id);
    else
      out = "Tint " + colour_name(f.art_spec_id) + " " + what + " " + colour_name(f.spec_id) + " using " +
            colour_name(f.art_spec_subid) + " dye";
    return true;
  }
  // Mixing reads the fields differently: mat_index holds the colour of the dye being made, and the
  // two art fields hold the colours it is mixed from. Green from blue and yellow reads "Mix green
  // dye using blue and yellow". A mat_index outside the colour list leaves that word and its space
  // out.
  if (f.job_type != 243) return false;
  out = "Mix ";
  if (colour_valid(f.mat_index)) out += colour_name(f.mat_index) + " ";
  out += "dye";
  if (f.art_spec_id != -1 && f.art_spec_subid != -1)
    out += " using " + colour_name(f.art_spec_id) + " and " + colour_name(f.art_spec_subid);
  return true;
}

// Types whose name is always "Make", the material adjective and one fixed word. Each word carries
// its leading space because it is joined straight onto the adjective. A null result tells
// make_job_name to go on to its other steps. A type listed here never reaches the switch there, so
// it cannot also have a case with material-dependent wording.
const char *furniture_word(int16_t t)
{
  switch (t) {
    case 68: return " floodgate";
    case 72: return " table";
    case 74: return " bag";
    case 75: return " bin";
    case 76: return " armor stand";
    case 77: return " weapon rack";
    case 78: return " cabinet";
    case 79: return " statue";
    case 127: return " window";
    case 131: return " backpack";
    case 132: return " quiver";
    case 139: return " mechanisms";
    case 198: return " hatch cover";
    case 199: return " grate";
    case 201: return " quern";
    case 202: return " millstone";
    case 203: return " splint";
    case 204: return " crutch";
    case 210: return " slab";
    case 230: return " figurine";
    case 231: return " amulet";
    case 232: return " scepter";
    case 233: return " crown";
    case 234: return " ring";
    case 235: return " earring";
    case 236: return " bracelet";
    default: return nullptr;
  }
}

}  // namespace

// Both bounds are checked, and a number outside the table gives an empty text instead of null, so
// the result can be assigned to a string directly. Type 148 has an empty entry as well.
const char *job_type_name(int16_t job_type) {
  return job_type >= 0 && job_type < JOB_TYPE_COUNT ? JOB_TYPE_NAMES[job_type] : "";
}

void make_job_name(std::string &out, const job_fieldsst &f, const jobst *job) {
  // Cleared first because not every path writes a name: a type 114 job whose mat_type is none of
  // 2, 3 or 4 returns with the text still empty.
  out.clear();
  const namerst n{f, job, decode_material(world, f.mat_type, f.mat_index)};
  const int16_t t = f.job_type;
  // Picks the humbler noun for seats, caskets and cups. Beds make their own test, which leaves out
  // yarn.
  const bool soft = n.plant_material() || n.cat(JOB_MATERIAL_PLANT | JOB_MATERIAL_WOOD | JOB_MATERIAL_YARN);
  if (const char *w = furniture_word(t)) {
    out = "Make " + n.adj() + w;
    return;
  }
  // A false result from both means the text was not composed. A weapon job whose subtype has no
  // definition passes through the switch to its default and reads "Make weapon".
  if (definition_name(out, n, t) || dye_name(out, f)) return;
  switch (t) {
    case 211: {
      // The figure commemorated: its own name, else its unit's, else its kind.
      const history_figurest *figure = f.spec_id != -1 ? world.history.find_figure(f.spec_id) : nullptr;
      if (!figure) {
        out = "Engrave memorial slab";
        return;
      }
      // Each source is tried only when the one before is absent. A figure that has a unit id but
      // whose unit is not found in units_all therefore also ends at the creature name of its race
      // and caste.
      std::string name;
      if (figure->name.has_name) figure->name.get_native_name(name);
      else if (unitst *u = figure->unit_id != -1 ? find_unit_by_id(world.units_all, figure->unit_id) : nullptr)
        u->get_name_with_training(name, false);
      else
        get_creature_name(figure->race, name, false, figure->caste);
      out = name + " (engrave memorial)";
      return;
    }
    case 209: {
      // The first reaction whose token is the job's reaction name.
      for (const reactionst *r : world.raws.reactions.reactions)
        if (r && r->code == f.reaction_name) {
          // The name is copied into out before its first word is capitalised, so the reaction's
          // own definition keeps its spelling.
          out = r->name;
          capitalize_string_first_word(out);
          return;
        }
      out = "Reaction";
      return;
    }
    case 67: out = "Make " + n.adj() + (n.glass() ? " Portal" : " door"); return;
    case 237: out = "Make large " + n.adj() + " gem"; return;
    // Wood and plant beds are named without a material, as plain "Make bed"; others carry the
    // adjective.
    case 69:
      out = "Make";
      if (!(n.plant_material() || n.cat(JOB_MATERIAL_PLANT | JOB_MATERIAL_WOOD))) out += " " + n.adj();
      out += " bed";
      return;
    case 70: out = "Make " + n.adj() + (soft ? " chair" : " throne"); return;
    // The soft test comes first, so a yarn, wood or plant category gives "casket" even if the
    // decoded material is metal. Metal then gives "sarcophagus", and whatever remains "coffin".
    case 71: out = "Make " + n.adj() + (soft ? " casket" : n.metal() ? " sarcophagus" : " coffin"); return;
    // Glass is asked before the rest. "coffer" is left for mat_type 0 when the decoded material is
    // not metal; any other mat_type gives "chest". The goblet case further down splits "goblets"
    // from "mugs" by the same test.
    case 73:
      out = "Make " + n.adj() + (n.glass() ? " box" : (f.mat_type != 0 || n.metal()) ? " chest" : " coffer");
      return;
    case 80:
      out = std::string("Make ") + ((n.cat(JOB_MATERIAL_WOOD) || n.stone()) ? "four " : "") + n.adj() + " blocks";
      return;
    case 81: out = "Make raw " + n.noun(); return;
    case 82: out = "Make " + n.adj() + " crafts"; return;
    case 83: out = "Mint " + n.adj() + " coins"; return;
    // With mat_type -1 there is no material to name, so the general table entry is used, such as
    // "Cut gems" for 84. Otherwise only polishing has a verb of its own.
    case 84:
    case 85:
    case 111:
      out = f.mat_type == -1 ? job_type_name(t) : (t == 111 ? "Polish " : "Cut ") + n.noun();
      return;
    // The item category says what is decorated and the material says with what. The job type
    // matters only when mat_type is -1, where it picks "cut gems", "cut glass" or "polished
    // stones"; with a material set, all three types read alike.
    case 86:
    case 87:
    case 145:
      out = "Encrust ";
      if (f.item_category & CATEGORY_FINISHED_GOODS) out += "finished goods";
      if (f.item_category & CATEGORY_FURNITURE) out += "furniture";
      if (f.item_category & CATEGORY_AMMO) out += "ammo";
      out += " with ";
      if (f.mat_type == -1) out += t == 86 ? "cut gems" : t == 87 ? "cut glass" : "polished stones";
      else out += n.noun();
      return;
    case 89: out = "Smelt " + n.adj() + " ore"; return;
    // A null job means the name is built from fields alone, with no references to find a trainee
    // in, so the general animal word is used.
    case 94:
    case 95:
      out = "Train ";
      if (job) {
        const std::string trainee = n.unit_name(REF_TRAINEE);
        if (!trainee.empty()) out += trainee + (t == 94 ? " to hunt" : " for war");
      } else {
        out += t == 94 ? "hunting animal" : "war animal";
      }
      return;
    case 224: out = "Train " + (job ? n.unit_name(REF_TRAINEE) : std::string("animal")); return;
    case 153: out = "Tame " + (job ? n.unit_name(REF_TRAINEE) : std::string("a large animal")); return;
    case 97: out = "Forge " + n.adj() + " anvil"; return;
    // These three share one form, and the material is left out when the wood category is set:
    // wooden parts read "Make catapult parts".
    case 98:
    case 99:
    case 245:
      out = "Make";
      if (!n.cat(JOB_MATERIAL_WOOD)) out += " " + n.adj();
      out += t == 98 ? " catapult parts" : t == 99 ? " ballista parts" : " bolt thrower parts";
      return;
    case 103: out = "Stud with " + n.noun(); return;
    case 130: out = "Decorate with " + n.noun(); return;
    case 107:
      out = "Bait trap with ";
      if (f.item_type == 44) out += "gem";
      else if (f.item_type == 48) out += "meat";
      else if (f.item_type == 49) out += "fish";
      return;
    case 108: out = "Milk " + n.unit_or(REF_MILKEE, "animal"); return;
    case 114:
      if (f.mat_type == 2) out = "Prepare easy meal";
      else if (f.mat_type == 3) out = "Prepare fine meal";
      else if (f.mat_type == 4) out = "Prepare lavish meal";
      return;
    // The order decides: metal first, including mat_type 0 with no mat_index, then silk, then
    // yarn, and ordinary thread for the rest. The ending about dyed thread depends on
    // item_category alone and can follow any of the four.
    case 115:
      if (n.metal() || (f.mat_type == 0 && f.mat_index == -1)) out = "Weave metal cloth";
      else if (n.cat(JOB_MATERIAL_SILK)) out = "Weave thread into silk";
      else if (n.cat(JOB_MATERIAL_YARN)) out = "Weave yarn into cloth";
      else out = "Weave thread into cloth";
      if (f.item_category != 0) out += " (dyed only)";
      return;
    case 119: out = n.make_or_forge() + n.adj() + (n.glass() ? " terrarium" : " cage"); return;
    // The wood category is tested first and keeps the word "chain" even beside another bit.
    // Without it, silk, plant, cloth, leather or yarn gives "rope", so a metal job with no
    // category bits reads "Forge", the metal and "chain".
    case 120: {
      const char *what = " chain";
      if (!n.cat(JOB_MATERIAL_WOOD) &&
          (n.cat(JOB_MATERIAL_SILK) || n.plant_material() ||
           n.cat(JOB_MATERIAL_PLANT | JOB_MATERIAL_CLOTH | JOB_MATERIAL_LEATHER | JOB_MATERIAL_YARN)))
        what = " rope";
      out = n.make_or_forge() + n.adj() + what;
      return;
    }
    // Leather is asked before glass, so a job with the leather category reads "waterskins"
    // whatever material was decoded.
    case 121:
      out = std::string(n.make_or_forge()) + "three " + n.adj() +
            (n.cat(JOB_MATERIAL_LEATHER) ? " waterskins" : n.glass() ? " vials" : " flasks");
      return;
    case 122:
      out = std::string(n.make_or_forge()) + "three " + n.adj() +
            (soft ? " cups" : (f.mat_type != 0 || n.metal()) ? " goblets" : " mugs");
      return;
    case 123: out = n.make_or_forge() + n.adj() + " toy"; return;
    case 124: out = n.make_or_forge() + n.adj() + " animal trap"; return;
    case 125: out = n.make_or_forge() + n.adj() + " barrel"; return;
    case 126: out = n.make_or_forge() + n.adj() + " bucket"; return;
    case 133: out = n.make_or_forge() + n.adj() + " ballista arrow head"; return;
    case 193: out = n.make_or_forge() + n.adj() + (n.glass() ? " tube" : " pipe section"); return;
    case 192: out = "Sew " + n.adj() + " image"; return;
    // The REF_CAGEE reference names the animal in this and the other handling cases, from
    // unchaining to penning, and not only for cages. With no name found, the text matches the base
    // name in the table.
    case 154: {
      const std::string name = n.unit_name(REF_CAGEE);
      out = name.empty() ? "Put in chains" : "Chain " + name;
      return;
    }
    // The space goes in only together with a name, so the bare form is exactly "Unchain".
    case 155: {
      const std::string name = n.unit_name(REF_CAGEE);
      out = "Unchain" + (name.empty() ? std::string() : " " + name);
      return;
    }
    case 157: out = "Release " + n.unit_or(REF_CAGEE, "a large animal"); return;
    case 161: out = "Handle " + n.unit_or(REF_CAGEE, "a large animal"); return;
    case 162: out = "Cage " + n.unit_or(REF_CAGEE, "a large animal"); return;
    case 181: out = "Pit/pond " + n.unit_or(REF_CAGEE, "a large animal"); return;
    case 214: out = "Pen/pasture " + n.unit_or(REF_CAGEE, "a large animal"); return;
    case 183: out = "Slaughter " + n.unit_or(REF_SLAUGHTEREE, "animal"); return;
    case 212: out = "Shear " + n.unit_or(REF_SHEAREE, "animal"); return;
    case 229: out = "Geld " + n.unit_or(REF_GELDEE, "animal"); return;
    case 240: out = "Interrogate " + n.unit_or(REF_INTERROGATEE, "subject"); return;
    default: out = job_type_name(t);
  }
}

// Copies the job's values into the plain form that make_job_name reads, so the job itself is not
// changed by naming. The holder building is looked up through the job's references at the time of
// the call. The surgery stage is not carried over.
job_fieldsst jobst::fields() const {
  job_fieldsst f;
  f.job_type = job_type;
  f.item_type = item_type;
  f.item_subtype = item_subtype;
  f.mat_type = mat_type;
  f.mat_index = mat_index;
  f.reaction_name = reaction_name;
  f.material_category = material_category;
  f.item_category = item_category;
  f.spec_id = spec_id;
  f.building = get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  f.art_spec_kind = art_spec_kind;
  f.art_spec_id = art_spec_id;
  f.art_spec_subid = art_spec_subid;
  return f;
}

void jobst::get_name(std::string &out) const {
  // Handled here because the stage is not among the fields passed on to make_job_name. Stages 1 to
  // 3 have their own text, and any other value reads "Surgery".
  if (job_type == JOB_SURGERY) {
    out = stage == 1 ? "Stop Bleeding" : stage == 2 ? "Repair Compound Fracture" : stage == 3 ? "Remove Rotten Tissue"
                                                                                            : "Surgery";
    return;
  }
  // Passing this job along lets the creature cases look up their units by reference and use real
  // names instead of the general words.
  make_job_name(out, fields(), this);
}

// Answers from a fixed list of job types, positions in JOB_TYPE_NAMES such as 79 for "Make statue"
// and 106 for "Mill plants". The search is linear, so the order of the list does not matter, and a
// type that is not in it gives false.
bool jobst::can_set_details() const
{
  static constexpr int16_t WITH_DETAILS[] = {79,  86,  87,  100, 101, 102, 103, 106, 110, 112, 113, 116,
                                             117, 130, 145, 149, 190, 191, 192, 230, 243, 244};
  return std::find(std::begin(WITH_DETAILS), std::end(WITH_DETAILS), job_type) != std::end(WITH_DETAILS);
}
