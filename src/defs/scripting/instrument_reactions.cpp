/*
 * Writes the crafting recipes for a set of parsed instrument pieces and instruments. The material
 * flags of each definition are first turned into one shared set of bits, which then select the
 * blocks of workshop, reagent, product and skill lines. Pieces are made from raw material, while
 * an instrument that has pieces is assembled from them and takes its material from the dominant
 * one. All lines go through one writer into a single list, pieces before instruments, and nothing
 * is registered here.
 */
#include "defs/scripting/instrument_reactions.h"

#include <cstdint>
#include <utility>

#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/itemdef_flags.h"
#include "defs/scripting/generation_request.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Stored sizes are a tenth of the SIZE value: 4000 is a SIZE of 40000.
constexpr int32_t LARGE_STORED_SIZE = 4000;

// The material classes a generated definition may carry, one bit each.
enum material_bits : uint32_t {
  MAT_CERAMIC = 1u << 0,
  MAT_LEATHER = 1u << 1,
  MAT_GLASS = 1u << 2,
  MAT_METAL = 1u << 3,
  MAT_WOOD = 1u << 4,
  MAT_STONE = 1u << 5,
  MAT_SILK = 1u << 6,
  MAT_THREAD_PLANT = 1u << 7,
  MAT_SHELL = 1u << 8,
  MAT_BONE = 1u << 9,
};

// Translates the tool's own flag numbers into the shared bits, so the code below tests both sorts
// of definition in the same way.
uint32_t tool_materials(const itemdef_toolst &tool)
{
  const std::pair<int32_t, uint32_t> map[] = {
      {ITEMDEF_TOOL_FLAG_CERAMIC_MAT, MAT_CERAMIC}, {ITEMDEF_TOOL_FLAG_LEATHER_MAT, MAT_LEATHER},
      {ITEMDEF_TOOL_FLAG_GLASS_MAT, MAT_GLASS},     {ITEMDEF_TOOL_FLAG_METAL_MAT, MAT_METAL},
      {ITEMDEF_TOOL_FLAG_WOOD_MAT, MAT_WOOD},       {ITEMDEF_TOOL_FLAG_STONE_MAT, MAT_STONE},
      {ITEMDEF_TOOL_FLAG_SILK_MAT, MAT_SILK},       {ITEMDEF_TOOL_FLAG_THREAD_PLANT_MAT, MAT_THREAD_PLANT},
      {ITEMDEF_TOOL_FLAG_SHELL_MAT, MAT_SHELL},     {ITEMDEF_TOOL_FLAG_BONE_MAT, MAT_BONE},
  };
  uint32_t bits = 0;
  for (const auto &[flag, bit] : map)
    if (tool.flags.is_set(flag)) bits |= bit;
  return bits;
}

// Leather, silk and plant thread have no entry here, so a one-piece instrument never gets a recipe
// for them.
uint32_t instrument_materials(const itemdef_instrumentst &instrument)
{
  const std::pair<int32_t, uint32_t> map[] = {
      {ITEMDEF_INSTRUMENT_FLAG_METAL_MAT, MAT_METAL},     {ITEMDEF_INSTRUMENT_FLAG_STONE_MAT, MAT_STONE},
      {ITEMDEF_INSTRUMENT_FLAG_WOOD_MAT, MAT_WOOD},       {ITEMDEF_INSTRUMENT_FLAG_GLASS_MAT, MAT_GLASS},
      {ITEMDEF_INSTRUMENT_FLAG_CERAMIC_MAT, MAT_CERAMIC}, {ITEMDEF_INSTRUMENT_FLAG_SHELL_MAT, MAT_SHELL},
      {ITEMDEF_INSTRUMENT_FLAG_BONE_MAT, MAT_BONE},
  };
  uint32_t bits = 0;
  for (const auto &[flag, bit] : map)
    if (instrument.flags.is_set(flag)) bits |= bit;
  return bits;
}

// Appends to a list it does not own; the list and the request must outlive it. The helpers that
// write a whole block are shared by pieces and one-piece instruments, which differ only in the
// product head they pass in.
struct reaction_writerst {
  std::vector<std::string> &text;
  const generation_request &request;

  // Must come first for each recipe, since the lines after it belong to the reaction it opens. The
  // source tags repeat those of the definitions.
  void begin(const std::string &token)
  {
    text.push_back("[REACTION:MAKE_" + token + "]");
    text.emplace_back("[GENERATED]");
    if (request.source_hfid != -1) text.push_back("[SOURCE_HFID:" + std::to_string(request.source_hfid) + "]");
    if (request.source_enid != -1) text.push_back("[SOURCE_ENID:" + std::to_string(request.source_enid) + "]");
  }
  void add(const char *line) { text.emplace_back(line); }
  void add(const std::string &line) { text.push_back(line); }
  // "[PRODUCT:100:1:<kind>:<token>" and the tail.
  void product(const std::string &head, const char *tail) { text.push_back(head + tail); }

  // The generated material sizes of 3 and 6 give 150 and 300. The reagent's name, "metal bars", is
  // repeated in the callers' product lines and must match them.
  void metal_bars(int32_t material_size)
  {
    add(material_size > 5 ? "[REAGENT:metal bars:300:BAR:NONE:INORGANIC:NONE]"
                          : "[REAGENT:metal bars:150:BAR:NONE:INORGANIC:NONE]");
    add("[METAL_ITEM_MATERIAL]");
  }
  // Writes the reagent alone. The building and the skill depend on the size, so the callers add
  // them around this call.
  void stone()
  {
    add("[REAGENT:stone:1:BOULDER:NONE:INORGANIC:NONE]");
    add("[WORTHLESS_STONE_ONLY]");
    add("[HARD_ITEM_MATERIAL]");
  }
  // The product does not take the clay's own material but the one the clay names as FIRED_MAT. The
  // line after the reagent makes sure that only material with such a result is accepted.
  void kiln(const std::string &head)
  {
    add("[BUILDING:KILN:NONE]");
    add("[REAGENT:clay:1:BOULDER:NONE:NONE:NONE]");
    add("[HAS_MATERIAL_REACTION_PRODUCT:FIRED_MAT]");
    product(head, ":GET_MATERIAL_FROM_REAGENT:clay:FIRED_MAT]");
    add("[FUEL]");
    add("[SKILL:POTTERY]");
  }
  // The bag is a second reagent that must contain the sand; it is kept after the work and does not
  // affect how much is made. The product names green glass directly, because the sand's own
  // material is not what comes out.
  void glass(const std::string &head)
  {
    add("[BUILDING:GLASS:NONE]");
    add("[REAGENT:sand:150:POWDER_MISC:NONE:NONE:NONE]");
    add("[IS_SAND_MATERIAL]");
    add("[REAGENT:sand bag:1:NONE:NONE:NONE:NONE]");
    add("[CONTAINS:sand]");
    add("[PRESERVE_REAGENT]");
    add("[DOES_NOT_DETERMINE_PRODUCT_AMOUNT]");
    product(head, ":GLASS_GREEN:NONE]");
    add("[FUEL]");
    add("[SKILL:GLASSMAKER]");
  }
  // The word in what serves both as the reagent's name and as the product's reference to it, so
  // the two cannot drift apart.
  void body_part(const std::string &head, const char *what, const char *material)
  {
    add("[BUILDING:CRAFTSMAN:NONE]");
    add(std::string("[REAGENT:") + what + ":1:NONE:NONE:NONE:NONE]");
    add("[USE_BODY_COMPONENT][UNROTTEN]");
    add(material);
    product(head, (std::string(":GET_MATERIAL_FROM_REAGENT:") + what + ":NONE]").c_str());
    add("[SKILL:BONECARVE]");
  }
};

// The stringed and keyboard families end the plural of their string pieces in "strings", even for
// a single string. Plurals shorter than seven letters are ruled out before the subtraction, which
// would otherwise wrap round.
bool is_strings(const itemdef_toolst &tool)
{
  const std::string &plural = tool.name_plural;
  return plural.size() >= 7 && plural.compare(plural.size() - 7, 7, "strings") == 0;
}

void write_piece_reaction(reaction_writerst &w, const itemdef_toolst &tool)
{
  const uint32_t mats = tool_materials(tool);
  // This is the size of the piece, not of its instrument. The body of a belled keyboard of 80000
  // is 32000, stored as 3200, so it counts as small although the instrument itself is a building.
  const bool large = tool.size >= LARGE_STORED_SIZE;
  // Left without its closing bracket; each block adds its own material source and closes it.
  const std::string head = "[PRODUCT:100:1:TOOL:" + tool.token;
  w.begin(tool.token);
  // Metal is the one material whose work is called forging.
  w.add((mats & MAT_METAL ? "[NAME:forge " : "[NAME:make ") + tool.name + "]");
  w.add("[MAX_MULTIPLIER:1]");
  if (mats & MAT_CERAMIC) w.kiln(head);
  if (mats & MAT_LEATHER) {
    w.add("[BUILDING:LEATHER:NONE]");
    w.add("[REAGENT:leather:1:SKIN_TANNED:NONE:NONE:NONE]");
    w.product(head, ":GET_MATERIAL_FROM_REAGENT:leather:NONE]");
    w.add("[SKILL:LEATHERWORK]");
  }
  if (mats & MAT_GLASS) w.glass(head);
  if (mats & MAT_METAL) {
    w.add("[BUILDING:METALSMITH:NONE]");
    w.metal_bars(tool.material_size);
    w.product(head, ":GET_MATERIAL_FROM_REAGENT:metal bars:NONE]");
    w.add("[SKILL:METALCRAFT]");
  }
  // Large wood and stone pieces go to the carpenter and the mason, small ones to the craftsman.
  // The size tests are exact opposites, so a piece gets one of the two blocks for its material.
  if ((mats & MAT_WOOD) && large) {
    w.add("[BUILDING:CARPENTER:NONE]");
    w.add("[REAGENT:wood:1:WOOD:NONE:NONE:NONE]");
    w.product(head, ":GET_MATERIAL_FROM_REAGENT:wood:NONE]");
    w.add("[SKILL:CARPENTRY]");
  }
  if ((mats & MAT_STONE) && large) {
    w.add("[BUILDING:MASON:NONE]");
    w.stone();
    w.product(head, ":GET_MATERIAL_FROM_REAGENT:stone:NONE]");
    w.add("[SKILL:CARVE_STONE]");
  }
  if ((mats & MAT_WOOD) && !large) {
    w.add("[BUILDING:CRAFTSMAN:NONE]");
    w.add("[REAGENT:wood:1:WOOD:NONE:NONE:NONE]");
    w.product(head, ":GET_MATERIAL_FROM_REAGENT:wood:NONE]");
    w.add("[SKILL:WOODCRAFT]");
  }
  if ((mats & MAT_STONE) && !large) {
    w.add("[BUILDING:CRAFTSMAN:NONE]");
    w.stone();
    w.product(head, ":GET_MATERIAL_FROM_REAGENT:stone:NONE]");
    w.add("[SKILL:STONECRAFT]");
  }
  // Silk and plant fibre differ only in the line that limits the material, so one block serves
  // both.
  for (const auto &[bit, material] : {std::pair<uint32_t, const char *>{MAT_SILK, "[ANY_SILK_MATERIAL]"},
                                      std::pair<uint32_t, const char *>{MAT_THREAD_PLANT, "[ANY_PLANT_MATERIAL]"}}) {
    if (!(mats & bit)) continue;
    w.add("[BUILDING:CRAFTSMAN:NONE]");
    // Strings are made straight from thread, while other soft pieces such as a bellows need woven
    // cloth. The thread must not be a web.
    if (is_strings(tool)) {
      w.add("[REAGENT:thread:15000:THREAD:NONE:NONE:NONE]");
      w.add("[NOT_WEB]");
      w.add(material);
      w.product(head, ":GET_MATERIAL_FROM_REAGENT:thread:NONE]");
    } else {
      w.add("[REAGENT:cloth:10000:CLOTH:NONE:NONE:NONE]");
      w.add(material);
      w.product(head, ":GET_MATERIAL_FROM_REAGENT:cloth:NONE]");
    }
    w.add("[SKILL:WEAVING]");
  }
  if (mats & MAT_SHELL) w.body_part(head, "shell", "[ANY_SHELL_MATERIAL]");
  if (mats & MAT_BONE) w.body_part(head, "bone", "[ANY_BONE_MATERIAL]");
  w.add("[DESCRIPTION:USE_TOOL:" + tool.token + "]");
  w.add("[CATEGORY:INSTRUMENT_PIECE]");
}

// The skill lines of the dominant piece's material, in the piece table's order.
void write_assembly_skills(reaction_writerst &w, const itemdef_toolst &tool)
{
  const uint32_t mats = tool_materials(tool);
  // The size that counts is that of the dominant piece, so assembling uses the same skill as
  // making that piece did.
  const bool large = tool.size >= LARGE_STORED_SIZE;
  if (mats & MAT_CERAMIC) w.add("[SKILL:POTTERY]");
  if (mats & MAT_LEATHER) w.add("[SKILL:LEATHERWORK]");
  if (mats & MAT_GLASS) w.add("[SKILL:GLASSMAKER]");
  if (mats & MAT_METAL) w.add("[SKILL:METALCRAFT]");
  if ((mats & MAT_WOOD) && large) w.add("[SKILL:CARPENTRY]");
  if ((mats & MAT_STONE) && large) w.add("[SKILL:CARVE_STONE]");
  if ((mats & MAT_WOOD) && !large) w.add("[SKILL:WOODCRAFT]");
  if ((mats & MAT_STONE) && !large) w.add("[SKILL:STONECRAFT]");
  if (mats & MAT_SILK) w.add("[SKILL:WEAVING]");
  if (mats & MAT_THREAD_PLANT) w.add("[SKILL:WEAVING]");
  if (mats & MAT_SHELL) w.add("[SKILL:BONECARVE]");
  if (mats & MAT_BONE) w.add("[SKILL:BONECARVE]");
}

// Returns null when no tool has the token, and also when the first match is of another type; it
// does not search on after a match.
const itemdef_toolst *first_tool_with_token(const std::string &token)
{
  for (const itemdefst *def : world.raws.itemdefs.tools)
    if (def && def->token == token) return dynamic_cast<const itemdef_toolst *>(def);
  return nullptr;
}

// Chooses between two recipes. An instrument with pieces is put together from them, and its own
// material flags play no part; one without pieces is made from raw material in the same way as a
// piece.
void write_instrument_reaction(reaction_writerst &w, const itemdef_instrumentst &instrument)
{
  const uint32_t mats = instrument_materials(instrument);
  const bool pieces = !instrument.piece_def.empty();
  w.begin(instrument.token);
  if (pieces) w.add("[NAME:assemble " + instrument.name + "]");
  else w.add((mats & MAT_METAL ? "[NAME:forge " : "[NAME:make ") + instrument.name + "]");
  w.add("[MAX_MULTIPLIER:1]");
  const std::string head = "[PRODUCT:100:1:INSTRUMENT:" + instrument.token;
  if (pieces) {
    std::string dominant_name;
    const itemdef_toolst *dominant_tool = nullptr;
    // The piece's name is needed because reagents are named by it, and the tool because its
    // materials decide the skill. If no piece matches, the name stays empty and the pointer null.
    for (const auto &piece : instrument.piece_def)
      if (piece->token == instrument.dominant_material_piece_token) {
        dominant_name = piece->name;
        dominant_tool = first_tool_with_token(piece->tool_token);
        break;
      }
    w.add("[BUILDING:CRAFTSMAN:NONE]");
    // Each piece is one reagent. Its name is the handle that the product and improvement lines
    // below refer to, so names must differ within an instrument.
    for (const auto &piece : instrument.piece_def)
      w.add("[REAGENT:" + piece->name + ":1:TOOL:" + piece->tool_token + ":NONE:NONE]");
    w.add(head + ":GET_MATERIAL_FROM_REAGENT:" + dominant_name + ":NONE]");
    // Gives the product a label, which the improvement lines use to say what they are added to; it
    // therefore follows the product line.
    w.add("[PRODUCT_TOKEN:instrument]");
    // Records each piece on the finished instrument in the material of the piece actually used, so
    // the parts keep their own materials while the whole takes the dominant one.
    for (const auto &piece : instrument.piece_def)
      w.add("[IMPROVEMENT:100:instrument:INSTRUMENT_PIECE:" + piece->token + ":GET_MATERIAL_FROM_REAGENT:" + piece->name +
            ":NONE]");
    // Without a known dominant tool the recipe simply has no skill line.
    if (dominant_tool) write_assembly_skills(w, *dominant_tool);
  } else {
    // Here the instrument's own size decides, as there is no piece to judge by.
    const bool large = instrument.size >= LARGE_STORED_SIZE;
    if (mats & MAT_METAL) {
      w.add("[BUILDING:METALSMITH:NONE]");
      w.metal_bars(instrument.material_size);
      w.product(head, ":GET_MATERIAL_FROM_REAGENT:metal bars:NONE]");
      w.add("[SKILL:METALCRAFT]");
    }
    // A large one-piece stone instrument is the mason's work, where a large
    // stone piece is carved.
    if (mats & MAT_STONE) {
      w.add(large ? "[BUILDING:MASON:NONE]" : "[BUILDING:CRAFTSMAN:NONE]");
      w.stone();
      w.product(head, ":GET_MATERIAL_FROM_REAGENT:stone:NONE]");
      w.add(large ? "[SKILL:MASONRY]" : "[SKILL:STONECRAFT]");
    }
    if (mats & MAT_WOOD) {
      w.add(large ? "[BUILDING:CARPENTER:NONE]" : "[BUILDING:CRAFTSMAN:NONE]");
      w.add("[REAGENT:wood:1:WOOD:NONE:NONE:NONE]");
      w.product(head, ":GET_MATERIAL_FROM_REAGENT:wood:NONE]");
      w.add(large ? "[SKILL:CARPENTRY]" : "[SKILL:WOODCRAFT]");
    }
    if (mats & MAT_GLASS) w.glass(head);
    if (mats & MAT_CERAMIC) w.kiln(head);
    if (mats & MAT_SHELL) w.body_part(head, "shell", "[ANY_SHELL_MATERIAL]");
    if (mats & MAT_BONE) w.body_part(head, "bone", "[ANY_BONE_MATERIAL]");
  }
  w.add("[DESCRIPTION:USE_INSTRUMENT:" + instrument.token + "]");
  w.add("[CATEGORY:INSTRUMENT]");
}

}  // namespace

// Takes only the definitions it is given, so the caller decides what gets a recipe. With two empty
// lists the result is just the two opening lines.
std::vector<std::string> write_instrument_reactions(const generation_request &request,
                                                    const std::vector<const itemdef_toolst *> &tools,
                                                    const std::vector<const itemdef_instrumentst *> &instruments)
{
  std::vector<std::string> text{"reaction_layer", "[OBJECT:REACTION]"};
  reaction_writerst writer{text, request};
  bool first = true;
  for (const itemdef_toolst *tool : tools) {
    write_piece_reaction(writer, *tool);
    // The category is described once, directly after the first recipe, whose last line has just
    // named it. Later recipes only name it.
    if (!first) continue;
    first = false;
    // The name line has no closing bracket: the reader takes the last
    // argument to the end of the line.
    text.emplace_back("[CATEGORY_NAME:Make instrument piece");
    text.emplace_back("[CATEGORY_DESCRIPTION:Make instrument pieces which can be used to assemble complete musical instruments.]");
  }
  // Set again because instruments have a category of their own, which needs its own name and
  // description.
  first = true;
  for (const itemdef_instrumentst *instrument : instruments) {
    write_instrument_reaction(writer, *instrument);
    if (!first) continue;
    first = false;
    text.emplace_back("[CATEGORY_NAME:Make instrument");
    text.emplace_back("[CATEGORY_DESCRIPTION:Assemble complete musical instruments and construct single-piece instruments.]");
  }
  return text;
}
