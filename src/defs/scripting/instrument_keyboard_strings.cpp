// The keyboard and stringed instrument families.

#include <algorithm>
#include <string>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/scripting/instrument_design.h"
#include "defs/scripting/instrument_text.h"

namespace {

// The kind is drawn as a number below 5 and compared with these values, so their order and count
// must match that draw.
enum keyboard_kind { KEYBOARD_PUMP, KEYBOARD_BELLOWS, KEYBOARD_FREE_REED, KEYBOARD_STRINGS, KEYBOARD_BELLS };

}  // namespace

void generate_keyboard_instrument(instrument_designst &d)
{
  // A multiple of 1000 from 1000 to 80000. The piece shares below divide by at most 20, so none of
  // them loses a remainder.
  int32_t s = (int32_t(random_below(80)) + 1) * 1000;
  const int32_t kind = int32_t(random_below(5));
  // Free reed instruments draw their size again and stay at 30000 or less. The first draw is still
  // spent, which keeps the order of draws the same for all kinds up to this point.
  if (kind == KEYBOARD_FREE_REED) s = (int32_t(random_below(30)) + 1) * 1000;
  const bool piped = kind == KEYBOARD_PUMP || kind == KEYBOARD_BELLOWS;
  int32_t keyboard_size, body_size, vib_size = 0, air_size = 0, count;
  // The shares of each kind add up to the full size. A pump instrument of 50000 has a keyboard of
  // 5000, a body and pipes of 20000 each and a pump of 5000, with 50 * 6 + 12 = 312 pipes. The
  // count is used for both the pitch range and the description.
  switch (kind) {
  case KEYBOARD_PUMP:
  case KEYBOARD_BELLOWS:
    keyboard_size = s / 10, body_size = s * 2 / 5, vib_size = s * 2 / 5, air_size = s / 10;
    count = (s / 1000) * 6 + 12;
    break;
  case KEYBOARD_FREE_REED:
    keyboard_size = s / 5, body_size = s * 3 / 5, air_size = s / 5;
    // The reeds are inside the body and are not counted in the description; the 1 only feeds the
    // pitch range.
    count = 1;
    break;
  case KEYBOARD_STRINGS:
    keyboard_size = s * 3 / 20, body_size = s * 4 / 5, vib_size = s / 20;
    count = s / 1000 + 12;
    break;
  default:
    keyboard_size = s / 5, body_size = s * 2 / 5, vib_size = s * 2 / 5;
    count = s / 1000 + 12;
    break;
  }
  std::string body_word = "case", body_plural = "cases";
  if (piped) {
    // The same limit of 40000 decides below whether the instrument is placed as a building, so a
    // console is a building and a chest is not.
    body_word = s < 40000 ? "chest" : "console";
    body_plural = body_word + "s";
  } else if (kind == KEYBOARD_FREE_REED) {
    body_word = "body", body_plural = "bodies";
  }
  const std::string vib_word = kind == KEYBOARD_STRINGS ? "strings" : kind == KEYBOARD_BELLS ? "bells" : "pipes";
  const bool pump = kind == KEYBOARD_PUMP;

  // The keyboard is the one piece that passes false for unimprovable.
  const int32_t keyboard_mat =
      d.write_piece("_KEYBOARD", "keyboard", "keyboards", piece_material::hard, keyboard_size,
                    "The " + d.name + " keyboard allows the musician to select the pitch of the instrument.", false);
  const int32_t body_mat = d.write_piece("_BODY", body_word, body_plural, piece_material::hard, body_size,
                                         "The " + d.name + " " + body_word + " is the housing for the workings of the instrument.");
  // The value -1 marks a piece this kind does not have. The description reads each of these only
  // in the branches whose kind wrote the piece.
  int32_t vib_mat = -1, air_mat = -1;
  // The tests here and for the bellows are repeated where the piece lines are written. They must
  // stay the same, or the instrument would list a piece with no tool, or leave one out.
  if (kind != KEYBOARD_FREE_REED)
    vib_mat = d.write_piece("_VIB", vib_word, vib_word,
                            kind == KEYBOARD_STRINGS ? piece_material::strings : piece_material::hard, vib_size,
                            "The " + d.name + " " + vib_word + " vibrate, producing the sound of the instrument.");
  if (kind != KEYBOARD_STRINGS && kind != KEYBOARD_BELLS)
    air_mat = d.write_piece("_BELLOWS", pump ? "pump" : "bellows", pump ? "pumps" : "bellows",
                            pump ? piece_material::hard : piece_material::flexible, air_size,
                            pump ? "The " + d.name + " pump is used to supply air to the instrument."
                                 : "The " + d.name + " bellows is used to send air through the instrument.");

  d.write_instrument_header(s);
  if (s >= 40000) d.text.emplace_back("[PLACED_AS_BUILDING]");
  // BODY is the type given to write_piece_line below, and each kind writes that piece. The
  // assembly reaction looks it up to decide the material of the finished instrument.
  d.text.emplace_back("[DOMINANT_MATERIAL_PIECE:BODY]");
  d.write_piece_line("KEYBOARD", "_KEYBOARD", "keyboard", "keyboards", false);
  d.write_piece_line("BODY", "_BODY", body_word, body_plural, false);
  if (kind != KEYBOARD_FREE_REED) d.write_piece_line("VIB", "_VIB", vib_word, vib_word, true);
  if (kind != KEYBOARD_STRINGS && kind != KEYBOARD_BELLS)
    d.write_piece_line("BELLOWS", "_BELLOWS", pump ? "pump" : "bellows", pump ? "pumps" : "bellows", false);

  // The larger the instrument, the lower it reaches: 20000 gives -1500 and 80000 gives -6000. The
  // product stays within 32 bits at the largest size.
  const int32_t low = s * -6000 / 80000;
  const int32_t r = int32_t(random_below(13));
  // The cap of 4800 decides for every kind but the free reed. Even a stringed keyboard of size
  // 1000 with r at 0 reaches (13 + 36) * 100 - 75 = 4825. A free reed of 10000 with r at 4 stays
  // below it, at 41 * 100 - 750 = 3350.
  const int32_t high = std::min((count + 36 + r) * 100 + low, 4800);
  d.text.push_back(pitch_range_line(low, high));

  // These record which lines were written, so that the description further down can tell the same
  // story without drawing again.
  bool plucked = false, volume_fixed = false, single_reed = false, free_reed = false, flue = false;
  switch (kind) {
  case KEYBOARD_STRINGS:
    plucked = random_below(2) == 1;
    // Plucked strings sound at one volume, while struck ones follow the player. The description
    // repeats this for the plucked case.
    volume_fixed = plucked;
    d.text.emplace_back(plucked ? "[SOUND_PRODUCTION:PLUCKED:BODY:VIB]" : "[SOUND_PRODUCTION:STRUCK:BODY:VIB]");
    break;
  case KEYBOARD_BELLS: d.text.emplace_back("[SOUND_PRODUCTION:STRUCK:BODY:VIB]"); break;
  case KEYBOARD_FREE_REED:
    d.text.emplace_back("[SOUND_PRODUCTION:AIR_OVER_FREE_REED:BELLOWS:BODY]");
    volume_fixed = true;
    break;
  default:
    volume_fixed = true;
    // Passes until a kind of pipe is written; a pass that wrote a reed line
    // ends the passes, so no line is written twice.
    for (;;) {
      // Each pass makes three separate draws, and each kind of pipe is taken two times in three.
      // All three fail once in 27 passes, and only then is another pass made. On leaving the loop
      // at least one of the three flags is therefore set.
      bool wrote = false;
      if (random_below(3) != 0) {
        d.text.emplace_back("[SOUND_PRODUCTION:AIR_OVER_REED:BELLOWS:VIB]");
        single_reed = wrote = true;
      }
      if (random_below(3) != 0) {
        d.text.emplace_back("[SOUND_PRODUCTION:AIR_OVER_FREE_REED:BELLOWS:VIB]");
        free_reed = wrote = true;
      }
      if (random_below(3) != 0) {
        d.text.emplace_back("[SOUND_PRODUCTION:AIR_AGAINST_FIPPLE:BELLOWS:VIB]");
        flue = true;
        // Leaves the loop, not the switch; the flue line is the last test, so nothing in the pass
        // is skipped.
        break;
      }
      if (wrote) break;
    }
    break;
  }
  // Equal bounds mean a fixed volume; otherwise it runs from 0 to the same maximum.
  d.text.emplace_back(volume_fixed ? "[VOLUME_mB:10000:10000]" : "[VOLUME_mB:0:10000]");
  d.text.emplace_back("[PITCH_CHOICE:KEYBOARD:KEYBOARD]");
  bool pedals = false;
  // The draw is made only from size 40000 up, so smaller instruments do not use up a random number
  // here. Reordering the tests would change all later draws.
  if (s >= 40000 && random_below(6) == 0 && kind != KEYBOARD_FREE_REED) {
    pedals = true;
    d.text.emplace_back("[PITCH_CHOICE:FOOT_PEDALS:VIB:BODY]");
  }

  // This local text is the description being built, while d.text holds the definition lines. Its
  // sentences end in two blanks; finish removes those left at the end.
  std::string text = "The " + d.name + " is a ";
  append_size_words(text, s);
  text += material_adjective(body_mat) + " musical instrument";
  switch (kind) {
  case KEYBOARD_PUMP:
  case KEYBOARD_BELLOWS: {
    text += " which uses a " + material_adjective(air_mat) +
            (pump ? " pump to send water into a chamber, ultimately supplying air to blow"
                  : " bellows to pressurize air, ultimately blowing it");
    text += " through any of " + instrument_count_words(count) + " " + material_adjective(vib_mat) + " pipes.  ";
    text += "The musician directs air through chosen pipes by playing a " + material_adjective(keyboard_mat) + " keyboard";
    if (pedals) text += " and a pedalboard";
    text += ".  ";
    // The tests go from three kinds down to one, because the shorter tests would also be true for
    // the fuller mixes. The last branch is reached only when flue pipes are the sole kind.
    if (single_reed && free_reed && flue) text += "The instrument has flue pipes and both single reed and free reed pipes.  ";
    else if (single_reed && free_reed) text += "The instrument has both single reed and free reed pipes.  ";
    else if (single_reed && flue) text += "The instrument has flue pipes and reed pipes.  ";
    else if (free_reed && flue) text += "The instrument has flue pipes and free reed pipes.  ";
    else if (single_reed) text += "All of the pipes are single reed.  ";
    else if (free_reed) text += "All of the pipes are free reed.  ";
    else text += "All of the pipes are flue pipes.  ";
    append_pitch_range_sentence(text, low, high);
    break;
  }
  case KEYBOARD_FREE_REED:
    text += ".  The musician uses a " + material_adjective(air_mat) + " bellows to send air over interior reeds.  ";
    text += "The desired pitch is selected using a " + material_adjective(keyboard_mat) + " keyboard.  ";
    append_pitch_range_sentence(text, low, high);
    break;
  case KEYBOARD_STRINGS:
    text += " which houses " + instrument_count_words(count) + " " + material_adjective(vib_mat) + " strings.  ";
    text += "The musician uses a " + material_adjective(keyboard_mat) + " keyboard ";
    if (pedals) text += "and a pedalboard ";
    text += "to select which of these strings are ";
    text += plucked ? "plucked.  " : "struck.  ";
    append_pitch_range_sentence(text, low, high);
    if (plucked) text += "The musician cannot control the volume.  ";
    break;
  default:
    text += " above which hang " + instrument_count_words(count) + " " + material_adjective(vib_mat) + " bells.  ";
    text += "The musician uses a " + material_adjective(keyboard_mat) + " keyboard ";
    if (pedals) text += "and a pedalboard ";
    text += "to select which of these bells are struck.  ";
    append_pitch_range_sentence(text, low, high);
    break;
  }
  // The third argument tells the sound plan whether air makes the sound, which is true for the
  // pump, bellows and free reed kinds.
  d.finish(low, high, kind != KEYBOARD_STRINGS && kind != KEYBOARD_BELLS, "PLAY_KEYBOARD_INSTRUMENT", text);
}

namespace {

// Drawn as a number below 4 and used as the index of the LAYOUT sentences, so the order here and
// there must agree.
enum string_build { BUILD_NECK, BUILD_FRAME, BUILD_FLAT, BUILD_YOKE };
// The order is that of the SOUND table, and a flat instrument draws its exciter straight from
// these four numbers.
enum string_exciter { EXCITE_BOW, EXCITE_PLECTRUM, EXCITE_HAMMERS, EXCITE_FINGERS };

// One or two strings one time in thirty, else the build's own spread.
int32_t draw_string_count(int32_t build)
{
  // One time in five this gives 2 to 6 strings, otherwise 7 to 60. These two builds never have a
  // single string, which is why their piece descriptions can say "strings" without a test.
  if (build == BUILD_FRAME || build == BUILD_YOKE)
    return random_below(5) == 0 ? int32_t(random_below(5)) + 2 : int32_t(random_below(54)) + 7;
  if (random_below(30) == 0) return random_below(2) == 1 ? 2 : 1;
  // A neck usually carries 3 to 6 strings and one time in five 7 to 30.
  if (build == BUILD_NECK) return random_below(5) == 0 ? int32_t(random_below(24)) + 7 : int32_t(random_below(4)) + 3;
  // A flat body turns the odds round: usually 7 to 60 strings, and one time in five 3 to 6.
  return random_below(5) == 0 ? int32_t(random_below(4)) + 3 : int32_t(random_below(54)) + 7;
}

}  // namespace

void generate_stringed_instrument(instrument_designst &d)
{
  // From 1000 to 39000. Only the frame and flat builds draw again, up to 79000, so only they can
  // reach the 40000 that makes an instrument a building or allows pedals.
  int32_t s = (int32_t(random_below(39)) + 1) * 1000;
  const int32_t build = int32_t(random_below(4));
  if (build == BUILD_FRAME || build == BUILD_FLAT) s = (int32_t(random_below(79)) + 1) * 1000;
  int32_t m = draw_string_count(build);
  // Small instruments cannot hold many strings. A draw of 30 becomes 6 at size 4000 and 12 at size
  // 9000, and stays 30 from 10000 up. The limits never bring a count below 2 that was not there
  // already.
  if (s < 5000) m = std::min(m, 6);
  else if (s < 10000) m = std::min(m, 12);
  const bool several = m >= 2;

  int32_t first_size = 0, body_size, strings_size;
  // The shares add up to the whole size: a neck instrument of 20000 has a neck of 3000, a body of
  // 16000 and strings of 1000. A flat instrument has no first piece, so its body takes 19 parts of
  // 20.
  switch (build) {
  case BUILD_NECK: first_size = s * 3 / 20, body_size = s * 4 / 5, strings_size = s / 20; break;
  case BUILD_FRAME: first_size = s * 3 / 10, body_size = s * 3 / 5, strings_size = s / 10; break;
  case BUILD_FLAT: body_size = s * 19 / 20, strings_size = s / 20; break;
  default: first_size = s * 3 / 20, body_size = s * 4 / 5, strings_size = s / 20; break;
  }
  const std::string body_word = build == BUILD_YOKE ? "sound-chest" : "body";
  const std::string body_plural = build == BUILD_YOKE ? "sound-chests" : "bodies";

  // Stays -1 for the flat build, whose description never mentions a first piece.
  int32_t first_mat = -1;
  if (build == BUILD_NECK)
    first_mat = d.write_piece("_NECK", "neck", "necks", piece_material::hard, first_size,
                              "The " + d.name + " neck allows the musician room to stop " +
                                  (several ? "strings" : "the string") + " and select the pitch of the instrument.");
  else if (build == BUILD_FRAME)
    first_mat = d.write_piece("_FRAME", "frame", "frames", piece_material::hard, first_size,
                              "The strings of the instrument are attached to the " + d.name + " frame.");
  else if (build == BUILD_YOKE)
    first_mat = d.write_piece("_YOKE", "yoke", "yokes", piece_material::hard, first_size,
                              "The strings of the instrument are attached to the " + d.name + " yoke.");
  std::string body_text;
  if (build == BUILD_NECK || build == BUILD_FLAT)
    body_text = "The " + d.name + " body of the instrument vibrates with the string" + (several ? "s" : "") + ", producing sound.";
  else if (build == BUILD_FRAME)
    body_text = "The " + d.name + " body of the instrument vibrates with the strings, producing sound.";
  else
    body_text = "The " + d.name + " sound-chest of the instrument vibrates with the strings, producing sound.";
  const int32_t body_mat = d.write_piece("_BODY", body_word, body_plural, piece_material::hard, body_size, body_text);

  int32_t exciter;
  // Hammers are possible only on a flat instrument. The other builds choose among the remaining
  // three, and a frame between plectrum and fingers alone.
  if (build == BUILD_FRAME) exciter = random_below(2) == 1 ? EXCITE_PLECTRUM : EXCITE_FINGERS;
  else if (build == BUILD_FLAT) exciter = int32_t(random_below(4));
  else {
    const int32_t e = int32_t(random_below(3));
    exciter = e == 0 ? EXCITE_BOW : e == 1 ? EXCITE_PLECTRUM : EXCITE_FINGERS;
  }
  // The draw is made only for a neck, where a bowl appears one time in twenty. The result is kept
  // because the piece, its piece line, its sound line and its sentence all depend on it.
  const bool neck_bowl = build == BUILD_NECK && random_below(20) == 0;

  // The suffix has no underscore, and the piece lines below use it in the same form. The plural is
  // "strings" even for one string, because the reaction writer recognises pieces made from thread
  // by that ending.
  const int32_t strings_mat =
      d.write_piece("STRINGS", several ? "strings" : "string", "strings", piece_material::strings, strings_size,
                    "The " + d.name + (several ? " strings vibrate" : " string vibrates") +
                        ", causing the instrument to produce sound.");
  int32_t exciter_mat = -1, bowl_mat = -1;
  // Fingers need no piece, so exciter_mat stays -1 and no PROD line is written.
  if (exciter != EXCITE_FINGERS) {
    const char *word = exciter == EXCITE_BOW ? "bow" : exciter == EXCITE_PLECTRUM ? "plectrum" : "hammers";
    const char *plural = exciter == EXCITE_BOW ? "bows" : exciter == EXCITE_PLECTRUM ? "plectra" : "hammers";
    const char *action = exciter == EXCITE_BOW        ? " bow is drawn across the string"
                         : exciter == EXCITE_PLECTRUM ? " plectrum plucks the string"
                                                      : " hammers strike the string";
    // These sizes are fixed and do not come out of the instrument's own size: 100 for a plectrum,
    // 2000 for a bow or hammers.
    exciter_mat = d.write_piece("_PROD", word, plural, piece_material::hard, exciter == EXCITE_PLECTRUM ? 100 : 2000,
                                "The " + d.name + action + (several ? "s" : "") + " of the instrument.", true, 3);
  }
  if (neck_bowl)
    bowl_mat = d.write_piece("_NECK_RES", "neck bowl", "neck bowls", piece_material::hard, 2000,
                             "The " + d.name + " neck bowl vibrates with the rest of the instrument, producing sound.",
                             true, 3);

  d.write_instrument_header(s);
  if (s >= 40000) d.text.emplace_back("[PLACED_AS_BUILDING]");
  // The named piece must be one this build has written. The frame is named only for the frame
  // build, and the body exists in all four.
  d.text.emplace_back(build == BUILD_FRAME ? "[DOMINANT_MATERIAL_PIECE:FRAME]" : "[DOMINANT_MATERIAL_PIECE:BODY]");
  if (build == BUILD_NECK) d.write_piece_line("NECK", "_NECK", "neck", "necks", false);
  if (build == BUILD_FRAME) d.write_piece_line("FRAME", "_FRAME", "frame", "frames", false);
  if (build == BUILD_YOKE) d.write_piece_line("YOKE", "_YOKE", "yoke", "yokes", false);
  d.write_piece_line("BODY", "_BODY", body_word, body_plural, false);
  // Several strings form one piece whose name is always plural; a lone string is an ordinary piece
  // with a singular and a plural.
  if (several) d.write_piece_line("STRINGS", "STRINGS", "strings", "strings", true);
  else d.write_piece_line("STRINGS", "STRINGS", "string", "strings", false);
  if (exciter == EXCITE_PLECTRUM) d.write_piece_line("PROD", "_PROD", "plectrum", "plectra", false);
  else if (exciter == EXCITE_HAMMERS) d.write_piece_line("PROD", "_PROD", "hammers", "hammers", true);
  else if (exciter == EXCITE_BOW) d.write_piece_line("PROD", "_PROD", "bow", "bows", false);
  if (neck_bowl) d.write_piece_line("NECK_RES", "_NECK_RES", "neck bowl", "neck bowls", false);
  d.text.emplace_back("[VOLUME_mB:0:10000]");
  // Indexed by exciter, in the order of its enum. The entry for fingers names no PROD piece, as
  // none was made.
  static const char *const SOUND[] = {"[SOUND_PRODUCTION:BOWED:PROD:STRINGS]", "[SOUND_PRODUCTION:PLUCKED:PROD:STRINGS]",
                                      "[SOUND_PRODUCTION:STRUCK:PROD:STRINGS]", "[SOUND_PRODUCTION:PLUCKED_BY_BP:STRINGS]"};
  d.text.emplace_back(SOUND[exciter]);
  if (neck_bowl) d.text.emplace_back("[SOUND_PRODUCTION:RESONATOR:NECK_RES]");

  int32_t sympathetic = 0, drones = 0;
  bool pitch_chosen = false, frets = false, stopping = false, pedals = false, bridges = false, levers = false;
  if (several) {
    // With at least two strings the bound is 1 or more. The draw gives c from 0 to m / 2 - 1, so t
    // is at most half the strings and at least one main string remains.
    const int32_t c = int32_t(random_below(uint32_t(m / 2)));
    const int32_t x1 = int32_t(random_below(10));
    const int32_t x2 = int32_t(random_below(10));
    const int32_t t = c + 1;
    // Each special sort appears when its own draw is 0, one time in ten. The number t then goes
    // wholly to that sort, or is divided if both came up.
    if (x1 != 0 && x2 == 0) drones = t;
    else if (x1 == 0 && x2 != 0) sympathetic = t;
    else if (x1 == 0 && x2 == 0 && t >= 2) {
      // The condition t >= 2 keeps c at 1 or more, so the bound is never 0. The parts always add
      // up to t, with at least one string each: for m = 12, c = 4 and a = 1 there are 2
      // sympathetic strings and 3 drones, which leaves 7 main ones.
      const int32_t a = int32_t(random_below(uint32_t(c)));
      sympathetic = a + 1;
      drones = c - a;
    }
    d.text.emplace_back("[PITCH_CHOICE:SUBPART_CHOICE:STRINGS]");
    pitch_chosen = true;
  }
  const int32_t main_strings = m - sympathetic - drones;
  if (build == BUILD_NECK) {
    // A neck either has frets or is stopped directly, so exactly one of the two lines is written.
    frets = random_below(2) == 1;
    stopping = !frets;
    d.text.emplace_back(frets ? "[PITCH_CHOICE:STOPPING_FRET:STRINGS:NECK]"
                              : "[PITCH_CHOICE:STOPPING_AGAINST_BODY:STRINGS:NECK]");
    pitch_chosen = true;
  }
  // The draw comes first and so is made for every flat instrument. A single string is stopped
  // whatever was drawn, as it has no other strings to choose between and would otherwise be left
  // with one pitch.
  if (build == BUILD_FLAT && (random_below(2) == 1 || m == 1)) {
    stopping = true;
    d.text.emplace_back("[PITCH_CHOICE:STOPPING_AGAINST_BODY:STRINGS:BODY]");
    pitch_chosen = true;
  }
  if (s >= 40000 && random_below(6) == 0) {
    pedals = true;
    d.text.emplace_back("[PITCH_CHOICE:FOOT_PEDALS:STRINGS:BODY]");
    pitch_chosen = true;
  }
  // A size of 20000 gives -1800. The slope is steeper than for keyboards.
  const int32_t low = s * -3600 / 40000;
  const int32_t r = int32_t(random_below(13));
  int32_t span = (r + 36) * 100;
  // More strings widen the range in steps, tested from the largest down. With 12 strings and r at
  // 4 the span is 4000 + 600 = 4600, so an instrument of 20000 runs from -1800 to 2800. No upper
  // cap applies here.
  if (m >= 60) span += 2400;
  else if (m >= 40) span += 1800;
  else if (m >= 20) span += 1200;
  else if (m >= 6) span += 600;
  const int32_t high = pitch_chosen ? low + span : low;
  d.text.push_back(pitch_range_line(low, high));
  // Bridges replace the pegs and are possible only on a flat body. Levers are drawn separately and
  // come in addition to either.
  if (build == BUILD_FLAT) bridges = random_below(2) == 1;
  d.text.emplace_back(bridges ? "[TUNING:ADJUSTABLE_BRIDGES:STRINGS]" : "[TUNING:PEGS:STRINGS]");
  if (random_below(4) == 0) {
    levers = true;
    d.text.emplace_back("[TUNING:LEVERS:STRINGS]");
  }

  std::string text = "The " + d.name + " is a ";
  append_size_words(text, s);
  text += material_adjective(strings_mat) + "-stringed instrument";
  switch (build) {
  case BUILD_NECK:
    text += " with a " + material_adjective(first_mat) + " neck connecting to a " + material_adjective(body_mat) + " body";
    break;
  case BUILD_FRAME:
    text += " with a " + material_adjective(first_mat) + " frame and a " + material_adjective(body_mat) + " body";
    break;
  case BUILD_YOKE:
    text += " with a " + material_adjective(first_mat) + " yoke and a " + material_adjective(body_mat) + " body";
    break;
  default: text += " with a " + material_adjective(body_mat) + " body"; break;
  }
  text += ".  ";
  // Indexed by build. Each entry stops in mid-sentence so that "the musician" and the playing
  // phrase can follow it.
  static const char *const LAYOUT[] = {"The strings are tied from the top of the neck down over the body and",
                                       "The strings are suspended from the frame down to the body and",
                                       "The instrument rests flat as",
                                       "The strings are suspended from the yoke down to the body and"};
  text += LAYOUT[build];
  text += " the musician ";
  const bool special = sympathetic + drones > 0;
  std::string phrase;
  // The word "main" is used only when sympathetic or drone strings exist to be told apart. Two
  // strings with one drone give "the main string".
  if (main_strings != 1) phrase = "the " + instrument_count_words(main_strings) + (special ? " main" : "") + " strings";
  else if (special) phrase = "the main string";
  else phrase = "the string";
  switch (exciter) {
  case EXCITE_BOW: text += "plays " + phrase + " with a " + material_adjective(exciter_mat) + " bow"; break;
  case EXCITE_PLECTRUM: text += "picks " + phrase + " with a " + material_adjective(exciter_mat) + " plectrum"; break;
  case EXCITE_HAMMERS: text += "strikes " + phrase + " with " + material_adjective(exciter_mat) + " hammers"; break;
  default: text += "plucks " + phrase; break;
  }
  text += ".  ";
  if (sympathetic == 1) text += "Another string vibrates in sympathy and is rarely played itself.  ";
  else if (sympathetic > 1) {
    std::string words = instrument_count_words(sympathetic);
    // The number opens the sentence here, so its first word needs a capital; the helper changes
    // the string in place.
    capitalize_string_first_word(words);
    text += words + " other strings vibrate in sympathy and are rarely played themselves.  ";
  }
  if (drones > 0) {
    if (drones == 1) text += "A drone string is";
    else {
      std::string words = instrument_count_words(drones);
      capitalize_string_first_word(words);
      text += words + " drone strings are";
    }
    // Only hammers strike the drones; with a bow they are described as plucked, like the rest.
    text += exciter == EXCITE_HAMMERS ? " occasionally struck.  " : " occasionally plucked.  ";
  }
  if (build == BUILD_NECK) {
    if (frets) text += "Frets on the neck allow the musician to alter the pitch.  ";
    else text += std::string("The musician can alter the pitch of ") + (m == 1 ? "the" : "a") + " string by stopping it against the neck.  ";
  }
  // Only the flat build reaches this line with stopping against the body; the neck build has its
  // own sentence above.
  if (build == BUILD_FLAT && stopping)
    text += std::string("The musician can alter the pitch of ") + (m == 1 ? "the" : "a") + " string by stopping it against the body.  ";
  text += bridges ? "Tuning is possible with adjustable bridges.  " : "Tuning is accomplished by pegs.  ";
  if (levers) text += "Tuning is also possible using small levers.  ";
  if (pedals) text += "Pitch can also be altered by pedals.  ";
  append_pitch_range_sentence(text, low, high);
  if (neck_bowl) text += "A " + material_adjective(bowl_mat) + " bowl is attached to the neck to provide additional overtones.  ";
  // The air argument is false for every stringed instrument.
  d.finish(low, high, false, "PLAY_STRINGED_INSTRUMENT", text);
}
