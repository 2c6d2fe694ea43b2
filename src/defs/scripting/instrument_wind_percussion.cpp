// The wind and percussion instrument families.

#include <string>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/scripting/instrument_design.h"
#include "defs/scripting/instrument_text.h"

namespace {

// The values match the result of random_below(5) in generate_wind_instrument. The mouth organ is
// the `default` case in both switches there, so a kind added here would be treated as one until it
// has cases of its own.
enum wind_kind { WIND_BAGPIPE, WIND_HORN, WIND_SINGLE_PIPE, WIND_PIPE_SET, WIND_MOUTH_ORGAN };
// The value indexes the line table in choose_blowing and the two BLOWS tables further down. All
// three must keep this order.
enum blowing { BLOW_FIPPLE, BLOW_SIDE, BLOW_END, BLOW_SINGLE_REED, BLOW_DOUBLE_REED };

// Writes the sound production line and returns the method so that the description can tell the
// same story. The first draw picks fipple, open hole or reed, and a second splits the latter two,
// so fipple comes up one time in three and each of the other four one time in six.
int32_t choose_blowing(instrument_designst &d)
{
  const int32_t way = int32_t(random_below(3));
  int32_t method = BLOW_FIPPLE;
  if (way == 1) method = random_below(2) == 1 ? BLOW_SIDE : BLOW_END;
  else if (way == 2) method = random_below(2) == 1 ? BLOW_SINGLE_REED : BLOW_DOUBLE_REED;
  static const char *const LINES[] = {
      "[SOUND_PRODUCTION:BLOW_AGAINST_FIPPLE:SELF]", "[SOUND_PRODUCTION:BLOW_OVER_OPENING_SIDE:SELF]",
      "[SOUND_PRODUCTION:BLOW_OVER_OPENING_END:SELF]", "[SOUND_PRODUCTION:BLOW_OVER_SINGLE_REED:SELF]",
      "[SOUND_PRODUCTION:BLOW_OVER_DOUBLE_REED:SELF]"};
  d.text.emplace_back(LINES[method]);
  return method;
}

const char *stop_holes(bool keyed) { return keyed ? "pressing keys to stop holes" : "stopping holes"; }

// For a count that opens a sentence, such as the number of drones.
std::string capitalised_words(int32_t n)
{
  std::string words = instrument_count_words(n);
  capitalize_string_first_word(words);
  return words;
}

}  // namespace

// Works in a fixed order: the separate pieces are written first, each as a definition of its own,
// then the instrument's header and the lines that refer to those pieces, then sound, pitch and
// range, and last the description. The choices are kept in local variables, which the definition
// lines and the description both read, so the two agree.
void generate_wind_instrument(instrument_designst &d)
{
  // Gives 1000 to 39000 in steps of 1000. The stationary words of append_size_words begin at
  // 40000, so a wind instrument is always called hand-held.
  const int32_t s = (int32_t(random_below(39)) + 1) * 1000;
  const int32_t kind = int32_t(random_below(5));
  bool bellows = false;
  int32_t drones = 0;
  // A material stays -1 when its piece is not made. The description reads a material only in the
  // cases of kinds that have set it.
  int32_t blow_mat = -1, body_mat = -1, melody_mat = -1, drone_mat = -1, pipes_mat = -1, own_mat = -1;
  if (kind == WIND_BAGPIPE) {
    // The pieces share out the whole size: a tenth, two fifths, a fifth and three tenths. At 20000
    // that is 2000, 8000, 4000 and 6000. The size is a multiple of 1000, so the divisions leave no
    // remainder.
    bellows = random_below(2) == 0;
    drones = int32_t(random_below(3)) + 1;
    if (bellows)
      blow_mat = d.write_piece("_BLOW", "bellows", "bellows", piece_material::flexible, s / 10,
                               "The " + d.name + " bellows is used to send air through the instrument.");
    else
      blow_mat = d.write_piece("_BLOW", "blowpipe", "blowpipes", piece_material::hard, s / 10,
                               "The " + d.name + " blowpipe is used by the musician to send air into the instrument.");
    body_mat = d.write_piece("_BODY", "bag", "bags", piece_material::flexible, s * 2 / 5,
                             "The " + d.name + " bag is used by the musician to control the steady flow of air through the instrument.");
    melody_mat = d.write_piece("_MELODY", "melody pipe", "melody pipes", piece_material::hard, s / 5,
                               "The " + d.name + " melody pipe is used by the musician to select the pitch of the instrument.");
    drone_mat = d.write_piece("_DRONE", drones >= 2 ? "drone pipes" : "drone pipe", "drone pipes", piece_material::hard,
                              s * 3 / 10,
                              "The " + d.name + (drones >= 2 ? " drone pipes produce" : " drone pipe produces") +
                                  " a constant pitch with the flow of air out of the instrument.");
  } else if (kind == WIND_MOUTH_ORGAN) {
    // The shares again add up to the whole: a tenth for the blowpipe, two fifths for the chest and
    // half for the pipes.
    blow_mat = d.write_piece("_BLOW", "blowpipe", "blowpipes", piece_material::hard, s / 10,
                             "The " + d.name + " blowpipe is used by the musician to send air into the instrument.");
    body_mat = d.write_piece("_BODY", "wind chest", "wind chests", piece_material::hard, s * 2 / 5,
                             "The " + d.name + " wind chest is the body of the instrument.");
    pipes_mat = d.write_piece("_PIPES", "pipe", "pipes", piece_material::hard, s / 2,
                              "The musician uses the " + d.name + " pipes to select the pitch as the air leaves the instrument.");
  }

  d.write_instrument_header(s);
  // These three kinds have no separate pieces, so the material is chosen after the header and its
  // line falls within the instrument's own definition.
  if (kind == WIND_HORN || kind == WIND_SINGLE_PIPE || kind == WIND_PIPE_SET) {
    d.text.emplace_back("[MATERIAL_SIZE:3]");
    own_mat = choose_hard_piece_material(d.text, d.entity);
  } else if (kind == WIND_BAGPIPE) {
    // BAG is the name given to the piece two lines below. The sound and pitch lines further on
    // also refer to pieces by these names, and the suffixes such as _BODY must repeat those passed
    // to write_piece above. Changing one without the others breaks the link.
    d.text.emplace_back("[DOMINANT_MATERIAL_PIECE:BAG]");
    d.write_piece_line("BLOW", "_BLOW", bellows ? "bellows" : "blowpipe", bellows ? "bellows" : "blowpipes", false);
    d.write_piece_line("BAG", "_BODY", "bag", "bags", false);
    d.write_piece_line("MELODY", "_MELODY", "melody pipe", "melody pipes", false);
    if (drones >= 2) d.write_piece_line("DRONES", "_DRONE", "drone pipes", "drone pipes", true);
    else d.write_piece_line("DRONES", "_DRONE", "drone pipe", "drone pipes", false);
  } else {
    d.text.emplace_back("[DOMINANT_MATERIAL_PIECE:CHEST]");
    d.write_piece_line("BLOW", "_BLOW", "blowpipe", "blowpipes", false);
    d.write_piece_line("CHEST", "_BODY", "wind chest", "wind chests", false);
    d.write_piece_line("PIPES", "_PIPES", "pipe", "pipes", false);
  }

  // Set by the first switch and read by the second. The defaults describe a plain cylindrical pipe
  // with holes, so a case sets only what differs.
  bool double_tube = false, conical = false, bell = false, closed = false, globular = false, keyed = false;
  bool harmonics = false, holes = true;
  int32_t shape = 0, horn_pitch = 0, method = BLOW_END, pipes = 0;
  switch (kind) {
  case WIND_BAGPIPE:
    double_tube = random_below(10) == 0;
    conical = random_below(2) == 0;
    bell = random_below(3) == 0;
    // The bag feeds both the melody pipe and the drones, hence two lines. Only the melody pipe
    // gets a pitch choice, since the drones hold a constant pitch.
    d.text.emplace_back("[SOUND_PRODUCTION:BAG_OVER_REED:BAG:MELODY]");
    d.text.emplace_back("[SOUND_PRODUCTION:BAG_OVER_REED:BAG:DRONES]");
    keyed = random_below(2) == 0;
    d.text.emplace_back(keyed ? "[PITCH_CHOICE:STOPPING_HOLE_KEY:MELODY]" : "[PITCH_CHOICE:STOPPING_HOLE:MELODY]");
    break;
  case WIND_HORN: {
    shape = int32_t(random_below(3));
    d.text.emplace_back("[SOUND_PRODUCTION:VIBRATE_BP_AGAINST_OPENING:SELF]");
    // The draw indexes LINES here and PITCH in the description. Both run slide, harmonics, valves,
    // bell and must stay in step.
    horn_pitch = int32_t(random_below(4));
    static const char *const LINES[] = {"[PITCH_CHOICE:SLIDE:SELF]", "[PITCH_CHOICE:HARMONIC_SERIES:SELF]",
                                        "[PITCH_CHOICE:VALVE_ROUTES_AIR:SELF]", "[PITCH_CHOICE:BP_IN_BELL:SELF]"};
    d.text.emplace_back(LINES[horn_pitch]);
    break;
  }
  case WIND_SINGLE_PIPE:
    // One pipe in ten is closed. It is always blown across the end, so choose_blowing is skipped
    // and the line is written directly.
    if (random_below(10) == 0) {
      closed = true;
      d.text.emplace_back("[SOUND_PRODUCTION:BLOW_OVER_OPENING_END:SELF]");
    } else {
      // A globular body takes neither a conical bore nor a bell, so those draws are made only for
      // the rest: 9 in 100 single pipes are globular and 81 in 100 are open tubes.
      if (random_below(10) == 0) globular = true;
      else {
        conical = random_below(2) == 0;
        bell = random_below(3) == 0;
      }
      method = choose_blowing(d);
    }
    if (random_below(3) == 0) {
      harmonics = true;
      d.text.emplace_back("[PITCH_CHOICE:HARMONIC_SERIES:SELF]");
      // Holes can be left out only when harmonics are there to select the pitch, so at least one
      // pitch choice is always written. About one single pipe in nine relies on harmonics alone.
      if (random_below(3) == 0) holes = false;
    }
    if (holes) {
      keyed = random_below(2) == 0;
      d.text.emplace_back(keyed ? "[PITCH_CHOICE:STOPPING_HOLE_KEY:SELF]" : "[PITCH_CHOICE:STOPPING_HOLE:SELF]");
    }
    break;
  case WIND_PIPE_SET:
    // Nine sets in ten are open. A closed set keeps the cylindrical default but, unlike a closed
    // single pipe, still draws its way of blowing below.
    if (random_below(10) != 0) {
      conical = random_below(2) == 0;
      bell = random_below(3) == 0;  // drawn, and never told
    } else {
      closed = true;
    }
    // Two to fifteen pipes.
    pipes = int32_t(random_below(14)) + 2;
    method = choose_blowing(d);
    d.text.emplace_back("[PITCH_CHOICE:SUBPART_CHOICE:SELF]");
    break;
  // The mouth organ. Its reeds and holes belong to the chest, so the lines name CHEST, and no way
  // of blowing is drawn.
  default:
    conical = random_below(2) == 0;
    bell = random_below(3) == 0;
    pipes = int32_t(random_below(14)) + 2;
    d.text.emplace_back("[SOUND_PRODUCTION:BLOW_OVER_FREE_REED:CHEST]");
    keyed = random_below(2) == 0;
    d.text.emplace_back(keyed ? "[PITCH_CHOICE:STOPPING_HOLE_KEY:CHEST]" : "[PITCH_CHOICE:STOPPING_HOLE:CHEST]");
    break;
  }
  d.text.emplace_back("[VOLUME_mB:0:10000]");
  // Bigger instruments sound lower, by 150 cents for each 1000 of size: 1050 at size 1000, -1800
  // at 20000 and -4650 at 39000.
  const int32_t low = 1200 - s * 6000 / 40000;
  // Spans three to four octaves in steps of a semitone. At size 20000 the top lies between 1800
  // and 3000.
  const int32_t high = low + 3600 + int32_t(random_below(13)) * 100;
  d.text.push_back(pitch_range_line(low, high));
  // The kind is tested first, so only horns spend this draw; half of them get crooks.
  if (kind == WIND_HORN && random_below(2) == 1) d.text.emplace_back("[TUNING:CROOKS:SELF]");

  std::string text = "The " + d.name + " is a ";
  append_size_words(text, s);
  // This switch makes no random draw of its own. Its wording can change without disturbing the
  // random sequence, as long as it reads the choices made above.
  switch (kind) {
  case WIND_BAGPIPE:
    text += "wind instrument through which constant air flow is maintained by use of a " + material_adjective(body_mat) +
            " bag, itself supplied by a " + material_adjective(blow_mat) + (bellows ? " bellows" : " blowpipe") + ".  ";
    text += std::string("The musician selects the pitch by ") + stop_holes(keyed) + " in the " +
            material_adjective(melody_mat) + " melody pipe attached to the bag.  ";
    text += std::string("The melody pipe is a ") + (conical ? "conical bore" : "cylindrical bore") + " " +
            (double_tube ? "double-tube" : "tube");
    if (bell) text += double_tube ? " with flared bells" : " with a flared bell";
    text += ".  ";
    // One drone opens the sentence with "A"; two or three open it with a capitalised number and
    // take the plural verb.
    text += (drones == 1 ? std::string("A") : capitalised_words(drones)) + " " + material_adjective(drone_mat) +
            " drone pipe" + (drones >= 2 ? "s provide" : " provides") + " constant accompaniment.  ";
    break;
  case WIND_HORN: {
    static const char *const SHAPES[] = {"straight", "curved", "looping"};
    static const char *const PITCH[] = {"by adjusting a slide", "by achieving higher and higher harmonics",
                                        "by pressing valves to route air through different tube",
                                        "by restricting air flow out of the bell"};
    text += std::string(SHAPES[shape]) + " " + material_adjective(own_mat) + " horn.  ";
    text += std::string("The musician blows into the instrument and selects pitch ") + PITCH[horn_pitch] + ".  ";
    break;
  }
  case WIND_SINGLE_PIPE: {
    // The order of the tests matters little to the result, since closed and globular pipes never
    // have `conical` set. A bell likewise occurs only on open tubes.
    text += closed ? "closed cylindrical" : globular ? "globular" : conical ? "conical bore" : "cylindrical bore";
    text += " " + material_adjective(own_mat) + " wind instrument";
    if (bell) text += " with a flared bell";
    text += ".  ";
    static const char *const BLOWS[] = {"The musician blows into the fipple at one end",
                                        "The musician blows across a hole in the side",
                                        "The musician blows across the end hole",
                                        "The musician blows over a single reed at one end",
                                        "The musician blows through a double reed at one end"};
    text += std::string(BLOWS[closed ? BLOW_END : method]) + ".  ";
    if (harmonics) {
      text += "The musician selects the pitch by achieving higher and higher harmonics";
      // With harmonics and holes together the sentence continues in the infinitive, so it cannot
      // use stop_holes, which gives the -ing form.
      if (!holes) text += ".  ";
      else text += std::string(" and can also ") + (keyed ? "press keys to stop holes" : "stop holes") + ".  ";
    } else {
      text += std::string("The musician selects the pitch by ") + stop_holes(keyed) + ".  ";
    }
    break;
  }
  case WIND_PIPE_SET: {
    text += "wind instrument consisting of " + instrument_count_words(pipes) + " adjacent " +
            (closed ? "closed" : conical ? "conical" : "cylindrical") + " " + material_adjective(own_mat) + " pipes.  ";
    static const char *const BLOWS[] = {"The musician blows into the fipple at the end of each pipe",
                                        "The musician blows across a hole in the side of each pipe",
                                        "The musician blows across the end of each pipe",
                                        "The musician blows over a single reed in each pipe",
                                        "The musician blows through a double reed in each pipe"};
    text += std::string(BLOWS[method]) + ".  ";
    break;
  }
  default:
    text += material_adjective(body_mat) + " wind instrument consisting of a central wind chest and " +
            instrument_count_words(pipes) + " " + (conical ? "conical" : "cylindrical") + " " + material_adjective(pipes_mat) +
            " pipes";
    if (bell) text += " with flared bells";
    text += ", fitted with free reeds.  ";
    text += std::string("The musician selects the pitch by ") + stop_holes(keyed) + ".  ";
    break;
  }
  append_pitch_range_sentence(text, low, high);
  d.finish(low, high, true, "PLAY_WIND_INSTRUMENT", text);
}

namespace {

// The value indexes VERBS in the description, so the order of both must match.
enum percussion_sound { SOUND_STRUCK, SOUND_SCRAPED, SOUND_PLUCKED, SOUND_SHAKEN, SOUND_RUBBED };
// The row of "bowl" in IDIOPHONE_WORDS. It must follow if the rows are reordered, because only
// bowls may be rubbed.
constexpr int32_t IDIOPHONE_BOWL = 3;

// Three times in four it gives 2 to 5 bodies, otherwise 2 to 20. The result is never 1.
int32_t draw_body_count()
{
  return random_below(4) == 0 ? int32_t(random_below(19)) + 2 : int32_t(random_below(4)) + 2;
}

}  // namespace

// Settles size, stand, drum or idiophone, and implement first, because everything later follows
// from them: which pieces are written, which part the sound lines name, whether the pitch can vary
// and how the sentences read. As with the wind family, pieces come before the header and the
// description comes last.
void generate_percussion_instrument(instrument_designst &d)
{
  // Gives 1000 to 79000 in steps of 1000, so percussion can pass the 40000 mark at which an
  // instrument is stationary even without a stand.
  const int32_t s = (int32_t(random_below(79)) + 1) * 1000;
  const bool stand = s >= 10000 && random_below(3) == 0;
  const bool drum = random_below(3) == 0;
  const bool implement = random_below(3) == 0;
  // Drawn even when there is no implement. `tool` in turn stays 0 in that case, which keeps the
  // lookup in IMPLEMENTS valid.
  const bool one_implement = random_below(2) == 1;
  int32_t tool = 0;
  if (implement) tool = int32_t(random_below(3));
  int32_t body_size, stand_size = 0, head_size = 0;
  // Splits the whole size among the pieces. At 20000 an idiophone on a stand gives 15000 and 5000,
  // a drum on a stand 14000, 4000 and 2000 for the head, and a drum alone 17000 and 3000. The
  // implement is not part of this: it is passed a fixed 1000.
  if (!drum) body_size = stand ? s * 3 / 4 : s, stand_size = stand ? s / 4 : 0;
  else if (stand) body_size = s * 7 / 10, stand_size = s / 5, head_size = s / 10;
  else body_size = s * 17 / 20, head_size = s * 3 / 20;

  int32_t bodies = 1, type = 0, shape = 0;
  if (!drum) {
    // An idiophone on a stand always has two or more bodies, and one without a stand has just one.
    if (stand) bodies = draw_body_count();
    type = int32_t(random_below(7));
  } else {
    // A drum has several bodies only on a stand, and then half the time. The draw comes before the
    // stand is looked at, so it is spent for every drum.
    if (!(random_below(2) == 1 || !stand)) bodies = draw_body_count();
    shape = int32_t(random_below(5));
  }
  static const char *const IDIOPHONE_WORDS[][2] = {{"bar", "bars"},           {"chime", "chimes"}, {"block", "blocks"},
                                                    {"bowl", "bowls"},         {"triangle", "triangles"},
                                                    {"bell", "bells"},         {"ring", "rings"}};
  static const char *const SHAPES[] = {"bowl-shaped", "tube", "barrel", "goblet", "hourglass"};
  static const char *const IMPLEMENTS[][2] = {{"mallet", "mallets"}, {"hammer", "hammers"}, {"stick", "sticks"}};
  const std::string body_plural = drum ? "drums" : IDIOPHONE_WORDS[type][1];
  const std::string body_word = bodies == 1 ? (drum ? "drum" : IDIOPHONE_WORDS[type][0]) : body_plural;
  const std::string implement_plural = IMPLEMENTS[tool][1];
  const std::string implement_word = one_implement ? IMPLEMENTS[tool][0] : implement_plural;
  // A lone idiophone with no stand and no implement. It has no BODY piece, so its material goes on
  // the instrument itself and its sound line names SELF.
  const bool one_piece = !drum && !implement && !stand;

  int32_t body_mat = -1, stand_mat = -1, head_mat = -1, implement_mat = -1;
  if (!one_piece) {
    std::string text = "The ";
    if (drum) text += std::string(SHAPES[shape]) + " ";
    text += d.name + " " + body_word + " make" + (bodies == 1 ? "s" : "") + " up the bulk of the instrument.";
    body_mat = d.write_piece("_BODY", body_word, body_plural, piece_material::hard, body_size, text);
  }
  if (stand)
    stand_mat = d.write_piece("_STAND", "stand", "stands", piece_material::hard, stand_size,
                              "The " + d.name + " stand is used to support the instrument.");
  // There is one head piece however many drums there are; only its wording turns plural.
  if (drum)
    head_mat = d.write_piece("_HEAD", bodies == 1 ? "head" : "heads", "heads", piece_material::flexible, head_size,
                             "The " + d.name + (bodies == 1 ? " head is" : " heads are") +
                                 " stretched over the instrument and used to produce sound.");
  if (implement)
    implement_mat = d.write_piece("_MALLET", implement_word, implement_plural, piece_material::hard, 1000,
                                  "The " + d.name + " " + implement_word + (one_implement ? " is" : " are") +
                                      " used by the musician to strike the instrument and produce sound.",
                                  true, 3);

  d.write_instrument_header(s);
  if (one_piece) {
    // The lone body chooses its material here, after the header, so that the line belongs to the
    // instrument. From size 40000 the material size doubles from 3 to 6.
    d.text.emplace_back(s < 40000 ? "[MATERIAL_SIZE:3]" : "[MATERIAL_SIZE:6]");
    body_mat = choose_hard_piece_material(d.text, d.entity);
  }
  // The same condition decides the word "stationary" in the description, so the two must change
  // together.
  if (s >= 40000 || stand) d.text.emplace_back("[PLACED_AS_BUILDING]");
  if (!one_piece) {
    d.text.emplace_back("[DOMINANT_MATERIAL_PIECE:BODY]");
    d.write_piece_line("BODY", "_BODY", body_word, body_plural, bodies != 1);
    if (stand) d.write_piece_line("STAND", "_STAND", "stand", "stands", false);
    if (drum) {
      if (bodies == 1) d.write_piece_line("HEAD", "_HEAD", "head", "heads", false);
      else d.write_piece_line("HEAD", "_HEAD", "heads", "heads", true);
    }
    if (implement) d.write_piece_line("MALLET", "_MALLET", implement_word, implement_plural, !one_implement);
  }
  d.text.emplace_back("[VOLUME_mB:0:10000]");
  // Such a drum has no definite pitch: it gets no range line, no tuning line and no membrane
  // position, and the description says so in place of the range.
  const bool large_drum = drum && s >= 40000;
  if (large_drum) d.text.emplace_back("[INDEFINITE_PITCH]");

  int32_t sound = SOUND_STRUCK;
  // Without an implement the player's body makes the sound. A drum is always struck and spends no
  // draw. An idiophone on a stand is plucked one time in three.
  if (!implement) {
    if (drum) d.text.emplace_back("[SOUND_PRODUCTION:STRUCK_BY_BP:HEAD]");
    else if (stand) {
      sound = random_below(3) == 0 ? SOUND_PLUCKED : SOUND_STRUCK;
      d.text.emplace_back(sound == SOUND_PLUCKED ? "[SOUND_PRODUCTION:PLUCKED_BY_BP:BODY]"
                                                 : "[SOUND_PRODUCTION:STRUCK_BY_BP:BODY]");
    } else {
      // Two times in three the sound stays struck; otherwise one of three ways is drawn, striking
      // among them. That makes 7 in 9 struck, 1 in 9 plucked and 1 in 9 shaken.
      if (random_below(3) == 0) {
        const int32_t way = int32_t(random_below(3));
        sound = way == 0 ? SOUND_PLUCKED : way == 1 ? SOUND_STRUCK : SOUND_SHAKEN;
      }
      d.text.emplace_back(sound == SOUND_PLUCKED  ? "[SOUND_PRODUCTION:PLUCKED_BY_BP:SELF]"
                          : sound == SOUND_SHAKEN ? "[SOUND_PRODUCTION:SHAKEN:SELF]"
                                                  : "[SOUND_PRODUCTION:STRUCK_BY_BP:SELF]");
    }
  } else if (!drum) {
    // Only bowls spend the first draw, and one in fifteen is rubbed. Everything else, including
    // the remaining bowls, is scraped one time in five.
    if (type == IDIOPHONE_BOWL && random_below(15) == 0) sound = SOUND_RUBBED;
    else sound = random_below(5) == 0 ? SOUND_SCRAPED : SOUND_STRUCK;
    d.text.emplace_back(sound == SOUND_RUBBED    ? "[SOUND_PRODUCTION:FRICTION:MALLET:BODY]"
                        : sound == SOUND_SCRAPED ? "[SOUND_PRODUCTION:SCRAPED:MALLET:BODY]"
                                                 : "[SOUND_PRODUCTION:STRUCK:MALLET:BODY]");
  } else {
    sound = random_below(5) == 0 ? SOUND_SCRAPED : SOUND_STRUCK;
    d.text.emplace_back(sound == SOUND_SCRAPED ? "[SOUND_PRODUCTION:SCRAPED:MALLET:HEAD]"
                                               : "[SOUND_PRODUCTION:STRUCK:MALLET:HEAD]");
  }

  // Records whether the player can vary the pitch, either by where a smaller drum's membrane is
  // struck or by choosing among several bodies. If not, the range below collapses to a single
  // pitch.
  bool changeable = false;
  if (drum && s < 40000) {
    d.text.emplace_back("[PITCH_CHOICE:MEMBRANE_POSITION:HEAD]");
    changeable = true;
  }
  if (bodies >= 2) {
    d.text.emplace_back(drum ? "[PITCH_CHOICE:SUBPART_CHOICE:HEAD]" : "[PITCH_CHOICE:SUBPART_CHOICE:BODY]");
    changeable = true;
  }
  if (drum && s < 40000) d.text.emplace_back("[TUNING:TIGHTENING:HEAD]");
  int32_t low = 0, high = 0;
  if (!large_drum) {
    // Falls by 60 cents for each 1000 of size: 2340 at size 1000, 1200 at 20000 and -2340 at
    // 79000.
    low = (80000 - s) * 4800 / 80000 - 2400;
    // One to two octaves, widened by up to two more as the bodies increase. With size 20000, 8
    // bodies and a draw of 1500, the span is 2100 and the range 1200 to 3300. The draw is spent
    // even if the pitch cannot change.
    int32_t span = (int32_t(random_below(13)) + 12) * 100;
    if (bodies >= 20) span += 2400;
    else if (bodies >= 14) span += 1800;
    else if (bodies >= 10) span += 1200;
    else if (bodies >= 6) span += 600;
    high = changeable ? low + span : low;
    d.text.push_back(pitch_range_line(low, high));
  }

  std::string text = "The " + d.name + " is a ";
  // Repeats the steps of append_size_words but must also call an instrument on a stand stationary
  // at smaller sizes. A stand needs at least 10000, so "mid-size stationary" covers 10000 to
  // 29000.
  if (s >= 60000) text += "huge stationary";
  else if (s >= 40000) text += "large stationary";
  else if (stand) text += s >= 30000 ? "large stationary" : "mid-size stationary";
  else if (s >= 30000) text += "large hand-held";
  else if (s >= 10000) text += "mid-size hand-held";
  else if (s >= 5000) text += "small hand-held";
  else text += "tiny hand-held";
  text += " percussion instrument.  It consists of ";
  if (!drum) {
    text += (bodies != 1 ? instrument_count_words(bodies) : std::string("a")) + " " + material_adjective(body_mat) + " " + body_word;
    if (stand) text += " attached to a " + material_adjective(stand_mat) + " stand";
  } else {
    // Shape 4 is the hourglass, the only one in SHAPES that takes "an".
    text += bodies != 1 ? instrument_count_words(bodies) : std::string(shape == 4 ? "an" : "a");
    text += std::string(" ") + SHAPES[shape] + " " + material_adjective(body_mat) + " " + body_word + " with ";
    text += bodies != 1 ? material_adjective(head_mat) + " heads" : "a " + material_adjective(head_mat) + " head";
    if (stand) text += std::string(" which rest") + (bodies == 1 ? "s" : "") + " on a " + material_adjective(stand_mat) + " stand";
  }
  text += ".  The musician ";
  // On a drum the player acts on the head, so that is named here, as in the sound lines; an
  // idiophone names its body.
  const std::string struck_part = drum ? std::string(bodies >= 2 ? "heads" : "head") : body_word;
  static const char *const VERBS[] = {"strikes", "scrapes", "plucks", "shakes", "rubs around the lip of"};
  text += std::string(VERBS[sound]) + " the " + struck_part;
  if (implement) text += std::string(" with ") + (one_implement ? "a " : "") + material_adjective(implement_mat) + " " + implement_word;
  text += ".  ";
  if (!large_drum) append_pitch_range_sentence(text, low, high);
  else text += "The instrument produces a complex sound that cannot be said to be of a single pitch.  ";
  // The same condition wrote the tightening line above, so the sentence appears exactly when that
  // line does.
  if (drum && s < 40000) text += "Tuning is accomplished by adjusting the tension of the head.  ";
  // A large drum passes 0 for both pitches, the values they started with.
  d.finish(low, high, false, "PLAY_PERCUSSION_INSTRUMENT", text);
}
