// The Personality page of a member's sheet in text form: its buttons, the
// grid of values and facets with the bands that may be chosen, and the needs.
#include <algorithm>

#include "render/screen.h"
#include "screens/character_setup.h"
#include "screens/adventure_setup_boxes.h"
#include "screens/viewscreen_setupadventure.h"
#include "units/personality.h"

namespace {

// Draws the Personality page from the member's stored state without changing it. One branch shows
// the wrapped text and its buttons, the other the grid of 33 values and 50 facets; the needs
// column is added in both. Positions, scroll and band ranges repeat those used by the input
// handlers, so that a click lands on what is seen. The tables are looked up by value, facet, need
// or band number, which makes their order part of their meaning.
const char *const value_names[33] = {
    "Law",        "Loyalty",       "Family",    "Friendship",  "Power",          "Truth",       "Cunning",
    "Eloquence",  "Fairness",      "Decorum",   "Tradition",   "Artwork",        "Cooperation", "Independence",
    "Stoicism",   "Introspection", "Self-control", "Tranquility", "Harmony",     "Merriment",   "Craftsmanship",
    "Martial Prowess", "Skill",    "Hard Work", "Sacrifice",   "Competition",    "Perseverance", "Leisure Time",
    "Commerce",   "Romance",       "Nature",    "Peace",       "Knowledge"};

// Entry f labels personality.facets[f], shown on grid row 33 + f, so reordering the labels would
// attach them to the wrong facets.
const char *const facet_labels[50] = {
    "No love   <->    Loves easily", "No hate   <->    Hates easily", "No envy   <->   Envies easily",
    "Cheerless <-> Easily cheerful", "No sadness   <->   Easily sad", "No anger  <->  Easily angered",
    "No anxiety  <->  Very anxious", "No lust      <->      Lustful", "     --> Vulnerable to stress",
    "                   --> Greedy", "              --> Intemperate", "Avoid fights <->  Like brawls",
    "Quits easily <-> Too stubborn", "Meanness   <->   Wastefulness", "Harmony      <->      Discord",
    "Quarreler    <->    Flatterer", "Rude        <->        Polite", "Overreliant <> Disdain advice",
    "Fearful     <->      Fearless", "Pusillanimous - Overconfident", "                     --> Vain",
    "                --> Ambitious", "       --> Sense of gratitude", "Austere    <->    Extravagant",
    "Humorless      <->       Zany", "                 --> Vengeful", "No self-esteem   <->    Proud",
    "Merciful - Impartial -  Cruel", "Scatterbrained - Singleminded", "Despairs - Hopeful - Presumes",
    "Incurious     <->     Curious", "Shameless     <->     Bashful", "Overshares    <->     Private",
    "Inattentive <-> Perfectionist", "Acquiescing <-> Resists ideas", "    --> Tolerates differences",
    "    --> Emotionally obsessive", "       --> Swayed by emotions", "               --> Altruistic",
    "                  --> Dutiful", "Too deliberate <> Thoughtless", "Sloppy      <->       Orderly",
    "Distrustful <->  Too trusting", "Loner     <->      Gregarious", "Non-assertive <-> Overbearing",
    "Leisurely    <->     Frenetic", "       --> Excitement-seeking", "Just facts - Flights of fancy",
    "     --> Inclined to abstract", "   --> Inclined to create art"};

// Looked up by need type; the drawing code checks for 0 to 29 first, and a longer list needs that
// limit raised too.
const char *const need_names[30] = {
    "Socialize",       "Drink alcohol",  "Pray/Meditate", "Stay occupied",  "Be creative",    "Excitement",
    "Learn something", "Be with family", "Be with friends", "Hear eloquence", "Uphold tradition",
    "Self-examination", "Make merry",    "Craft object",  "Martial training", "Practice skill", "Take it easy",
    "Make romance",    "See animal",     "See great beast", "Acquire object", "Eat good meal",  "Fight",
    "Cause trouble",   "Argue",          "Be extravagant", "Wander",         "Help somebody",  "Think abstractly",
    "Admire art"};

// Cells run from band 0 to 6, in step with the bounds below. Each is five characters wide in a
// slot of seven, which leaves room for the culture mark.
const char *const value_cells[7] = {" --- ", "  -- ", "   - ", " N/A ", "   + ", "  ++ ", " +++ "};
const char *const facet_cells[7] = {" <<< ", "  << ", "   < ", " --- ", "   > ", "  >> ", " >>> "};
// These ranges equal those in grid_bands on the input side. If they drifted apart, picking one
// cell could light up another.
constexpr int32_t value_bounds[7][2] = {{-50, -41}, {-40, -26}, {-25, -11}, {-10, 10}, {11, 25}, {26, 40}, {41, 50}};
constexpr int32_t facet_bounds[7][2] = {{0, 9}, {10, 24}, {25, 39}, {40, 60}, {61, 75}, {76, 90}, {91, 100}};

// Gives the strength in force: the member's own entry if present, else the culture's. Arrow keys
// in the grid start from the same rule.
int32_t own_or_cultural(const character_setupst &member, int32_t value)
{
  for (const value_entryst *entry : member.personality.value)
    if (entry && entry->type == value) return entry->strength;
  return member.cultural_values[value];
}

}  // namespace

void viewscreen_setupadventurest::draw_personality_page(const character_setupst &member, int32_t L, int32_t R)
{
  const int32_t rows = gps.rows, M = (L + R) / 2;
  // W is the width beyond 112 columns, and s a side margin taken from it. With L = 0 and R = 140:
  // W = 28, s = 7, V = 133, G = 128 and N = 98. N and G are also the edges of the Done button,
  // which feed_personality_grid computes for itself.
  const int32_t W = R - L - 112, s = std::max(0, (W - 5) / 3);
  const int32_t G = R - s - std::min(W, 5), N = G - 30, V = R - s;
  // The needs column, drawn over whatever the page put beside it.
  auto draw_needs = [&]() {
    const auto &needs = member.personality.need;
    // Needs take one row apiece from row 16, and those past the bottom of the screen are dropped.
    for (size_t i = 0; i < needs.size() && 16 + int32_t(i) < rows; ++i) {
      const need_entryst *need = needs[i];
      if (!need) continue;
      // A type outside the table gets no name, yet its strength is still written.
      if (need->type >= 0 && need->type < 30) draw_setup_text(16 + int32_t(i), N, need_names[need->type], 7, 0, true);
      // How much the creature cares, not how well the need is met.
      const int32_t level = need->severity;
      // Tested from the strongest down, so 5 to 9 reads as strong and 2 to 4 as moderate; 0 or
      // less writes nothing. The longest label has 13 letters and so ends just before V.
      if (level >= 10) draw_setup_text(16 + int32_t(i), V - 13, "Intense Need", 4, 0, true);
      else if (level >= 5) draw_setup_text(16 + int32_t(i), V - 13, "Strong Need", 6, 0, true);
      else if (level >= 2) draw_setup_text(16 + int32_t(i), V - 13, "Moderate Need", 2, 0, true);
      else if (level == 1) draw_setup_text(16 + int32_t(i), V - 13, "Slight Need", 7, 0, false);
    }
  };
  if (!member.custom_personality) {
    size_t lines = 0;
    for (const std::vector<std::string> &paragraph : member.personality_text) lines += paragraph.size();
    // The panel is as tall as its text, but stops at rows - 18 to stay clear of the buttons that
    // begin at rows - 14.
    const int32_t P = std::min(17 + int32_t(lines), rows - 18);
    setup_boxes::panel(16, L + s, P, L + s + 80);
    // Scrolling moves the starting row up. Lines that fall above row 16 are counted but not drawn,
    // which keeps the later ones in their places.
    int32_t row = 17 - member.personality_text_scroll;
    // One colour for each paragraph, in the order filled by rebuild_personality_text.
    static constexpr struct {
      int8_t fg;
      bool bright;
    } colours[3] = {{2, true}, {7, true}, {7, false}};
    for (int32_t k = 0; k < 3 && row < P; ++k)
      for (const std::string &line : member.personality_text[k]) {
        // Leaves the inner loop alone; the same test in the outer loop then ends the remaining
        // paragraphs.
        if (row >= P) break;
        if (row >= 16) draw_setup_text(row, L + s + 2, line, colours[k].fg, 0, colours[k].bright);
        ++row;
      }
    // Tops and columns must agree with the click areas in feed_personality_page, from top to
    // bottom: customise, dream, randomise.
    for (int32_t top : {rows - 14, rows - 11, rows - 8})
      setup_boxes::button(setup_boxes::BUTTON_NORMAL, top, M - 17, top + 2, M + 17);
    setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 15, rows - 2, M + 15);
    draw_setup_text(rows - 13, M - 15, "Full customization", 7, 0, true);
    draw_setup_text(rows - 10, M - 15, "Change dream/goal (if possible)", 7, 0, true);
    draw_setup_text(rows - 7, M - 15, "Randomize personality", 7, 0, true);
    draw_setup_text(rows - 3, M - 13, "Accept personality", 7, 0, true);
    draw_needs();
    return;
  }
  draw_setup_text(16, 1, "Set your values and personality here.  [C] denotes the default cultural value.", 7, 0, false);
  draw_setup_text(17, 1, "Your personality facets might be restricted based on your creature type.", 7, 0, false);
  setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, N, rows - 2, G);
  draw_setup_text(rows - 3, N + 2, "Done customizing", 7, 0, true);
  const int32_t shown = std::max(1, rows - 21);
  // Clamped as in feed_personality_grid, so that drawn rows and clicked rows agree even if the
  // stored scroll is too large.
  const int32_t first = std::clamp(member.personality_scroll, 0, std::max(0, 83 - shown));
  for (int32_t k = 0; k < shown && first + k < 83; ++k) {
    // r counts through the whole grid and row is its line on the screen. The 19 has to equal
    // PERSONALITY_GRID_TOP.
    const int32_t r = first + k, row = 19 + k;
    const bool cursor = r == member.personality_cursor;
    if (r < 33) {
      draw_setup_text(row, 1, value_names[r], 2, 0, cursor);
      const int32_t strength = own_or_cultural(member, r);
      const int32_t culture = member.cultural_values[r];
      for (int32_t b = 0; b < 7; ++b) {
        const bool held = strength >= value_bounds[b][0] && strength <= value_bounds[b][1];
        if (held) draw_setup_text(row, 29 + 7 * b, value_cells[b], 0, 2, false);
        else draw_setup_text(row, 29 + 7 * b, value_cells[b], cursor ? 7 : 0, 0, true);
        // The culture's band is marked whether or not it is the one held. The mark fills the last
        // three columns of the slot: for band 0 those are 33 to 35, and the next cell starts at
        // 36.
        if (culture >= value_bounds[b][0] && culture <= value_bounds[b][1])
          draw_setup_text(row, 33 + 7 * b, "[C]", 6, 0, true);
      }
      continue;
    }
    const int32_t f = r - 33;
    draw_setup_text(row, 1, facet_labels[f], 3, 0, cursor);
    const int32_t facet = member.personality.facets[f];
    for (int32_t b = 0; b < 7; ++b) {
      const bool held = facet >= facet_bounds[b][0] && facet <= facet_bounds[b][1];
      // The same test by which apply_personality_band refuses a pick. With limits 20 to 100, band
      // 0 (0 to 9) is outside, while band 1 (10 to 24) can be chosen.
      const bool outside = facet_bounds[b][1] < member.facet_min[f] || facet_bounds[b][0] > member.facet_max[f];
      // Tested before the limits, so the band now held shows as held even if it lies outside them.
      if (held) draw_setup_text(row, 29 + 7 * b, facet_cells[b], 0, 3, false);
      else if (outside) draw_setup_text(row, 29 + 7 * b, facet_cells[b], 4, 0, true);
      else draw_setup_text(row, 29 + 7 * b, facet_cells[b], cursor ? 7 : 0, 0, true);
    }
  }
  draw_needs();
}
