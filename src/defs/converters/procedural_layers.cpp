/*
 * Builds the token names of procedural creature graphics layers and gives them consecutive integer
 * keys. Word arrays and per-shape bit masks are the rules; build_layer_list walks them family by
 * family, and a running counter turns the order of the walk into the keys, with checkpoints that
 * abort on a wrong count. The finished list fills two lookup tables during static initialisation,
 * one for current names and one for older spellings. procedural_layer_from_token asks the current
 * table first and the older one only for old enough definitions.
 */
#include "defs/converters/procedural_layers.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "defs/converters/token_converter.h"
#include "world/world.h"

namespace {

// The thirteen body shapes, in key order.
enum shapest : int {
  // The value indexes SHAPE_WORDS, LARGE_SHAPES and SMALL_SHAPES, and the loops hand out keys in
  // this order. A shape put in the middle needs a row at the same place in those three arrays and
  // shifts the keys that follow.
  AMORPHOUS,
  SNAKE,
  WORM_LONG,
  WORM_SHORT,
  INSECT,
  SPIDER,
  SCORPION,
  BIPEDAL_DINOSAUR,
  HUMANOID,
  FRONT_GRASP,
  QUADRUPED_BULKY,
  QUADRUPED_SLINKY,
  WALRUS,
  SHAPE_COUNT
};

constexpr std::array<const char *, SHAPE_COUNT> SHAPE_WORDS = {
    "AMORPHOUS",        "SNAKE",    "WORM_LONG",   "WORM_SHORT",      "INSECT",           "SPIDER", "SCORPION",
    "BIPEDAL_DINOSAUR", "HUMANOID", "FRONT_GRASP", "QUADRUPED_BULKY", "QUADRUPED_SLINKY", "WALRUS"};

// Large body features, in the order their keys run within a shape.
enum large_featurest : int {
  // The value is both the position in LARGE_FEATURE_WORDS and the bit number in a feature mask;
  // the 21 features fit in 32 bits.
  HEX,
  OCT,
  MANDIBLES_BACK,
  MANDIBLES_FRONT,
  WINGS_LACY_BACK,
  WINGS_LACY_FRONT,
  WINGS_FEATHERED_BACK,
  WINGS_FEATHERED_FRONT,
  WINGS_BAT_BACK,
  WINGS_BAT_FRONT,
  EYE_ONE,
  EYE_TWO,
  EYE_THREE,
  PROBOSCIS,
  TAIL_ONE,
  TAIL_TWO,
  TAIL_THREE,
  SHELL_FRONT,
  SHELL_BACK,
  TRUNK,
  ANTENNAE,
  LARGE_FEATURE_COUNT
};

constexpr std::array<const char *, LARGE_FEATURE_COUNT> LARGE_FEATURE_WORDS = {"HEX",
                                                                               "OCT",
                                                                               "MANDIBLES_BACK",
                                                                               "MANDIBLES_FRONT",
                                                                               "WINGS_LACY_BACK",
                                                                               "WINGS_LACY_FRONT",
                                                                               "WINGS_FEATHERED_BACK",
                                                                               "WINGS_FEATHERED_FRONT",
                                                                               "WINGS_BAT_BACK",
                                                                               "WINGS_BAT_FRONT",
                                                                               "EYE_ONE",
                                                                               "EYE_TWO",
                                                                               "EYE_THREE",
                                                                               "PROBOSCIS",
                                                                               "TAIL_ONE",
                                                                               "TAIL_TWO",
                                                                               "TAIL_THREE",
                                                                               "SHELL_FRONT",
                                                                               "SHELL_BACK",
                                                                               "TRUNK",
                                                                               "ANTENNAE"};

// bit(WINGS_LACY_BACK) is 1 << 4 = 16.
constexpr uint32_t bit(int feature) { return 1u << feature; }
constexpr uint32_t MANDIBLES = bit(MANDIBLES_BACK) | bit(MANDIBLES_FRONT);
constexpr uint32_t WINGS = bit(WINGS_LACY_BACK) | bit(WINGS_LACY_FRONT) | bit(WINGS_FEATHERED_BACK) |
                           bit(WINGS_FEATHERED_FRONT) | bit(WINGS_BAT_BACK) | bit(WINGS_BAT_FRONT);
constexpr uint32_t EYES = bit(EYE_ONE) | bit(EYE_TWO) | bit(EYE_THREE);
constexpr uint32_t TAILS = bit(TAIL_ONE) | bit(TAIL_TWO) | bit(TAIL_THREE);
constexpr uint32_t HEAD = bit(TRUNK) | bit(ANTENNAE);
// Fourteen features, with neither tails nor HEX and OCT.
constexpr uint32_t LIMBLESS = MANDIBLES | WINGS | EYES | bit(SHELL_BACK) | HEAD;
// Differs from TAILED_BACK only in the side of the shell; both hold 17 features.
constexpr uint32_t TAILED_FRONT = MANDIBLES | WINGS | EYES | TAILS | bit(SHELL_FRONT) | HEAD;
constexpr uint32_t TAILED_BACK = MANDIBLES | WINGS | EYES | TAILS | bit(SHELL_BACK) | HEAD;
constexpr uint32_t LEGGED = bit(HEX) | bit(OCT);

struct large_shapest {
  // Includes the late bits as well. build_layer_list masks them out of the first run and gives
  // them keys further on.
  uint32_t features;
  // Features numbered after every shape's first run (they came later).
  uint32_t late;
};

// Rows follow shapest. WALRUS has 17 features, 2 of them late, so its first run is the body plus
// 15. The first runs of the 13 shapes add up to 194 layers, the first checkpoint; moving a feature
// into or out of the late column renumbers what follows.
constexpr std::array<large_shapest, SHAPE_COUNT> LARGE_SHAPES = {{
    {bit(SHELL_BACK), 0},
    {LIMBLESS, 0},
    {LIMBLESS, 0},
    {LIMBLESS, bit(WINGS_BAT_FRONT)},
    {MANDIBLES | WINGS | EYES | bit(PROBOSCIS) | bit(SHELL_FRONT) | HEAD,
     bit(WINGS_LACY_FRONT) | bit(WINGS_FEATHERED_BACK) | bit(WINGS_BAT_BACK)},
    {MANDIBLES | WINGS | EYES | bit(SHELL_FRONT) | HEAD,
     bit(WINGS_LACY_BACK) | bit(WINGS_FEATHERED_BACK) | bit(WINGS_BAT_BACK)},
    {TAILED_FRONT, 0},
    {TAILED_FRONT, bit(WINGS_FEATHERED_FRONT) | bit(WINGS_BAT_FRONT)},
    {TAILED_BACK, bit(WINGS_FEATHERED_FRONT) | bit(WINGS_BAT_FRONT)},
    {LEGGED | TAILED_BACK, bit(WINGS_FEATHERED_FRONT) | bit(WINGS_BAT_FRONT)},
    {LEGGED | TAILED_FRONT, 0},
    {LEGGED | TAILED_FRONT, bit(WINGS_LACY_BACK)},
    {TAILED_BACK, bit(MANDIBLES_FRONT) | bit(WINGS_BAT_FRONT)},
}};

// Small body features, in the order their keys run within a shape.
constexpr std::array<const char *, 30> SMALL_FEATURE_WORDS = {"SHELL",
                                                              "WINGS_LACY_BACK",
                                                              "WINGS_FEATHERED_BACK",
                                                              "WINGS_BAT_BACK",
                                                              "STINGER",
                                                              "CRUSTACEAN_TAIL",
                                                              "TAIL_ONE",
                                                              "TAIL_TWO",
                                                              "TAIL_THREE",
                                                              "QUILLS",
                                                              "PLATES",
                                                              "EXTERNAL_RIBS",
                                                              "WINGS_LACY_FRONT",
                                                              "WINGS_FEATHERED_FRONT",
                                                              "WINGS_BAT_FRONT",
                                                              "PROBOSCIS",
                                                              "ARMS",
                                                              "EXTRA_LEGS1",
                                                              "EXTRA_LEGS2",
                                                              "HORN",
                                                              "HORNS1",
                                                              "HORNS2",
                                                              "ANTENNAE",
                                                              "MANDIBLES_BACK",
                                                              "BEAK",
                                                              "TRUNK",
                                                              "MANDIBLES_FRONT",
                                                              "EYE_ONE",
                                                              "EYE_TWO",
                                                              "EYE_THREE"};

constexpr uint32_t small_bits(std::initializer_list<const char *> words)
{
  // The bit number is the word's position in SMALL_FEATURE_WORDS: STINGER and PROBOSCIS give 1 <<
  // 4 | 1 << 15 = 32784. A word that matches nothing adds no bit and raises no error here; it
  // would show only as a wrong total at a checkpoint.
  uint32_t mask = 0;
  for (const char *w : words)
    for (size_t i = 0; i < SMALL_FEATURE_WORDS.size(); ++i)
      if (std::string_view(SMALL_FEATURE_WORDS[i]) == w) mask |= 1u << i;
  return mask;
}

constexpr uint32_t SMALL_WINGS = small_bits({"WINGS_LACY_BACK", "WINGS_FEATHERED_BACK", "WINGS_BAT_BACK",
                                             "WINGS_LACY_FRONT", "WINGS_FEATHERED_FRONT", "WINGS_BAT_FRONT"});
// Twenty features shared by the shapes other than AMORPHOUS, which takes just the shell and wings.
constexpr uint32_t SMALL_COMMON =
    small_bits({"SHELL", "QUILLS", "PLATES", "EXTERNAL_RIBS", "HORN", "HORNS1", "HORNS2", "ANTENNAE", "MANDIBLES_BACK",
                "TRUNK", "MANDIBLES_FRONT", "EYE_ONE", "EYE_TWO", "EYE_THREE"}) |
    SMALL_WINGS;
constexpr uint32_t SMALL_TAILS = small_bits({"TAIL_ONE", "TAIL_TWO", "TAIL_THREE"});
constexpr uint32_t SMALL_LEGS = small_bits({"EXTRA_LEGS1", "EXTRA_LEGS2"});

// Rows follow shapest. Counting the body, they give 8, 22, 21, 21, 23, 21, 25, 26, 26, 26, 26, 26
// and 24 layers, 295 in total.
constexpr std::array<uint32_t, SHAPE_COUNT> SMALL_SHAPES = {
    small_bits({"SHELL"}) | SMALL_WINGS,
    SMALL_COMMON | small_bits({"BEAK"}),
    SMALL_COMMON,
    SMALL_COMMON,
    SMALL_COMMON | small_bits({"STINGER", "PROBOSCIS"}),
    SMALL_COMMON,
    SMALL_COMMON | small_bits({"CRUSTACEAN_TAIL"}) | SMALL_TAILS,
    SMALL_COMMON | SMALL_TAILS | small_bits({"ARMS", "BEAK"}),
    SMALL_COMMON | SMALL_TAILS | small_bits({"ARMS", "BEAK"}),
    SMALL_COMMON | SMALL_TAILS | SMALL_LEGS,
    SMALL_COMMON | SMALL_TAILS | SMALL_LEGS,
    SMALL_COMMON | SMALL_TAILS | SMALL_LEGS,
    SMALL_COMMON | SMALL_TAILS,
};

// Features added to the large shapes after the first numbering.
constexpr std::array<const char *, 6> ADDED_FEATURE_WORDS = {"QUILLS", "PLATES", "EXTERNAL_RIBS",
                                                             "HORN",   "HORNS1", "HORNS2"};

// The position plus 194 is the key, so ANTEATER is 194, WOLF 263 and ZEBRA 265. Inserting an
// animal in the middle would renumber those after it.
constexpr std::array<const char *, 72> WEREBEAST_WORDS = {
    "ANTEATER", "ANTELOPE",     "APE",        "ARMADILLO", "BADGER",   "BEAR",     "BEAVER",    "BISON",
    "BUFFALO",  "BULL",         "CAPYBARA",   "CAMEL",     "CAT",      "CAVY",     "CHAMELEON", "CHINCHILLA",
    "CIVET",    "COATI",        "COYOTE",     "DEER",      "DONKEY",   "ELEPHANT", "ELK",       "FOX",
    "GECKO",    "GILA_MONSTER", "GIRAFFE",    "GOAT",      "GOPHER",   "HARE",     "HEDGEHOG",  "HORSE",
    "HYENA",    "IGUANA",       "JACKAL",     "KANGAROO",  "KOALA",    "LEMUR",    "LIZARD",    "LLAMA",
    "LORIS",    "MAMMOTH",      "MARMOT",     "MOLE",      "MONGOOSE", "MONITOR",  "MOOSE",     "MONKEY",
    "MOUSE",    "OPOSSUM",      "PANDA",      "PANGOLIN",  "PANTHER",  "PIG",      "PORCUPINE", "RABBIT",
    "RACCOON",  "RAT",          "RHINOCEROS", "SHEEP",     "SHREW",    "SKINK",    "SKUNK",     "SLOTH",
    "SQUIRREL", "TAPIR",        "TORTOISE",   "WARTHOG",   "WEASEL",   "WOLF",     "WOMBAT",    "ZEBRA"};

constexpr std::array<const char *, 6> HORN_KINDS = {"LONG_SPIRAL", "LONG_CURVING", "SHORT",
                                                    "STUBBY",      "BROAD",        "LONG_STRAIGHT"};

// Numbers the tokens in key order and checks that every family ends where its
// keys are known to end, so that a slip in the rules cannot go unnoticed.
class layer_listst {
 public:
  // Token and key vectors run in parallel: the methods push to both of a pair, so position i in
  // one belongs to position i in the other.
  std::vector<std::string> current_tokens, older_tokens;
  std::vector<int32_t> current_keys, older_keys;

  int32_t add(const std::string &token)
  {
    current_tokens.push_back(token);
    current_keys.push_back(next);
    return next++;
  }
  void add_synonym(const std::string &token, int32_t key)
  {
    // Reuses a key without moving the counter, so an extra name does not shift later layers.
    current_tokens.push_back(token);
    current_keys.push_back(key);
  }
  void add_older(const std::string &token, int32_t key)
  {
    older_tokens.push_back(token);
    older_keys.push_back(key);
  }
  void expect_next(int32_t key) const
  {
    // Compares only the count reached so far. Two swapped words within a family pass this check
    // and still exchange their keys, so order has to be watched by hand.
    if (next != key) std::abort();
  }

 private:
  // The key the next add will use, which is also the number of keys handed out so far.
  int32_t next = 0;
};

std::string join(std::initializer_list<std::string_view> words)
{
  std::string out;
  for (std::string_view w : words) {
    // An empty word brings no underscore, so BEAST, SNAKE and an empty feature give BEAST_SNAKE.
    // The views must stay valid during the call, which temporaries in the argument list do.
    if (!w.empty() && !out.empty()) out += '_';
    out += w;
  }
  return out;
}

// An organic large layer and its older spelling, BEAST_<shape>_ORGANIC[_<feature>].
void add_organic(layer_listst &list, int shape, std::string_view feature)
{
  // Both spellings share one key: for HUMANOID with WINGS_BAT_BACK they are
  // BEAST_ORGANIC_HUMANOID_WINGS_BAT_BACK and the older BEAST_HUMANOID_ORGANIC_WINGS_BAT_BACK.
  int32_t key = list.add(join({"BEAST_ORGANIC", SHAPE_WORDS[size_t(shape)], feature}));
  list.add_older(join({"BEAST", SHAPE_WORDS[size_t(shape)], "ORGANIC", feature}), key);
}

struct large_layerst {
  int shape;
  const char *feature;  // empty for the shape's body
};

void add_decorations(layer_listst &list, const char *prefix, bool small)
{
  for (int s = 0; s < SHAPE_COUNT; ++s) {
    const char *shape = SHAPE_WORDS[s];
    // These are the shapes with HEX and OCT features, so their decorations are split by leg set.
    // Either branch adds five keys, which keeps the count per shape the same.
    if (s == FRONT_GRASP || s == QUADRUPED_BULKY || s == QUADRUPED_SLINKY) {
      for (const char *d : {"DECORATION_1", "DECORATION_2", "QUAD_DECORATION_1", "HEX_DECORATION_1",
                            "OCT_DECORATION_1"})
        list.add(join({prefix, shape, d}));
    } else {
      for (int n = 1; n <= 5; ++n) list.add(join({prefix, shape, "DECORATION_" + std::to_string(n)}));
    }
    // The large SPIDER lacks the back set; the small AMORPHOUS has it without the front set.
    bool back = small || (s != AMORPHOUS && s != SPIDER);
    // Large layers thus get 13 * 5 plain, 11 * 3 back and 12 * 3 front decorations, 134 keys;
    // small ones have 13 * 3 back ones instead, 140 keys.
    bool front = s != AMORPHOUS;
    for (int n = 1; n <= 3 && back; ++n)
      list.add(join({prefix, shape, "WINGS_FEATHERED_BACK_DECORATION_" + std::to_string(n)}));
    for (int n = 1; n <= 3 && front; ++n)
      list.add(join({prefix, shape, "WINGS_FEATHERED_FRONT_DECORATION_" + std::to_string(n)}));
  }
}

layer_listst build_layer_list()
{
  layer_listst list;

  // Large body layers; their organic twins follow the experiment humanoid.
  std::vector<large_layerst> large;
  // The body takes the first key of its shape and the features follow in bit order.
  // BEAST_AMORPHOUS is 0, its SHELL_BACK 1 and BEAST_SNAKE 2. The vector is kept because the
  // organic run further on repeats the same sequence.
  for (int s = 0; s < SHAPE_COUNT; ++s) {
    large.push_back({s, ""});
    uint32_t numbered = LARGE_SHAPES[size_t(s)].features & ~LARGE_SHAPES[size_t(s)].late;
    for (int f = 0; f < LARGE_FEATURE_COUNT; ++f)
      if (numbered & bit(f)) large.push_back({s, LARGE_FEATURE_WORDS[size_t(f)]});
  }
  for (const large_layerst &l : large) list.add(join({"BEAST", SHAPE_WORDS[size_t(l.shape)], l.feature}));
  list.expect_next(194);

  for (const char *animal : WEREBEAST_WORDS) {
    int32_t key = list.add(join({"WEREBEAST", animal}));
    // MONITOR and MONITOR_LIZARD both lead to key 239, the animal's position 45 plus 194.
    if (std::string_view(animal) == "MONITOR") list.add_synonym("WEREBEAST_MONITOR_LIZARD", key);
  }
  list.expect_next(266);

  const char *sprite[] = {"SHADOW",        "HEAD_SKIN",      "HEAD_SCALES",     "HEAD_FEATHERS", "HEAD_FUR",
                          "MOUTH",         "MANDIBLES",      "TRUNK",           "ANTENNAE",      "EYE_ONE",
                          "EYE_TWO",       "EYE_THREE",      "TORSO_SKINLESS",  "TORSO_SKIN",    "TORSO_SCALES",
                          "TORSO_FEATHERS", "TORSO_FUR",     "EXTERNAL_RIBS",   "FOOT_LEFT",     "FOOT_RIGHT",
                          "HAND_LEFT",     "HAND_RIGHT",     "LEG_LEFT",        "LEG_RIGHT",     "ARM_LEFT",
                          "ARM_RIGHT"};
  for (const char *part : sprite) list.add(join({"EXPERIMENT_HUMANOID", part}));
  auto add_horns = [&](const char *prefix) {
    // The number is the outer loop, so the six kinds of number 1 come before those of number 2.
    // With the horns of EXPERIMENT_HUMANOID starting at 292, HORN_SHORT_2 is 292 + 6 + 2 = 300.
    for (int n = 1; n <= 5; ++n)
      for (const char *kind : HORN_KINDS) list.add(join({prefix, "HORN", kind, std::to_string(n)}));
  };
  add_horns("EXPERIMENT_HUMANOID");
  for (const char *part : {"WINGS_LACY", "WINGS_FEATHERED", "WINGS_BAT"}) list.add(join({"EXPERIMENT_HUMANOID", part}));
  // 26 body parts, 30 horns and 3 wings make 59 keys after 266.
  list.expect_next(325);

  const char *portrait = "EXPERIMENT_HUMANOID_PORTRAIT";
  const char *coverings[] = {"FUR", "FEATHERS", "SCALES", "SKIN", "SKINLESS"};
  for (const char *c : coverings) list.add(join({portrait, "TORSO", c}));
  list.add(join({portrait, "EXTERNAL_RIBS"}));
  for (const char *part : {"ARM_LEFT", "ARM_RIGHT", "HEAD"})
    for (const char *c : coverings) list.add(join({portrait, part, c}));
  for (const char *part : {"MOUTH", "MANDIBLES", "EYE_ONE", "EYE_TWO", "EYE_THREE"}) {
    // The plain part and its SKINLESS form take neighbouring keys, so MOUTH is 346 and its
    // SKINLESS form 347. Two separate loops would give the same total but different keys.
    list.add(join({portrait, "HEAD", part}));
    list.add(join({portrait, "HEAD", part, "SKINLESS"}));
  }
  for (const char *t : {"LONG", "SHORT", "FAT", "TWISTING", "CURLING", "KNOBBY"})
    list.add(join({portrait, "TRUNK", t}));
  for (const char *side : {"ANTENNA_LEFT", "ANTENNA_RIGHT"})
    for (const char *a : {"LONG", "FAN", "SPINDLY", "SQUAT", "BRANCHING", "KNOBBING"})
      list.add(join({portrait, side, a}));
  for (const char *side : {"WING_LEFT", "WING_RIGHT"})
    for (const char *w : {"LACY", "FEATHERED", "BAT"}) list.add(join({portrait, side, w}));
  add_horns(portrait);
  // 6 torso and rib layers, 15 for arms and head, 10 for face parts, 6 trunks, 12 antennae, 6
  // wings and 30 horns make 85 keys after 325.
  list.expect_next(410);

  // Same order as the first run, which started at 0, so an organic layer of this run is its plain
  // twin plus 410.
  for (const large_layerst &l : large) add_organic(list, l.shape, l.feature);
  list.expect_next(604);

  add_decorations(list, "BEAST", false);
  list.expect_next(738);

  // Late large features, the WALRUS mandibles last of all.
  std::vector<large_layerst> late;
  // WALRUS with MANDIBLES_FRONT is held back because its two keys, 768 and 769, come after the
  // other late layers. The remaining 15 features take 738 to 752 and their organic twins 753 to
  // 767, so the distance between twins is 15 here, not 410.
  for (int s = 0; s < SHAPE_COUNT; ++s)
    for (int f = 0; f < LARGE_FEATURE_COUNT; ++f)
      if ((LARGE_SHAPES[size_t(s)].late & bit(f)) && !(s == WALRUS && f == MANDIBLES_FRONT))
        late.push_back({s, LARGE_FEATURE_WORDS[size_t(f)]});
  for (const large_layerst &l : late) list.add(join({"BEAST", SHAPE_WORDS[size_t(l.shape)], l.feature}));
  for (const large_layerst &l : late) add_organic(list, l.shape, l.feature);
  list.add(join({"BEAST", "WALRUS", "MANDIBLES_FRONT"}));
  add_organic(list, WALRUS, "MANDIBLES_FRONT");
  list.expect_next(770);

  const large_layerst added[] = {{BIPEDAL_DINOSAUR, "ARMLESS"}, {HUMANOID, "ARMLESS"}, {SNAKE, "BEAK"},
                                 {HUMANOID, "BEAK"},            {BIPEDAL_DINOSAUR, "BEAK"}};
  std::vector<large_layerst> added_all(std::begin(added), std::end(added));
  // Starting at SNAKE leaves AMORPHOUS out. Six words for 12 shapes plus the five pairs above make
  // 77 layers, keyed 770 to 846, with their organic twins at 847 to 923.
  for (const char *feature : ADDED_FEATURE_WORDS)
    for (int s = SNAKE; s < SHAPE_COUNT; ++s) added_all.push_back({s, feature});
  for (const large_layerst &l : added_all) list.add(join({"BEAST", SHAPE_WORDS[size_t(l.shape)], l.feature}));
  list.expect_next(847);
  for (const large_layerst &l : added_all) add_organic(list, l.shape, l.feature);
  list.expect_next(924);

  // A single layer with key 924; it is added without an organic twin.
  list.add("BEAST_SCORPION_CRUSTACEAN_TAIL");
  list.expect_next(925);

  // The whole plain set comes before the organic one, at 925 to 1219 and 1220 to 1514, so the
  // twins lie 295 apart. These names get no older spelling.
  for (const char *prefix : {"BEAST_SMALL", "BEAST_SMALL_ORGANIC"}) {
    for (int s = 0; s < SHAPE_COUNT; ++s) {
      list.add(join({prefix, SHAPE_WORDS[size_t(s)]}));
      for (size_t f = 0; f < SMALL_FEATURE_WORDS.size(); ++f)
        if (SMALL_SHAPES[size_t(s)] & (1u << f))
          list.add(join({prefix, SHAPE_WORDS[size_t(s)], SMALL_FEATURE_WORDS[f]}));
    }
  }
  list.expect_next(1515);

  add_decorations(list, "BEAST_SMALL", true);
  // The small decorations add 140 keys to 1515, so the constant has to be 1655. Adding a family
  // means raising it together with the checkpoints that follow the new keys.
  list.expect_next(PROCEDURAL_LAYER_KEY_COUNT);

  // Two shells were once named by their other side.
  for (int s : {INSECT, BIPEDAL_DINOSAUR}) {
    std::string shape = SHAPE_WORDS[size_t(s)];
    int32_t key = -1;
    // Looks the key up by its current name instead of writing a number down. For INSECT it finds
    // 56: the shape starts at 46 and SHELL_FRONT is the tenth feature of its first run.
    for (size_t i = 0; i < list.current_tokens.size(); ++i)
      if (list.current_tokens[i] == join({"BEAST", shape, "SHELL_FRONT"})) key = list.current_keys[i];
    list.add_older(join({"BEAST", shape, "SHELL_BACK"}), key);
    // SHELL_FRONT belongs to the first run for both shapes, so the fixed distance of 410 leads to
    // the organic twin, 466 for INSECT. It would not hold for a late or added feature.
    list.add_older(join({"BEAST", shape, "ORGANIC", "SHELL_BACK"}), key + 410);
  }
  return list;
}

}  // namespace

namespace {

const layer_listst &layer_list()
{
  // Built once, on first use, and shared by both tables. As it is complete before either of them,
  // it is also destroyed after them, which keeps the strings behind the c_str pointers alive
  // throughout.
  static const layer_listst list = build_layer_list();
  return list;
}

token_table32 make_table(const std::vector<std::string> &tokens, const std::vector<int32_t> &keys)
{
  // The entries are local to this call, while the characters they point to belong to the token
  // vector passed in. The key vector must be at least as long as the token vector.
  std::vector<token_table_entryst<int32_t>> entries;
  entries.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) entries.push_back({tokens[i].c_str(), keys[i]});
  return token_table32(entries.data(), entries.data() + entries.size());
}

}  // namespace

// Filled at run time during static initialisation, so static initialisers in other units must not
// rely on these tables. A failed checkpoint therefore stops the program at this point, before
// normal work begins.
const token_table32 procedural_layer_tokens = make_table(layer_list().current_tokens, layer_list().current_keys);
const token_table32 procedural_layer_older_tokens = make_table(layer_list().older_tokens, layer_list().older_keys);

int32_t procedural_layer_from_token(std::string_view token, bool report)
{
  if (auto key = procedural_layer_tokens.get_value(token)) return *key;
  // The current names have already missed here, so an old spelling cannot override a current one.
  // BEAST_INSECT_SHELL_BACK gives 56 for definitions up to the limit version and -1 for later
  // ones. The world's version must be set before tokens are read.
  if (world.definitions_version <= PROCEDURAL_LAYER_OLDER_TOKENS_LAST_VERSION) {
    if (auto key = procedural_layer_older_tokens.get_value(token)) return *key;
  }
  // Reached only after the lookups that apply have failed, so an older spelling that was accepted
  // is not reported.
  if (report) report_unrecognized_token("Procedural Layer", token);
  return -1;
}
