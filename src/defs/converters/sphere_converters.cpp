/*
 * Turns sphere numbers into tokens, readable names, language symbols and related spheres, and
 * tokens back into numbers. The answers come from fixed tables indexed by sphere number, two of
 * them built on first use and then shared by later calls. Lookups check the number before
 * indexing, so a number out of range gets a fallback rather than a table read. The relation
 * getters replace the caller's list, while the symbol getters append to it. Symbol ids are the
 * only results that depend on game state, since tokens are matched against the symbols in
 * world.language.
 */
#include "defs/converters/sphere_converters.h"

#include <array>

#include "defs/converters/token_converter.h"
#include "defs/spheres.h"
#include "history/language.h"
#include "world/world.h"

namespace {

// The converter's own list, so that writing a token needs no table lookup.
constexpr std::array<const char *, SPHERE_COUNT> SPHERE_TOKEN_LIST = {
#define SPHERE(token) #token,
#define SPHERE_ALSO(token, sphere)
#include "defs/spheres.def"
#undef SPHERE_ALSO
#undef SPHERE
};

// Guards the table lookups below. The lower bound matters as much as the upper one: a sphere of -1
// cast to size_t would become a huge index, and operator[] does not check it.
bool is_sphere(int16_t sphere) { return sphere >= 0 && sphere < SPHERE_COUNT; }

// One table row holding what is fixed about a sphere. The rows are filled by position, so the
// order of these fields must match the order of the braces in sphere_facts(); the last three share
// a type, and swapping two of them would still compile.
struct sphere_factsst {
  std::vector<const char *> select;  // language symbol tokens
  // Broader spheres, one step up only: FISH lists ANIMALS but not NATURE, which is the parent of
  // ANIMALS. A sphere may have several, as RAIN has WATER and WEATHER, or none.
  std::vector<int16_t> parents;
  // Opposed spheres; an empty list means the sphere has none. An enemy added to one row needs the
  // matching entry in the other sphere's row, because the getter reads a single row and does not
  // search the rest.
  std::vector<int16_t> enemies;
  // Kindred spheres, kept apart from parents: FISH has ANIMALS as a parent but OCEANS and FISHING
  // as friends. As with enemies, an entry has to be written into both rows.
  std::vector<int16_t> friends;
};

// Shortens the table entries, so S(FOOD) becomes SPHERE_FOOD. It is undefined again after the two
// tables, which keeps so short a macro name from touching later code.
#define S(token) SPHERE_##token

// One row per sphere in number order. Enemies and friends are symmetric.
const std::vector<sphere_factsst> &sphere_facts()
{
  // Built once, on the first call, and handed out by reference afterwards. A row is found by its
  // position alone and the names in comments are not checked, so a new sphere needs its row at
  // exactly its own number; a row missing or out of place would give the spheres after it their
  // neighbour's facts.
  static const std::vector<sphere_factsst> facts = {
      /* AGRICULTURE */ {{"NATURE", "FOOD"}, {}, {}, {S(FOOD), S(FERTILITY), S(RAIN)}},
      /* ANIMALS */ {{"NATURE", "PRIMITIVE"}, {S(NATURE)}, {}, {S(PLANTS)}},
      /* ART */ {{"FLOWERY", "THOUGHT"}, {}, {}, {S(INSPIRATION), S(BEAUTY)}},
      /* BALANCE */ {{"BALANCE"}, {}, {}, {}},
      /* BEAUTY */ {{"FLOWERY"}, {}, {S(BLIGHT), S(DEFORMITY), S(DISEASE), S(MUCK)}, {S(ART)}},
      /* BIRTH */
      {{"NEW"}, {}, {}, {S(CHILDREN), S(CREATION), S(FAMILY), S(MARRIAGE), S(PREGNANCY), S(REBIRTH), S(YOUTH)}},
      /* BLIGHT */ {{"UGLY", "DEATH"}, {}, {S(BEAUTY), S(FOOD), S(FERTILITY), S(HEALING)}, {S(DISEASE), S(DEATH)}},
      /* BOUNDARIES */ {{"BOUNDARY"}, {}, {}, {}},
      /* CAVERNS */ {{"NAME_CAVE"}, {}, {}, {S(MOUNTAINS), S(EARTH)}},
      /* CHAOS */ {{"VIOLENT", "WILD"}, {}, {S(DISCIPLINE), S(ORDER), S(LAWS)}, {S(WAR)}},
      /* CHARITY */ {{"GOOD"}, {}, {S(JEALOUSY)}, {S(GENEROSITY), S(SACRIFICE)}},
      /* CHILDREN */ {{"NEW"}, {}, {}, {S(BIRTH), S(FAMILY), S(YOUTH), S(PREGNANCY)}},
      /* COASTS */ {{"AQUATIC"}, {S(BOUNDARIES)}, {}, {S(LAKES), S(OCEANS)}},
      /* CONSOLATION */ {{"PEACE", "GOOD"}, {}, {S(MISERY)}, {}},
      /* COURAGE */ {{"ASSERTIVE"}, {}, {}, {}},
      /* CRAFTS */ {{"ARTIFICE"}, {}, {}, {S(CREATION), S(LABOR), S(METALS)}},
      /* CREATION */ {{"NEW"}, {}, {}, {S(CRAFTS), S(BIRTH), S(PREGNANCY), S(REBIRTH)}},
      /* DANCE */ {{"FLOWERY", "DANCE"}, {S(ART)}, {}, {S(FESTIVALS), S(MUSIC), S(REVELRY)}},
      /* DARKNESS */ {{"MYSTERY", "DARKNESS"}, {}, {S(DAWN), S(DAY), S(LIGHT), S(TWILIGHT), S(SUN)}, {S(NIGHT)}},
      /* DAWN */ {{"NEW", "COLOR", "LIGHT"}, {}, {S(NIGHT), S(DAY), S(DARKNESS)}, {S(SUN), S(TWILIGHT)}},
      /* DAY */
      {{"LIGHT"},
       {},
       {S(DARKNESS), S(NIGHT), S(DAWN), S(DUSK), S(DREAMS), S(NIGHTMARES), S(TWILIGHT)},
       {S(LIGHT), S(SUN)}},
      /* DEATH */
      {{"DEATH"},
       {},
       {S(HEALING), S(LONGEVITY), S(YOUTH)},
       {S(BLIGHT), S(DISEASE), S(MURDER), S(REBIRTH), S(SUICIDE), S(WAR)}},
      /* DEFORMITY */ {{"UGLY"}, {}, {S(BEAUTY)}, {S(DISEASE)}},
      /* DEPRAVITY */ {{"EVIL", "UGLY", "WILD"}, {}, {S(LAWS)}, {S(LUST)}},
      /* DISCIPLINE */ {{"LEADER", "ORDER"}, {}, {S(CHAOS)}, {S(LAWS), S(ORDER)}},
      /* DISEASE */ {{"DEATH", "UGLY"}, {}, {S(BEAUTY), S(HEALING)}, {S(BLIGHT), S(DEATH), S(DEFORMITY)}},
      /* DREAMS */ {{"MYSTERY"}, {}, {S(DAY)}, {S(NIGHT), S(NIGHTMARES)}},
      /* DUSK */ {{"MYSTERY", "DARKNESS"}, {}, {S(NIGHT), S(DAY)}, {S(TWILIGHT)}},
      /* DUTY */ {{"LEADER"}, {}, {}, {S(ORDER)}},
      /* EARTH */ {{"EARTH"}, {}, {}, {S(CAVERNS), S(MOUNTAINS), S(VOLCANOS)}},
      /* FAMILY */ {{"FAMILY", "DOMESTIC"}, {}, {}, {S(BIRTH), S(CHILDREN), S(MARRIAGE), S(PREGNANCY)}},
      /* FAME */ {{"LEADER", "ASSERTIVE"}, {}, {S(SILENCE)}, {S(RUMORS)}},
      /* FATE */ {{"MYSTERY", "MYTHIC"}, {}, {S(LUCK)}, {}},
      /* FERTILITY */ {{"NEW"}, {}, {S(BLIGHT)}, {S(AGRICULTURE), S(FOOD), S(RAIN)}},
      /* FESTIVALS */ {{"FESTIVAL", "DOMESTIC"}, {}, {S(MISERY)}, {S(DANCE), S(MUSIC), S(REVELRY), S(SONG)}},
      /* FIRE */ {{"FIRE"}, {}, {S(WATER), S(OCEANS), S(LAKES), S(RIVERS)}, {S(METALS), S(SUN), S(VOLCANOS)}},
      /* FISH */ {{"NATURE", "AQUATIC"}, {S(ANIMALS)}, {}, {S(OCEANS), S(LAKES), S(RIVERS), S(WATER), S(FISHING)}},
      /* FISHING */ {{"NATURE", "AQUATIC"}, {}, {}, {S(FISH), S(HUNTING)}},
      /* FOOD */ {{"FOOD"}, {}, {S(BLIGHT)}, {S(AGRICULTURE), S(FERTILITY)}},
      /* FORGIVENESS */ {{"GOOD"}, {}, {S(REVENGE)}, {S(MERCY)}},
      /* KEEPSTEADS */ {{"PROTECT"}, {}, {}, {S(WAR)}},
      /* FREEDOM */ {{"FREEDOM"}, {}, {S(ORDER)}, {}},
      /* GAMBLING */ {{"GAMES", "LUCK", "WEALTH"}, {}, {}, {S(GAMES), S(LUCK)}},
      /* GAMES */ {{"GAMES"}, {}, {}, {S(GAMBLING), S(LUCK)}},
      /* GENEROSITY */ {{"GOOD"}, {}, {}, {S(CHARITY), S(SACRIFICE)}},
      /* HAPPINESS */ {{"GOOD"}, {}, {S(MISERY)}, {S(REVELRY)}},
      /* HEALING */ {{"PEACE", "GOOD"}, {}, {S(DISEASE), S(BLIGHT), S(DEATH)}, {}},
      /* HOSPITALITY */ {{"PEACE", "DOMESTIC", "GOOD"}, {}, {}, {}},
      /* HUNTING */ {{"NATURE", "PRIMITIVE", "WILD"}, {}, {}, {S(FISHING)}},
      /* INSPIRATION */ {{"THOUGHT"}, {}, {}, {S(ART), S(PAINTING), S(POETRY)}},
      /* JEALOUSY */ {{"EVIL", "SUBORDINATE"}, {}, {S(CHARITY)}, {}},
      /* JEWELS */ {{"COLOR", "EARTH"}, {}, {}, {S(MINERALS), S(WEALTH)}},
      /* JUSTICE */ {{"PROTECT", "GOOD"}, {}, {}, {S(LAWS)}},
      /* LABOR */ {{"DOMESTIC", "ARTIFICE"}, {}, {}, {S(CRAFTS)}},
      /* LAKES */ {{"AQUATIC", "NAME_LAKE"}, {S(WATER)}, {S(FIRE)}, {S(COASTS), S(FISH), S(OCEANS), S(RIVERS)}},
      /* LAWS */
      {{"PROTECT", "RESTRAIN", "ORDER"},
       {},
       {S(CHAOS), S(DEPRAVITY), S(MURDER), S(THEFT)},
       {S(DISCIPLINE), S(JUSTICE), S(OATHS), S(ORDER)}},
      /* LIES */ {{"EVIL", "MYSTERY"}, {}, {S(TRUTH)}, {S(TREACHERY), S(TRICKERY)}},
      /* LIGHT */ {{"COLOR", "LIGHT"}, {}, {S(DARKNESS), S(TWILIGHT)}, {S(DAY), S(RAINBOWS), S(SUN)}},
      /* LIGHTNING */ {{"ASSERTIVE", "WILD", "LIGHT"}, {S(WEATHER)}, {}, {S(RAIN), S(STORMS), S(THUNDER)}},
      /* LONGEVITY */ {{"OLD"}, {}, {S(DEATH)}, {S(YOUTH)}},
      /* LOVE */ {{"FLOWERY", "ROMANTIC"}, {}, {}, {}},
      /* LOYALTY */ {{"PROTECT", "GOOD"}, {}, {S(TREACHERY)}, {S(OATHS)}},
      /* LUCK */ {{"LUCK"}, {}, {S(FATE)}, {S(GAMBLING), S(GAMES)}},
      /* LUST */ {{"PRIMITIVE", "ROMANTIC"}, {}, {}, {S(DEPRAVITY)}},
      /* MARRIAGE */ {{"FLOWERY", "ROMANTIC"}, {}, {}, {S(BIRTH), S(FAMILY), S(OATHS), S(PREGNANCY)}},
      /* MERCY */ {{"GOOD", "PROTECT"}, {}, {S(REVENGE)}, {S(FORGIVENESS)}},
      /* METALS */ {{"EARTH"}, {S(EARTH)}, {}, {S(CRAFTS), S(FIRE), S(MINERALS)}},
      /* MINERALS */ {{"EARTH"}, {S(EARTH)}, {}, {S(JEWELS), S(METALS)}},
      /* MISERY */ {{"NEGATIVE"}, {}, {S(CONSOLATION), S(FESTIVALS), S(REVELRY), S(HAPPINESS)}, {S(TORTURE)}},
      /* MIST */ {{"MYSTERY"}, {}, {}, {}},
      /* MOON */ {{"MYSTERY", "DARKNESS", "LIGHT"}, {}, {}, {S(NIGHT), S(SKY)}},
      /* MOUNTAINS */ {{"NAME_MOUNTAINS", "EARTH"}, {}, {}, {S(CAVERNS), S(EARTH), S(VOLCANOS)}},
      /* MUCK */ {{"PRIMITIVE", "UGLY"}, {}, {S(BEAUTY)}, {}},
      /* MURDER */ {{"EVIL", "DEATH"}, {}, {S(LAWS)}, {S(DEATH)}},
      /* MUSIC */ {{"FLOWERY", "MUSIC"}, {S(ART)}, {S(SILENCE)}, {S(DANCE), S(FESTIVALS), S(REVELRY), S(SONG)}},
      /* NATURE */ {{"NATURE"}, {}, {}, {S(RAIN), S(SUN), S(WATER), S(WEATHER)}},
      /* NIGHT */
      {{"DARKNESS"},
       {},
       {S(DAY), S(DAWN), S(DUSK), S(TWILIGHT)},
       {S(DARKNESS), S(DREAMS), S(MOON), S(NIGHTMARES), S(STARS)}},
      /* NIGHTMARES */
      {{"EVIL", "VIOLENT", "UGLY", "DEATH", "MYSTERY", "DARKNESS"}, {}, {S(DAY)}, {S(DREAMS), S(NIGHT)}},
      /* OATHS */ {{"ORDER", "PROTECT"}, {}, {S(TREACHERY)}, {S(LAWS), S(LOYALTY), S(MARRIAGE)}},
      /* OCEANS */
      {{"AQUATIC", "NAME_OCEAN"}, {S(WATER)}, {S(FIRE)}, {S(COASTS), S(FISH), S(LAKES), S(RIVERS), S(SALT)}},
      /* ORDER */ {{"ORDER"}, {}, {S(CHAOS), S(FREEDOM)}, {S(DISCIPLINE), S(DUTY), S(LAWS)}},
      /* PAINTING */ {{"FLOWERY", "COLOR"}, {S(ART)}, {}, {S(INSPIRATION)}},
      /* PEACE */ {{"PEACE"}, {}, {}, {}},
      /* PERSUASION */ {{"ASSERTIVE"}, {}, {}, {S(POETRY), S(SPEECH)}},
      /* PLANTS */ {{"NATURE"}, {S(NATURE)}, {}, {S(ANIMALS), S(RAIN)}},
      /* POETRY */ {{"FLOWERY", "THOUGHT"}, {S(ART)}, {}, {S(INSPIRATION), S(PERSUASION), S(SONG), S(WRITING)}},
      /* PREGNANCY */ {{"NEW", "ROMANTIC"}, {}, {}, {S(BIRTH), S(CHILDREN), S(CREATION), S(FAMILY), S(MARRIAGE)}},
      /* RAIN */
      {{"SKY", "AQUATIC"},
       {S(WATER), S(WEATHER)},
       {},
       {S(AGRICULTURE), S(FERTILITY), S(LIGHTNING), S(NATURE), S(PLANTS), S(RAINBOWS), S(STORMS), S(THUNDER),
        S(TREES)}},
      /* RAINBOWS */ {{"COLOR", "SKY"}, {S(WEATHER)}, {}, {S(LIGHT), S(RAIN), S(SKY)}},
      /* REBIRTH */ {{"NEW"}, {}, {}, {S(BIRTH), S(CREATION), S(DEATH)}},
      /* REVELRY */
      {{"GOOD", "WILD", "FESTIVAL"}, {}, {S(MISERY)}, {S(DANCE), S(FESTIVALS), S(HAPPINESS), S(MUSIC), S(SONG)}},
      /* REVENGE */ {{"VIOLENT"}, {}, {S(FORGIVENESS), S(MERCY)}, {}},
      /* RIVERS */ {{"AQUATIC"}, {S(WATER)}, {S(FIRE)}, {S(FISH), S(LAKES), S(OCEANS)}},
      /* RULERSHIP */ {{"LEADER"}, {}, {}, {}},
      /* RUMORS */ {{"MYSTERY"}, {}, {}, {S(FAME)}},
      /* SACRIFICE */ {{"PROTECT"}, {}, {S(WEALTH)}, {S(CHARITY), S(GENEROSITY)}},
      /* SALT */ {{"NAME_OCEAN"}, {S(EARTH)}, {}, {S(OCEANS)}},
      /* SCHOLARSHIP */ {{"THOUGHT"}, {}, {}, {S(WISDOM), S(WRITING)}},
      /* SEASONS */ {{"NATURE"}, {}, {}, {}},
      /* SILENCE */ {{"PEACE", "SILENCE"}, {}, {S(FAME), S(MUSIC)}, {}},
      /* SKY */ {{"SKY"}, {}, {}, {S(MOON), S(RAINBOWS), S(SUN), S(STARS), S(WEATHER), S(WIND)}},
      /* SONG */ {{"FLOWERY", "MUSIC"}, {S(ART)}, {}, {S(FESTIVALS), S(MUSIC), S(POETRY), S(REVELRY)}},
      /* SPEECH */ {{"FLOWERY", "THOUGHT"}, {}, {}, {S(PERSUASION)}},
      /* STARS */ {{"MYSTERY", "SKY"}, {}, {}, {S(NIGHT), S(SKY)}},
      /* STORMS */ {{"ASSERTIVE", "WILD", "SKY"}, {S(WEATHER)}, {}, {S(LIGHTNING), S(RAIN), S(THUNDER)}},
      /* STRENGTH */ {{"ASSERTIVE"}, {}, {}, {}},
      /* SUICIDE */ {{"DEATH"}, {}, {}, {S(DEATH)}},
      /* SUN */
      {{"ASSERTIVE", "LIGHT", "SKY"}, {}, {S(DARKNESS)}, {S(DAWN), S(DAY), S(FIRE), S(LIGHT), S(NATURE), S(SKY)}},
      /* THEFT */ {{"EVIL", "MYSTERY"}, {}, {S(LAWS), S(TRADE)}, {}},
      /* THRALLDOM */ {{"SUBORDINATE", "LEADER"}, {}, {}, {}},
      /* THUNDER */ {{"ASSERTIVE", "WILD", "SKY"}, {S(WEATHER)}, {}, {S(LIGHTNING), S(RAIN), S(STORMS)}},
      /* TORTURE */ {{"EVIL"}, {}, {}, {S(MISERY)}},
      /* TRADE */ {{"TRADE", "TRAVEL"}, {}, {S(THEFT)}, {S(WEALTH)}},
      /* TRAVELERS */ {{"TRADE", "TRAVEL"}, {}, {}, {}},
      /* TREACHERY */ {{"EVIL", "MYSTERY"}, {}, {S(LOYALTY), S(OATHS)}, {S(LIES), S(TRICKERY)}},
      /* TREES */ {{"NATURE", "NAME_FOREST"}, {S(PLANTS)}, {}, {S(RAIN)}},
      /* TRICKERY */ {{"MYSTERY"}, {}, {S(TRUTH)}, {S(LIES), S(TREACHERY)}},
      /* TRUTH */ {{"TRUTH", "GOOD"}, {}, {S(LIES), S(TRICKERY)}, {}},
      /* TWILIGHT */ {{"MYSTERY", "DARKNESS"}, {}, {S(LIGHT), S(DARKNESS), S(DAY), S(NIGHT)}, {S(DAWN), S(DUSK)}},
      /* VALOR */ {{"VIOLENT", "ASSERTIVE"}, {S(COURAGE)}, {}, {S(WAR)}},
      /* VICTORY */ {{"LEADER", "ASSERTIVE"}, {}, {}, {S(WAR)}},
      /* VOLCANOS */ {{"FIRE", "NAME_VOLCANO"}, {}, {}, {S(EARTH), S(FIRE), S(MOUNTAINS)}},
      /* WAR */ {{"VIOLENT", "LEADER", "ASSERTIVE"}, {}, {}, {S(CHAOS), S(DEATH), S(KEEPSTEADS), S(VALOR), S(VICTORY)}},
      /* WATER */ {{"AQUATIC"}, {}, {S(FIRE)}, {S(FISH), S(NATURE)}},
      /* WEALTH */ {{"WEALTH"}, {}, {S(SACRIFICE)}, {S(JEWELS), S(TRADE)}},
      /* WEATHER */ {{"SKY"}, {}, {}, {S(NATURE), S(SKY)}},
      /* WIND */ {{"SKY", "ASSERTIVE", "WILD"}, {S(WEATHER)}, {}, {S(SKY)}},
      /* WISDOM */ {{"THOUGHT"}, {}, {}, {S(SCHOLARSHIP)}},
      /* WRITING */ {{"THOUGHT"}, {}, {}, {S(POETRY), S(SCHOLARSHIP)}},
      /* YOUTH */ {{"NEW", "ASSERTIVE"}, {}, {S(DEATH)}, {S(BIRTH), S(CHILDREN), S(LONGEVITY)}},
  };
  return facts;
}

// Children are the parents read backwards, in an order of their own.
const std::vector<std::vector<int16_t>> &sphere_children()
{
  // The lambda runs once, when the static is first initialised, which lets the table be filled by
  // assignment and still be const afterwards. Nothing derives it from sphere_facts(), so a change
  // to a sphere's parents has to be made here by hand as well.
  static const std::vector<std::vector<int16_t>> children = [] {
    // Starts with an empty list for every sphere, so those not assigned below can still be indexed
    // and simply have no children.
    std::vector<std::vector<int16_t>> c(SPHERE_COUNT);
    c[S(ANIMALS)] = {S(FISH)};
    c[S(ART)] = {S(DANCE), S(MUSIC), S(PAINTING), S(POETRY), S(SONG)};
    c[S(BOUNDARIES)] = {S(COASTS)};
    c[S(COURAGE)] = {S(VALOR)};
    c[S(EARTH)] = {S(METALS), S(MINERALS), S(SALT)};
    c[S(NATURE)] = {S(ANIMALS), S(PLANTS)};
    c[S(PLANTS)] = {S(TREES)};
    // RAIN appears here and under WEATHER because it has both as parents. It also shows the
    // separate order: RAIN comes after RIVERS here, though its number is lower.
    c[S(WATER)] = {S(LAKES), S(OCEANS), S(RIVERS), S(RAIN)};
    c[S(WEATHER)] = {S(LIGHTNING), S(RAIN), S(RAINBOWS), S(STORMS), S(THUNDER), S(WIND)};
    return c;
  }();
  return children;
}

#undef S

// Symbols every sphere's names avoid; FOOD keeps DOMESTIC, and MUSIC and
// SILENCE each avoid the other first.
constexpr const char *COMMON_CULL[] = {"DOMESTIC", "SUBORDINATE", "NEGATIVE", "UGLY",
                                       "NEGATOR",  "EVIL",        "DEATH",    "VIOLENT"};

// Copies a table row into the caller's list, replacing what was there. The caller owns the copy
// and may change it without touching the shared table.
void fill(std::vector<int16_t> &out, const std::vector<int16_t> &from) { out.assign(from.begin(), from.end()); }

// Looks up each token in the world's language and appends the ids found, last token first. For
// AGRICULTURE, with NATURE and FOOD, the id of FOOD is added before that of NATURE.
void append_symbol_ids(const std::vector<std::string> &tokens, std::vector<int32_t> &out)
{
  // Walking backwards fixes the order of the ids, so code that depends on their sequence would
  // notice a change to a forward loop.
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    int32_t id = world.language.find_symbol(*it);
    // A token with a negative id is skipped without a report, so the id list can be shorter than
    // the token list and the two cannot be matched by position.
    if (id >= 0) out.push_back(id);
  }
}

}  // namespace

// Leaves the search and the outcome for an unknown token to convert_token, passing on the caller's
// choice about reporting. The result is an int32_t while the other functions here take an int16_t,
// so it is narrowed when handed to them.
int32_t sphere_from_token(std::string_view token, bool report)
{
  return convert_token(sphere_tokens, token, "Sphere", report);
}

// Gives the upper-case token. SPHERE_ALSO entries expand to nothing in the list, so a sphere has
// one spelling here. The returned reference is `out` itself, which allows the call to sit inside a
// larger expression.
std::string &get_sphere_token(int16_t sphere, std::string &out)
{
  // An unknown sphere leaves `out` as it was, unlike get_sphere_name, which overwrites it; a
  // reused string would keep its earlier token.
  if (is_sphere(sphere)) out = SPHERE_TOKEN_LIST[size_t(sphere)];
  return out;
}

// Appends the symbol tokens to favour and to avoid, without clearing either list. An unknown
// sphere adds nothing to `select` but still adds the eight common tokens to `cull`. The lists may
// overlap: BLIGHT puts UGLY and DEATH in both, and nothing here removes them from either.
void get_sphere_symbols(int16_t sphere, std::vector<std::string> &select, std::vector<std::string> &cull)
{
  if (is_sphere(sphere))
    for (const char *symbol : sphere_facts()[size_t(sphere)].select) select.emplace_back(symbol);
  // These two come before the common tokens, so MUSIC yields nine culled tokens with SILENCE at
  // the front.
  if (sphere == SPHERE_MUSIC) cull.emplace_back("SILENCE");
  if (sphere == SPHERE_SILENCE) cull.emplace_back("MUSIC");
  // The string_view makes this a comparison of text rather than of pointers. FOOD ends up with
  // seven common tokens, other spheres with eight.
  for (const char *symbol : COMMON_CULL)
    if (sphere != SPHERE_FOOD || std::string_view(symbol) != "DOMESTIC") cull.emplace_back(symbol);
}

// Does the same as get_sphere_symbols but with language ids, again appending to the caller's
// lists. Because the ids are added in reverse, the extra token that MUSIC or SILENCE culls first
// comes last here, if the language has it.
void get_sphere_symbol_ids(int16_t sphere, std::vector<int32_t> &select, std::vector<int32_t> &cull)
{
  // Fresh local lists are needed because get_sphere_symbols appends; reused ones would bring
  // earlier tokens into the ids.
  std::vector<std::string> select_tokens, cull_tokens;
  get_sphere_symbols(sphere, select_tokens, cull_tokens);
  append_symbol_ids(select_tokens, select);
  append_symbol_ids(cull_tokens, cull);
}

// Gives the direct parents only; a caller wanting the whole ancestry has to repeat the call on
// each result.
void get_sphere_parents(int16_t sphere, std::vector<int16_t> &out)
{
  // Clearing before the check is what makes an unknown sphere give an empty list instead of
  // leftovers. The result is then the same as for a sphere without parents, so a caller cannot
  // tell the two apart.
  out.clear();
  if (is_sphere(sphere)) fill(out, sphere_facts()[size_t(sphere)].parents);
}

// Reads the separate child table, again one step down: NATURE gives ANIMALS and PLANTS, but not
// FISH or TREES.
void get_sphere_children(int16_t sphere, std::vector<int16_t> &out)
{
  out.clear();
  if (is_sphere(sphere)) fill(out, sphere_children()[size_t(sphere)]);
}

// Replaces `out` with the enemies in table order; a sphere without enemies and an unknown sphere
// both leave it empty.
void get_sphere_enemies(int16_t sphere, std::vector<int16_t> &out)
{
  out.clear();
  if (is_sphere(sphere)) fill(out, sphere_facts()[size_t(sphere)].enemies);
}

// Works like get_sphere_enemies, on the friends of the same row.
void get_sphere_friends(int16_t sphere, std::vector<int16_t> &out)
{
  out.clear();
  if (is_sphere(sphere)) fill(out, sphere_facts()[size_t(sphere)].friends);
}

// Builds the readable name by lowering the token, so AGRICULTURE becomes "agriculture". An unknown
// sphere gives "no sphere", so `out` is overwritten in either case.
std::string &get_sphere_name(int16_t sphere, std::string &out)
{
  if (!is_sphere(sphere)) return out = "no sphere";
  out = SPHERE_TOKEN_LIST[size_t(sphere)];
  // Only the letters A to Z are changed, by their offset from 'A', so the result does not depend
  // on the locale.
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Gives the name as it reads inside a sentence: SUN becomes "the sun", while DEATH stays "death".
// Spheres not listed in the switch take the plain name, and so does an unknown number, which gives
// "no sphere" without an article.
std::string &get_sphere_definite_name(int16_t sphere, std::string &out)
{
  switch (sphere) {
    case SPHERE_DAWN:
    case SPHERE_MOON:
    case SPHERE_NIGHT:
    case SPHERE_RAIN:
    case SPHERE_SEASONS:
    case SPHERE_SKY:
    case SPHERE_STARS:
    case SPHERE_SUN:
    case SPHERE_WEATHER:
    // The braces give `name` a scope of its own; without them the jump to the default label would
    // cross its initialisation, which C++ does not allow.
    case SPHERE_WIND: {
      std::string name;
      return out = "the " + get_sphere_name(sphere, name);
    }
    default:
      return get_sphere_name(sphere, out);
  }
}
