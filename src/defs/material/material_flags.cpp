/*
 * Turns a material flag token into bits of a flag array, through a lookup table built once on the
 * first call. The table merges the names of the material flag vocabulary, less those barred in
 * NOT_OWN_TOKEN, with the hand-written rows of EXTRA_TOKENS; a token leads to a row number, and
 * the row to one or two flags. Applying a map-descriptor row first clears its whole group, so
 * among those the last token read wins.
 */
#include "defs/material/material_flags.h"

#include "core/flagarray.h"
#include "defs/material_vocab.h"
#include "defs/token_table.h"

#include <vector>

namespace {

struct flag_rowst {
  int32_t flag;
  int32_t second;  // -1 for none
};

// A flag added to this group must be listed here, or it would neither clear the others nor be
// cleared by them.
constexpr int32_t MAP_DESCRIPTOR_FLAGS[] = {
    MATERIAL_FLAG_BLOOD_MAP_DESCRIPTOR, MATERIAL_FLAG_ICHOR_MAP_DESCRIPTOR, MATERIAL_FLAG_GOO_MAP_DESCRIPTOR,
    MATERIAL_FLAG_SLIME_MAP_DESCRIPTOR, MATERIAL_FLAG_PUS_MAP_DESCRIPTOR,   MATERIAL_FLAG_SWEAT_MAP_DESCRIPTOR,
    MATERIAL_FLAG_TEARS_MAP_DESCRIPTOR, MATERIAL_FLAG_SPIT_MAP_DESCRIPTOR,
};

// Enumeration names that are no flag token of their own: set by other tokens,
// by definition code, or by nothing.
constexpr int32_t NOT_OWN_TOKEN[] = {
    MATERIAL_FLAG_ALCOHOL_PLANT,
    MATERIAL_FLAG_ALCOHOL_CREATURE,
    MATERIAL_FLAG_CHEESE_PLANT,
    MATERIAL_FLAG_CHEESE_CREATURE,
    MATERIAL_FLAG_POWDER_MISC_PLANT,
    MATERIAL_FLAG_POWDER_MISC_CREATURE,
    MATERIAL_FLAG_LIQUID_MISC_PLANT,
    MATERIAL_FLAG_LIQUID_MISC_CREATURE,
    MATERIAL_FLAG_LIQUID_MISC_OTHER,
    MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID,
    MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_PASTE,
    MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_PRESSED,
    MATERIAL_FLAG_STRUCTURAL_PLANT,
    MATERIAL_FLAG_SEED,
    MATERIAL_FLAG_THREAD_METAL,
    MATERIAL_FLAG_POWDER_DYE,
    MATERIAL_FLAG_IS_GEM,
    MATERIAL_FLAG_STOCKPILE_PLANT,
    MATERIAL_FLAG_UNUSED_11_04,
    MATERIAL_FLAG_UNUSED_11_05,
    MATERIAL_FLAG_UNUSED_11_06,
    MATERIAL_FLAG_UNUSED_11_07,
    MATERIAL_FLAG_UNUSED_11_08,
};

struct extra_tokenst {
  const char *token;
  flag_rowst row;
};

// These rows give tokens to flags that NOT_OWN_TOKEN keeps out of the automatic rows. The first
// nine also set the general flag, so ALCOHOL_PLANT sets the plant flag and MATERIAL_FLAG_ALCOHOL.
// STOCKPILE_GLOB and STOCKPILE_GLOB_SOLID are synonyms.
const extra_tokenst EXTRA_TOKENS[] = {
    {"ALCOHOL_PLANT", {MATERIAL_FLAG_ALCOHOL_PLANT, MATERIAL_FLAG_ALCOHOL}},
    {"ALCOHOL_CREATURE", {MATERIAL_FLAG_ALCOHOL_CREATURE, MATERIAL_FLAG_ALCOHOL}},
    {"CHEESE_PLANT", {MATERIAL_FLAG_CHEESE_PLANT, MATERIAL_FLAG_CHEESE}},
    {"CHEESE_CREATURE", {MATERIAL_FLAG_CHEESE_CREATURE, MATERIAL_FLAG_CHEESE}},
    {"POWDER_MISC_PLANT", {MATERIAL_FLAG_POWDER_MISC_PLANT, MATERIAL_FLAG_POWDER_MISC}},
    {"POWDER_MISC_CREATURE", {MATERIAL_FLAG_POWDER_MISC_CREATURE, MATERIAL_FLAG_POWDER_MISC}},
    {"LIQUID_MISC_PLANT", {MATERIAL_FLAG_LIQUID_MISC_PLANT, MATERIAL_FLAG_LIQUID_MISC}},
    {"LIQUID_MISC_CREATURE", {MATERIAL_FLAG_LIQUID_MISC_CREATURE, MATERIAL_FLAG_LIQUID_MISC}},
    {"LIQUID_MISC_OTHER", {MATERIAL_FLAG_LIQUID_MISC_OTHER, MATERIAL_FLAG_LIQUID_MISC}},
    {"STOCKPILE_GLOB", {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID, -1}},
    {"STOCKPILE_GLOB_SOLID", {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_SOLID, -1}},
    {"STOCKPILE_GLOB_PASTE", {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_PASTE, -1}},
    {"STOCKPILE_GLOB_PRESSED", {MATERIAL_FLAG_STOCKPILE_INDEX_GLOB_PRESSED, -1}},
    {"STRUCTURAL_PLANT_MAT", {MATERIAL_FLAG_STRUCTURAL_PLANT, -1}},
    {"SEED_MAT", {MATERIAL_FLAG_SEED, -1}},
    {"STOCKPILE_THREAD_METAL", {MATERIAL_FLAG_THREAD_METAL, -1}},
};

template <size_t N>
bool listed(const int32_t (&list)[N], int32_t flag)
{
  for (int32_t f : list)
    if (f == flag) return true;
  return false;
}

// Token to row number, and the rows.
struct flag_tablest {
  // The index stores positions in this vector, so its order must not change once the table is
  // built.
  std::vector<flag_rowst> rows;
  token_table32 index;

  flag_tablest(std::vector<flag_rowst> r, const std::vector<token_table_entryst<int32_t>> &entries)
      : rows(std::move(r)), index(entries.data(), entries.data() + entries.size())
  {
  }
};

const flag_tablest &flag_table()
{
  static const flag_tablest table = [] {
    std::vector<flag_rowst> rows;
    std::vector<token_table_entryst<int32_t>> entries;
    for (int32_t flag = 0; flag < MATERIAL_FLAG_COUNT; ++flag) {
      const std::string *name = material_flag_tokens.find_token(flag);
      // Numbers without a name get no row. A barred flag without a row in EXTRA_TOKENS, such as
      // MATERIAL_FLAG_IS_GEM, can't be set by this parser.
      if (!name || listed(NOT_OWN_TOKEN, flag)) continue;
      // The size is read before the row is added, so it is the position that row will take;
      // swapping the two lines would make each entry point one too far.
      entries.push_back({name->c_str(), int32_t(rows.size())});
      rows.push_back({flag, -1});
    }
    for (const extra_tokenst &extra : EXTRA_TOKENS) {
      entries.push_back({extra.token, int32_t(rows.size())});
      rows.push_back(extra.row);
    }
    return flag_tablest(std::move(rows), entries);
  }();
  return table;
}

}  // namespace

bool parse_material_flag_token(flagarrayst &flags, const std::string &token)
{
  const flag_tablest &table = flag_table();
  auto at = table.index.get_value(token);
  // An unknown token leaves before any bit is touched, so the caller can try it as another kind of
  // token.
  if (!at) return false;
  const flag_rowst &row = table.rows[size_t(*at)];
  if (listed(MAP_DESCRIPTOR_FLAGS, row.flag))
    for (int32_t flag : MAP_DESCRIPTOR_FLAGS) flags.clear_flag(flag);
  // Must follow the clearing above, which also covers this row's own flag.
  flags.set_flag(row.flag);
  if (row.second >= 0) flags.set_flag(row.second);
  return true;
}
