// The rejection headings, prompt intervals and explanations of the world
// creation screen.

#include "worldgen/world_rejection_text.h"

namespace {

// One heading and explanation shared by all codes of a family. The texts are string literals, so
// the pointers stay valid for the whole run and must not be freed.
struct rejection_familyst {
  const char *heading;
  const char *explanation;  // null: built from the preset flags
};

// The position in this table is the family number, from 0 for the peaks to 26 for the farming
// civilizations. CODE_FAMILY refers to these positions, so inserting or moving an entry shifts the
// meaning of the numbers there; a new family is simplest to add at the end. Long texts are
// adjacent literals that the language joins into one, which is why the pieces end with two spaces.
constexpr rejection_familyst FAMILIES[] = {
    {"LACK OF PEAKS",
     nullptr},
    {"MEDIUM ELEVATION REJECTION",
     "The world generator is having trouble placing enough mid-level elevations.  "
      "Can your parameters achieve elevations between 100 and 299?  "
      "You might want to adjust the parameters governing elevation frequencies.  "
      "Alternatively, you can reduce the number of mid-level elevation squares required."},
    {"LOW ELEVATION REJECTION",
     "The world generator is having trouble placing enough low elevations.  "
      "Can your parameters achieve elevations between 0 and 99?  "
      "You might want to adjust the parameters governing elevation frequencies.  "
      "Alternatively, you can reduce the number of mid-level elevation squares required."},
    {"HIGH ELEVATION REJECTION",
     "The world generator is having trouble placing enough high elevations.  "
      "Can your parameters achieve elevations between 300 and 400?  "
      "You might want to adjust the parameters governing elevation frequencies.  "
      "Alternatively, you can reduce the number of mid-level elevation squares required."},
    {"LACK OF EDGE OCEANS",
     "The world generator is having trouble placing enough ocean squares along the edges.  "
      "Can your parameters achieve elevations between 0 and 99 frequently?  "
      "You might want to adjust the parameters governing elevation.  "
      "Alternatively, you can reduce the number of edge oceans required."},
    {"RAINFALL REJECTION",
     "The world generator is having trouble placing rainfall in the manner specified by the parameters.  "
      "You might want to adjust the parameters governing rainfall.  "
      "Alternatively, you can reduce the number of high, medium or low rainfall squares required."},
    {"DRAINAGE REJECTION",
     "The world generator is having trouble setting drainage in the manner specified by the parameters.  "
      "You might want to adjust the parameters governing drainage.  "
      "Alternatively, you can reduce the number of high, medium or low drainage squares required."},
    {"SAVAGERY REJECTION",
     "The world generator is having trouble placing savagery in the manner specified by the parameters.  "
      "You might want to adjust the parameters governing savagery.  "
      "Alternatively, you can reduce the number of high, medium or low savagery squares required."},
    {"VOLCANISM REJECTION",
     "The world generator is having trouble setting volcanism in the manner specified by the parameters.  "
      "You might want to adjust the parameters governing volcanism.  "
      "Alternatively, you can reduce the number of high, medium or low volcanism squares required."},
    {"SWAMP REJECTION",
     "The world generator is having trouble placing swamps and marshes.  "
      "Make sure your parameters and presets can support mid-elevation, mid-to-high rainfall, low drainage, non-freezing areas.  "
      "Alternatively, you can reduce the number of swamp squares and regions required by the parameters."},
    {"DESERT REJECTION",
     "The world generator is having trouble placing deserts and badlands.  "
      "Make sure your parameters and presets can support mid-elevation, very low rainfall, non-freezing areas.  "
      "Alternatively, you can reduce the number of desert squares and regions required by the parameters."},
    {"FOREST REJECTION",
     "The world generator is having trouble placing forests.  "
      "Make sure your parameters and presets can support mid-elevation, high rainfall, high drainage, non-freezing areas.  "
      "Alternatively, you can reduce the number of forest squares and regions required by the parameters."},
    {"MOUNTAIN REJECTION",
     "The world generator is having trouble placing mountains.  "
      "Make sure your parameters and presets can support high elevation areas.  "
      "Alternatively, you can reduce the number of mountain squares and regions required by the parameters."},
    {"OCEAN REJECTION",
     "The world generator is having trouble placing oceans.  "
      "Make sure your parameters and presets can support low elevation areas.  "
      "Alternatively, you can reduce the number of ocean squares and regions required by the parameters."},
    {"GLACIER REJECTION",
     "The world generator is having trouble placing glaciers.  "
      "Make sure your parameters and presets can support mid-elevation, very high drainage, freezing areas.  "
      "Alternatively, you can reduce the number of glacial squares and regions required by the parameters."},
    {"TUNDRA REJECTION",
     "The world generator is having trouble placing tundra regions.  "
      "Make sure your parameters and presets can support mid-elevation, low-to-mid drainage, freezing areas.  "
      "Alternatively, you can reduce the number of tundra squares and regions required by the parameters."},
    {"GRASSLAND REJECTION",
     "The world generator is having trouble placing grasslands.  "
      "Make sure your parameters and presets can support mid-elevation, low-to-mid rainfall, low-to-mid drainage, non-freezing areas.  "},
    {"HILLS REJECTION",
     "The world generator is having trouble placing hills.  "
      "Make sure your parameters and presets can support mid-elevation, low-to-mid rainfall, high drainage, non-freezing areas.  "},
    {"LACK OF VOLCANOS",
     nullptr},
    {"LACK OF RIVERS",
     "The world generator is having trouble placing rivers.  "
      "Make sure your parameters and presets allow as many mountain squares as you are requiring river start points.  "
      "Alternatively, you can reduce the number of rivers required by the parameters."},
    {"TOO MANY REGIONS",
     "The world generator is placing too many subregions.  "
      "Make sure your parameters and presets aren't so variable that biomes change frequently.  "
      "Alternatively, you can increase the number of subregions permitted by the parameters, up to the cap."},
    {"LACK OF MOUNTAIN CAVES",
     "The world generator is having trouble placing mountain caves.  "
      "Make sure your parameters and presets allow as many border mountain squares as you are requiring mountain caves.  "
      "Alternatively, you can reduce the number of mountain caves required by the parameters."},
    {"LACK OF LOW-LYING CAVES",
     "The world generator is having trouble placing low-lying caves.  "
      "Make sure your parameters and presets allow as many mid-elevation squares as you are requiring low-lying caves.  "
      "Alternatively, you can reduce the number of non-mountain caves required by the parameters."},
    {"UNABLE TO PLACE ENOUGH CIVILIZATIONS",
     "The world generator is having trouble placing enough civilizations.  "
      "Make sure your parameters and presets offer enough low-to-mid savagery, evil/good appropriate, biome appropriate squares to establish sites.  "
      "High savagery (66+) blocks civilization placement -- make sure your parameters and presets offer at least small pockets of low-to-mid savagery areas.  "
      "If you have very few biome types and are placing good or evil regions, they'll often crowd out the civilizations as well.  "
      "Alternatively, you can reduce the number of civilizations required by the parameters."},
    {"NO CIVILIZATIONS AVAILABLE",
     "The world generator couldn't find any civilization definitions.  "
      "This problem cannot be resolved by continuing, so you should either abort or skip all rejects for a legends-only game.  "},
    {"UNABLE TO PLACE CONTROLLABLE CIVILIZATION",
     "The world generator is having trouble placing a controllable civilization.  "
      "Stoutlings, for example, require non-evil, non-good, unsavage mountain squares that aren't surrounded by the ocean.  "
      "Make sure your parameters and presets have adequate squares of this kind.  "
      "Alternatively, you can remove the requirement of a controllable civilization from the parameters, which will restrict you to adventurers (assuming an appropriate civilization is placed)."},
    {"FARMING CIVILIZATION PLACED WITHOUT CROPS",
     "The world generator is having trouble placing farming civilizations.  "
      "Civilizations use available plants in their surroundings as their initial crops.  "
      "Make sure your parameters and raw objects have adequate vegetation.  "},
};

// Maps a rejection code, used as the index, to its family. Several codes can share one: 11, 21 and
// 43 all give family 9, the swamp texts, and families 9 to 17 each appear three times in this way.
// Codes 0 and 20 are the only ones leading to families 0 and 18, the two without a fixed
// explanation, and rejection_explanation relies on that. Each value must be a valid position in
// FAMILIES.
constexpr int8_t CODE_FAMILY[53] = {0, 1, 1, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 1, 2, 3, 21, 21, 22, 22, 23, 24, 25, 25, 9, 10, 11, 12, 13, 14, 15, 16, 17, 26};

}  // namespace

// Gives the heading of the code's family, for example code 30 leads to family 19 and "LACK OF
// RIVERS". An unknown code gives an empty string rather than null, so the result can be printed
// without a test. The pointer refers to static text.
const char *rejection_heading(int32_t code)
{
  const int32_t family = rejection_family(code);
  return family < 0 ? "" : FAMILIES[family].heading;
}

// Returns -1 for a code outside 0 to 52, and the other functions here use that to recognise an
// unknown code before indexing FAMILIES. The limit 52 is the last index of CODE_FAMILY and is
// repeated in rejection_prompt_interval, so a new code means changing the array size and both
// limits together.
int32_t rejection_family(int32_t code) { return code < 0 || code > 52 ? -1 : CODE_FAMILY[code]; }

// Works from the code, not from the family, so one heading can come with different intervals:
// codes 11 and 43 are both swamp rejections but give 500 and 10, and codes 1 and 32 are both
// medium elevation but give 500 and 50. An unknown code gives 0, which a caller must handle before
// dividing by the result.
int32_t rejection_prompt_interval(int32_t code)
{
  if (code < 0 || code > 52) return 0;
  // The tests run from top to bottom and the first match wins. Code 0 has to come before the next
  // test, which would otherwise catch it and return 500.
  if (code == 0) return 2000;
  if (code <= 29) return 500;
  if (code == 30) return 200;
  // Code 31 matches none of the tests and falls through to 10, as do 35 to 38 and 43 to 51.
  if (code >= 32 && code <= 34) return 50;
  if (code == 39 || code == 41 || code == 42 || code == 52) return 20;
  // The shortest interval belongs to the missing civilization definitions, whose explanation says
  // that continuing cannot resolve the problem.
  if (code == 40) return 5;
  return 10;
}

// Builds the text shown for a code. Only codes 0 and 20 look at the flags, elevation_preset for
// the first and volcanism_preset for the second; for the rest both flags are ignored and the fixed
// family text is returned. An unknown code gives an empty string.
std::string rejection_explanation(int32_t code, bool elevation_preset, bool volcanism_preset)
{
  // Handled before the table lookup because the peak family has a null explanation. The opening
  // and closing sentences are common to both cases; only the advice in the middle depends on
  // whether elevations come from a preset.
  if (code == 0) {
    std::string text = "The world generator is having trouble placing enough mountain peaks.  ";
    if (elevation_preset)
      text += "You might want to check your preset elevations for the elevation 400.  "
              "You must have at least as many of these highest elevation points as you are requiring peaks.  ";
    else
      text += "You might want to check your maximum elevation value and other elevation parameters.  "
              "Can the elevation 400 be placed enough times to provide space for your peaks?  ";
    // The parts are joined without a separator, so each earlier part must end with its own two
    // spaces.
    return text + "Alternatively, you can reduce the number of peaks required by the parameters.";
  }
  // The volcano counterpart of the peak case: code 20 is family 18, the other null entry. With a
  // preset the player is told to look for the value 100 in it, otherwise to check the maximum
  // volcanism setting.
  if (code == 20) {
    std::string text = "The world generator is having trouble placing enough volcanos.  ";
    if (volcanism_preset)
      text += "You might want to check your preset volcanism for the value 100.  "
              "You must have at least as many of these highest volcanism points as you are requiring volcanos.  ";
    else
      text += "You might want to check your maximum volcanism value.  "
              "Can volcanism be placed at the value 100 enough times to provide space for each of your volcanos?  ";
    return text + "Alternatively, you can reduce the number of volcanos required by the parameters.";
  }
  const int32_t family = rejection_family(code);
  // The family is tested first, since -1 must not be used as an index. The null test matters
  // because building a std::string from a null pointer is undefined; it also means that a family
  // added with a null explanation, but without a branch above, yields an empty text.
  if (family < 0 || !FAMILIES[family].explanation) return {};
  // The literal is copied into a new string here, so the caller owns the result and may change it
  // without touching the table.
  return FAMILIES[family].explanation;
}
