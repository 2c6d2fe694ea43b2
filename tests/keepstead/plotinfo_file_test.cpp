// The keepstead information section and the records it carries: a filled
// play state writes the same bytes after a read, the gates of older files,
// and the damaged or dangling values a read must survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/support/record_bytes.h"
#include "core/support/record_round_trip.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "keepstead/heist.h"
#include "keepstead/meeting_script.h"
#include "keepstead/plotinfo.h"
#include "keepstead/script_context.h"
#include "keepstead/squad_making.h"
#include "keepstead/visit_records.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Passed as the version when a read should consume the whole record. The section writer takes no
// version, so older files are imitated by reading current bytes under a smaller number, or by
// cutting bytes out first where an older layout has a gap in the middle.
constexpr int32_t CURRENT = CURRENT_SAVE_VERSION;

// Builds raw bytes, 4 for each value with the low byte first, for use both as hand-made input and
// as the expected tail or whole of a written record.
std::vector<uint8_t> ints(std::initializer_list<int32_t> values)
{
  std::vector<uint8_t> out;
  for (int32_t v : values) put_int32(out, v);
  return out;
}

// Two units in the world (ids 3 and 8), taken out again at the end; the
// meeting view left as a new game has it.
struct plotinfo_file : testing::Test {
  // The folder whose errorlog.txt `log` reads. Tests compare the whole text of that log, so one
  // extra or missing line fails them.
  scratch_working_folder cwd;
  unitst unit3, unit8;
  // Copied as a member initialiser, so the world's list is saved before the constructor body
  // replaces it. The destructor must put it back, because the replacement points at two units that
  // are members of this fixture and end with it.
  std::vector<unitst *> saved_units = world.units_all;

  plotinfo_file()
  {
    unit3.id = 3;
    unit8.id = 8;
    world.units_all = {&unit3, &unit8};
    // The view is a global that the section writes and reads along with the play state. Resetting
    // it before and after each test keeps a selection from pointing into a play state that an
    // earlier test has already destroyed.
    game.main_interface.meeting_text_view.reset();
  }
  ~plotinfo_file() override
  {
    world.units_all = saved_units;
    game.main_interface.meeting_text_view.reset();
  }

  std::string log() const { return read_text_file(cwd.file("errorlog.txt")); }

  // The result depends on more than `plot`: the meeting view in `game` and the global
  // `squad_change_flags` go into the same bytes. Two calls can be compared only when those globals
  // hold the same values both times.
  static std::vector<uint8_t> section_bytes(const plotinfost &plot)
  {
    return record_bytes([&](compressed_filest &f) { plot.write_file(f); });
  }

  // A play state with the blank fixed records the space allocation would
  // make for `like`, read from `bytes` as `version`.
  static bool read_section(plotinfost &into, const plotinfost &like, const std::vector<uint8_t> &bytes,
                           int32_t version, bool *all = nullptr)
  {
    // The blank records must exist before the read, which fills them in place. They are appended,
    // so `into` should start with these five lists empty. When given, `all` reports whether the
    // read used up every byte, and that is how tests tell a fully read file from one whose newer
    // tail was left alone.
    make_blank_fixed_lists(into, like);
    return read_record_bytes(bytes, [&](compressed_filest &f) { return into.read_file(f, version); }, all);
  }

  // Copies only the lengths of five lists, never a value, so whatever the tests later find in
  // these records came from the bytes. For two pair slots in `like`, `into` gets two new ones.
  static void make_blank_fixed_lists(plotinfost &into, const plotinfost &like)
  {
    auto &v = into.section_values;
    for (size_t i = 0; i < like.caravans.size(); ++i) into.caravans.push_back(new caravan_recordst());
    for (size_t i = 0; i < like.diplomat_meetings.size(); ++i)
      into.diplomat_meetings.push_back(new diplomat_meetingst());
    for (size_t i = 0; i < like.section_values.pair_slots.size(); ++i) v.pair_slots.push_back(new pair_slotst());
    for (size_t i = 0; i < like.punishments.size(); ++i) into.punishments.push_back(new punishmentst());
    for (size_t i = 0; i < like.section_values.slot_entries.size(); ++i)
      v.slot_entries.push_back(new pair_slot_entryst());
  }
};

// Every kind of record the section holds, each with values a new record
// would not have.
void fill(plotinfost &p, unitst &unit3, unitst &unit8)
{
  auto &v = p.section_values;
  v.end_kind = 2;
  v.conqueror_entity_id = 12;
  v.timed_record.state = 1;
  v.timed_record.ids = {4, 5};
  // Only the second place gets a unit, and that unit is in the fixture's world list. The read can
  // therefore turn what was saved back into the same pointer, and the empty first place must stay
  // empty.
  v.timed_record.units[1] = &unit8;
  // Values deep inside large tables, here and in the tables below, make a table that is cut short
  // or shifted show up in the byte comparison.
  v.table9[151] = -7;
  v.wilderness_irritation = 900;
  v.tables14[6143] = 11;
  v.series16[2][5] = {1, 2};
  v.aid_requesters = {3};
  v.training_assignments.push_back({3, 8, 1});
  v.t57_g[9] = 5;
  v.value57 = 6;
  v.t58_d[0] = 7;
  v.value58 = 8;

  auto *caravan = new caravan_recordst();
  caravan->entity_id = 20;
  caravan->time_remaining = 502;
  caravan->statistics.job_counts[6][257] = 9;
  caravan->request_table = std::make_unique<request_tablest>();
  caravan->request_table->slots[106] = {1};
  caravan->request_holder = std::make_unique<request_holderst>();
  caravan->request_holder->list = std::make_unique<request_listst>();
  caravan->request_holder->list->sixth = {1, 0};
  p.caravans.push_back(caravan);

  auto *meeting = new diplomat_meetingst();
  meeting->civ_id = 20;
  meeting->first_text = "Welcome";
  meeting->priorities = std::make_unique<request_prioritiesst>();
  meeting->priorities->slots[0] = {3};
  // One variable of each kind, in a fixed order. The round trip test casts by position, so the
  // unit variable has to stay first and the number variable second.
  auto *unit_var = new active_script_var_unitst();
  unit_var->name = "speaker";
  unit_var->unit = &unit3;
  auto *number_var = new active_script_var_longst();
  number_var->name = "count";
  number_var->value = -5;
  meeting->live_vars = {unit_var, number_var};
  meeting->terms.push_back(std::make_unique<meeting_termst>());
  meeting->terms.back()->kind = 4;
  meeting->terms.back()->table = std::make_unique<request_tablest>();
  p.diplomat_meetings.push_back(meeting);

  auto *invasion = new invasionst();
  invasion->id = 1;
  invasion->flags = 3;
  invasion->entries.push_back(new invasion_entryst());
  invasion->entries.back()->lists[2] = {9};
  invasion->grid.allocate(1, 2, 1);
  // The block is entered twice by hand: the cell gives its place in the grid and `blocks` lists
  // it. The read has to rebuild both. Byte 255 is the last of the block's 256, so a block read one
  // byte short would be noticed.
  invasion->grid.cell(0, 1, 0) = new tile_mask_gridst::blockst{};
  invasion->grid.blocks.push_back(invasion->grid.cell(0, 1, 0));
  (*invasion->grid.cell(0, 1, 0))[255] = 1;
  invasion->t22_z[99] = 4;
  invasion->values30[3] = 2;
  p.invasions.list.push_back(invasion);
  p.invasions.next_id = 2;

  // Two slots and two entries, with only the second entry linked, and linked to the second slot. A
  // read that fell back to the first slot, or gave every entry a slot, would not pass.
  v.pair_slots = {new pair_slotst(), new pair_slotst()};
  v.pair_slots[1]->first_unit_id = 8;
  p.punishments = {new punishmentst()};
  p.punishments[0]->victim_unit_ids = {8};
  v.slot_entries = {new pair_slot_entryst(), new pair_slot_entryst()};
  v.slot_entries[1]->slot = v.pair_slots[1];
  v.slot_entries[1]->first_key = 5;
  // This changes the global view, not `p`. The file keeps the selected entry's slot and keys
  // rather than its place in the list, so `keys[0]` has to repeat the entry's `first_key` of 5 for
  // the entry to be found again.
  auto &view = game.main_interface.meeting_text_view;
  view.flags = MEETING_VIEW_SELECTED;
  view.selected = v.slot_entries[1];
  view.keys[0] = 5;
  view.keys[1] = -1;
  view.second_flag = true;

  p.kitchen_mat_indices = {2};
  p.economic_stone = {1, 0};
  p.price_factors[31] = {128, 64, 32};
  // Only the middle of three setters is a unit. The nulls on both sides must keep their places,
  // since setters and factors belong together by position.
  p.price_setters[31] = {nullptr, &unit3, nullptr};
  p.recenter[15].name = "Gate";
  p.recenter[15].kind = 1;
  p.recenter[15].id = 8;
  auto *dead = new death_recordst();
  dead->unit_id = 4;
  dead->figure_id = 40;
  dead->year = 120;
  dead->tick = 3000;
  dead->ghost_kind = 5;
  p.dead_citizens.push_back(dead);
  p.citizens_lost_recent = 1;
  p.citizens_lost_total = 6;
  p.citizens_lost_by_profession = {0, 2, 4};
  v.extra_recenter_locations.push_back(new recenter_locationst());
  p.difficulty.resident_dig_speed = 150;
  auto *point = new patrol_pointst();
  point->id = 7;
  point->name = "Well";
  p.waypoints.points.push_back(point);
  p.waypoints.marks.push_back({});
  auto *burrow = new burrowst();
  burrow->id = 0;
  burrow->units = {3};
  burrow->symbol_color_b[2] = 1;
  p.burrows.list.push_back(burrow);
  p.burrows.next_id = 1;
  p.squad_alerts.create_alert()->name = "No alert";
  p.squad_routines.create_routine("Off duty");
  p.item_kind_lists.third[112] = {4};
  p.hunter_ammunition.push_back(new ammunition_specst());
  auto *route = new hauling_routest();
  route->id = 1;
  route->stops.push_back(new hauling_stopst());
  route->stops.back()->rules.emplace_back();
  route->stops.back()->pairs.emplace_back(4, 5);
  p.hauling_routes.list.push_back(route);
  auto *detail = new work_detailst();
  detail->name = "Miners";
  detail->labors[93] = 1;
  p.standing_orders.work_details.push_back(detail);
  v.keyed_records.push_back(new keyed_recordst());
  v.keyed_records.back()->heads[0] = 3;
  v.pairs52.emplace_back(1, 2);
}

TEST_F(plotinfo_file, AFilledPlayStateReadsBackAndWritesTheSameBytes)
{
  plotinfost written;
  fill(written, unit3, unit8);
  const std::vector<uint8_t> bytes = section_bytes(written);
  // `fill` left the view set. Without this reset, a read that skipped the view would still write
  // the same bytes afterwards, because the old values would simply be written a second time.
  game.main_interface.meeting_text_view.reset();

  plotinfost back;
  bool all = false;
  ASSERT_TRUE(read_section(back, written, bytes, CURRENT, &all));
  EXPECT_TRUE(all);
  // Writing the copy again checks every value the section carries without naming each one. A value
  // that is neither written nor read would slip through, which is why single values and links are
  // also checked by name below.
  EXPECT_EQ(section_bytes(back), bytes);

  // Links come back as links.
  EXPECT_EQ(back.section_values.slot_entries[1]->slot, back.section_values.pair_slots[1]);
  EXPECT_EQ(game.main_interface.meeting_text_view.selected, back.section_values.slot_entries[1]);
  EXPECT_EQ(back.section_values.timed_record.units[1], &unit8);
  const std::vector<unitst *> setters = {nullptr, &unit3, nullptr};
  EXPECT_EQ(back.price_setters[31], setters);
  // `fill` never touches the totals. The read gives them the length of the factors and setters
  // beside them, three here.
  EXPECT_EQ(back.price_totals[31].size(), 3u);
  ASSERT_EQ(back.diplomat_meetings[0]->live_vars.size(), 2u);
  EXPECT_EQ(static_cast<active_script_var_unitst *>(back.diplomat_meetings[0]->live_vars[0])->unit, &unit3);
  EXPECT_EQ(static_cast<active_script_var_longst *>(back.diplomat_meetings[0]->live_vars[1])->value, -5);
  EXPECT_EQ((*back.invasions.list[0]->grid.cell(0, 1, 0))[255], 1);
  EXPECT_EQ(back.invasions.list[0]->grid.blocks.size(), 1u);
  // The keepstead's dead and its losses.
  ASSERT_EQ(back.dead_citizens.size(), 1u);
  EXPECT_EQ(back.dead_citizens[0]->figure_id, 40);
  EXPECT_EQ(back.dead_citizens[0]->tick, 3000);
  EXPECT_EQ(back.dead_citizens[0]->ghost_kind, 5);
  EXPECT_EQ(back.citizens_lost_total, 6);
  EXPECT_EQ(back.citizens_lost_by_profession, (std::vector<int16_t>{0, 2, 4}));
}

TEST_F(plotinfo_file, TheLastTablesByVersion)
{
  // Only the tables differ from a new play state: the records with gates
  // of their own (invasions) stay empty.
  plotinfost written;
  written.section_values.t57_g[9] = 5;
  written.section_values.value57 = 6;
  written.section_values.t58_d[0] = 7;
  written.section_values.value58 = 8;
  const std::vector<uint8_t> bytes = section_bytes(written);

  // 3523 reads the first table; the second's value becomes 0, its table
  // keeps what it held.
  plotinfost at3523;
  // Starting values that differ from the written 7 and 8 tell three outcomes apart: read from the
  // file, set to 0, or left alone. The table must still hold 42, while the 9 must become 0.
  at3523.section_values.t58_d[0] = 42;
  at3523.section_values.value58 = 9;
  // Starts as true so that the false expected below must have been set by the read itself.
  bool all = true;
  // The returned success is not checked, as only what the read left in the two tables and their
  // values matters here.
  read_section(at3523, written, bytes, 3523, &all);
  EXPECT_FALSE(all);
  EXPECT_EQ(at3523.section_values.value57, 6);
  EXPECT_EQ(at3523.section_values.t57_g[9], 5);
  EXPECT_EQ(at3523.section_values.value58, 0);
  EXPECT_EQ(at3523.section_values.t58_d[0], 42);

  // 3522 reads neither: both values 0, both tables as they were.
  plotinfost at3522;
  // 41 differs from the written 5 and 9 differs from the written 6, so a table read by mistake and
  // a value left uncleared would both be seen.
  at3522.section_values.t57_g[9] = 41;
  at3522.section_values.value57 = 9;
  read_section(at3522, written, bytes, 3522);
  EXPECT_EQ(at3522.section_values.value57, 0);
  EXPECT_EQ(at3522.section_values.t57_g[9], 41);
  EXPECT_EQ(at3522.section_values.value58, 0);
}

TEST_F(plotinfo_file, DiscoveriesAndRamsFrom3554AndResidentRacesFrom3555)
{
  plotinfost written;
  written.resident_races = {2, 7};
  written.discovery_flags = 1;
  written.known_inorganics = {12, 3};
  // Nearly every field gets a number of its own, so two fields swapped between writing and reading
  // would not cancel out. `bands_mat_type` is left unset on purpose and must come back as the -1
  // of a new ram.
  auto ram = std::make_unique<ram_crewst>();
  ram->id = 5;
  ram->crew_id = 2;
  ram->direction = 3;
  ram->x = 40, ram->y = 41, ram->z = 7;
  ram->turn_counter = 100;
  ram->last_move_tick = 9000;
  ram->tries = 2;
  ram->route_id = 11;
  ram->member_ids = {30, 31, 32, 33};
  ram->body_mat_type = 0;
  ram->body_mat_index = 14;
  ram->head_kind = 2;
  // The list owns the ram from here on and `ram` is null. The damage step at the end therefore
  // changes it through `written.invasions.ram_crews[0]`.
  written.invasions.ram_crews.push_back(std::move(ram));
  heistst heist;
  heist.item_id = 70;
  // No unit 71 exists in the fixture's world, yet the id comes back unchanged. Heist ids are kept
  // as plain numbers, unlike the aid requesters, which are dropped when no unit matches.
  heist.thief_unit_id = 71;
  heist.flags = HEIST_FLAG_UNDER_WAY;
  heist.pickup_z = 6;
  heist.handoff_crime_id = 72;
  written.heists.push_back(heist);
  const std::vector<uint8_t> bytes = section_bytes(written);

  plotinfost back;
  bool all = false;
  ASSERT_TRUE(read_section(back, written, bytes, CURRENT, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.resident_races, (std::vector<int32_t>{2, 7}));
  EXPECT_EQ(back.discovery_flags, 1u);
  EXPECT_EQ(back.known_inorganics, (std::vector<int32_t>{12, 3}));
  ASSERT_EQ(back.invasions.ram_crews.size(), 1u);
  const ram_crewst &r = *back.invasions.ram_crews[0];
  EXPECT_EQ(r.direction, 3);
  EXPECT_EQ(r.y, 41);
  EXPECT_EQ(r.turn_counter, 100);
  EXPECT_EQ(r.last_move_tick, 9000);
  EXPECT_EQ(r.route_id, 11);
  EXPECT_EQ(r.member_ids, (std::vector<int32_t>{30, 31, 32, 33}));
  EXPECT_EQ(r.body_mat_index, 14) << "the ram keeps what it is made of";
  EXPECT_EQ(r.head_kind, 2);
  EXPECT_EQ(r.bands_mat_type, -1);
  ASSERT_EQ(back.heists.size(), 1u);
  EXPECT_EQ(back.heists[0].item_id, 70);
  EXPECT_EQ(back.heists[0].thief_unit_id, 71);
  EXPECT_EQ(back.heists[0].flags, HEIST_FLAG_UNDER_WAY);
  EXPECT_EQ(back.heists[0].pickup_z, 6);
  EXPECT_EQ(back.heists[0].handoff_crime_id, 72);
  EXPECT_EQ(section_bytes(back), bytes);

  // An older file knows of none of them: what the play state held goes.
  plotinfost old;
  // Each of these is filled first because skipping the newer tail is not enough. The read has to
  // empty them, or discoveries, rams and heists of the game played before would show up in the
  // loaded one.
  old.discovery_flags = 1;
  old.known_inorganics = {4};
  old.invasions.ram_crews.push_back(std::make_unique<ram_crewst>());
  old.heists.push_back(heistst{});
  all = true;
  read_section(old, written, bytes, 3553, &all);
  EXPECT_FALSE(all) << "the 3554 tail is left unread";
  EXPECT_EQ(old.discovery_flags, 0u);
  EXPECT_TRUE(old.known_inorganics.empty());
  EXPECT_TRUE(old.invasions.ram_crews.empty());
  EXPECT_TRUE(old.heists.empty());

  // A 3554 file has its discoveries and rams but no resident races.
  plotinfost before_races;
  // The same check one version later: the race 9 must go although the read succeeds and takes the
  // discoveries from the tail of 3554.
  before_races.resident_races = {9};
  all = true;
  ASSERT_TRUE(read_section(before_races, written, bytes, 3554, &all));
  EXPECT_FALSE(all) << "the 3555 tail is left unread";
  EXPECT_EQ(before_races.known_inorganics, (std::vector<int32_t>{12, 3}));
  EXPECT_TRUE(before_races.resident_races.empty());

  // A 3561 file has its rams without their materials: they are drawn plain.
  plotinfost before_materials;
  all = true;
  // The materials stand in a later tail of their own, not inside each ram's record. A 3561 read
  // can thus take the whole ram and leave its materials as a new ram has them: type -1 and head 0,
  // where the written ram held 0 and 2.
  ASSERT_TRUE(read_section(before_materials, written, bytes, 3561, &all));
  EXPECT_FALSE(all) << "the 3562 tail is left unread";
  ASSERT_EQ(before_materials.invasions.ram_crews.size(), 1u);
  EXPECT_EQ(before_materials.invasions.ram_crews[0]->body_mat_type, -1);
  EXPECT_EQ(before_materials.invasions.ram_crews[0]->head_kind, 0);

  // A ram facing no direction is a damaged file.
  std::vector<uint8_t> damaged = bytes;
  // 3 was accepted above and 9 is refused. Reading as 3555 is enough to reach the ram, since rams
  // belong to the tail of 3554.
  written.invasions.ram_crews[0]->direction = 9;
  damaged = section_bytes(written);
  plotinfost bad;
  EXPECT_FALSE(read_section(bad, written, damaged, 3555));
}

TEST_F(plotinfo_file, SquadChangesKeptFrom3555)
{
  // Puts the global back when the test ends, also when a failed ASSERT leaves the function early,
  // so the flags cannot leak into other tests.
  struct keep_flags {
    uint32_t saved = squad_change_flags;
    ~keep_flags() { squad_change_flags = saved; }
  } keep;
  squad_change_flags = 0x25;
  plotinfost written;
  const std::vector<uint8_t> bytes = section_bytes(written);
  // Cleared between writing and reading, so the 0x25 found afterwards can only have come from the
  // bytes and not from the assignment above.
  squad_change_flags = 0;
  plotinfost back;
  bool all = false;
  ASSERT_TRUE(read_section(back, written, bytes, CURRENT, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(squad_change_flags, 0x25u);

  // A 3554 file has none: the flags of the game played before go.
  all = true;
  // `back` can be read into a second time because `written` has no fixed records, so no blank ones
  // pile up. The flags still hold 0x25 from the first read, which is what makes the 0 below proof
  // that they were cleared.
  ASSERT_TRUE(read_section(back, written, bytes, 3554, &all));
  EXPECT_FALSE(all);
  EXPECT_EQ(squad_change_flags, 0u);
}

TEST_F(plotinfo_file, CivilisationKnowledgeAndEntryPlacesKeptFrom3556)
{
  plotinfost written;
  written.civ_knowledge.creatures_seen = {0, 1, 1};
  written.civ_knowledge.plant_food_known = {1};
  // The three lists of one layer run in parallel, one place for each position: layer 2 holds (4,
  // 6, 8) and (5, 7, 9), and layer 5 holds (0, 3, 1). They must keep equal lengths within a layer.
  written.layer_entry_x[2] = {4, 5};
  written.layer_entry_y[2] = {6, 7};
  written.layer_entry_z[2] = {8, 9};
  written.layer_entry_x[5] = {0};
  written.layer_entry_y[5] = {3};
  written.layer_entry_z[5] = {1};
  const std::vector<uint8_t> bytes = section_bytes(written);
  plotinfost back;
  bool all = false;
  ASSERT_TRUE(read_section(back, written, bytes, CURRENT, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.civ_knowledge.creatures_seen, (std::vector<uint8_t>{0, 1, 1}));
  EXPECT_EQ(back.civ_knowledge.plant_food_known, (std::vector<uint8_t>{1}));
  EXPECT_EQ(back.layer_entry_z[2], (std::vector<int16_t>{8, 9}));
  EXPECT_EQ(back.layer_entry_y[5], (std::vector<int16_t>{3}));
  EXPECT_EQ(section_bytes(back), bytes);

  // A 3555 file has neither: what the play state held goes.
  plotinfost old;
  // Leftovers of an earlier game, one for each of the two parts. Both must be gone after a 3555
  // read, though the file itself says nothing about them.
  old.civ_knowledge.creatures_seen = {1};
  old.layer_entry_x[5] = {2};
  all = true;
  ASSERT_TRUE(read_section(old, written, bytes, 3555, &all));
  EXPECT_FALSE(all) << "the 3556 tail is left unread";
  EXPECT_TRUE(old.civ_knowledge.creatures_seen.empty());
  EXPECT_TRUE(old.layer_entry_x[5].empty());
}

TEST_F(plotinfo_file, EngravingImageChoicesKeptFrom3557)
{
  plotinfost written;
  // The call returns the choice for a position, adding one if there is none. `c` refers into the
  // list, so it is finished with before the next call adds a record, which may move the others.
  engraving_image_choicest &c = get_engraving_image_choice(written.engraving_image_choices, 4, 5, 6);
  c.image_kind = 3;
  c.image_id = 12;
  c.image_subid = 7;
  // Nothing is set on this second choice. It is still saved, and must come back with the image
  // kind of -1 that it was made with.
  get_engraving_image_choice(written.engraving_image_choices, 9, 9, 1);
  const std::vector<uint8_t> bytes = section_bytes(written);
  plotinfost back;
  bool all = false;
  ASSERT_TRUE(read_section(back, written, bytes, CURRENT, &all));
  EXPECT_TRUE(all);
  ASSERT_EQ(back.engraving_image_choices.size(), 2u);
  const engraving_image_choicest &r = back.engraving_image_choices[0];
  EXPECT_EQ(r.image_kind, 3);
  EXPECT_EQ(r.image_id, 12);
  EXPECT_EQ(r.image_subid, 7);
  EXPECT_EQ(r.x, 4);
  EXPECT_EQ(r.z, 6);
  EXPECT_EQ(back.engraving_image_choices[1].image_kind, -1);
  EXPECT_EQ(section_bytes(back), bytes);

  // A 3556 file has none: the choices of the game played before go.
  plotinfost old;
  get_engraving_image_choice(old.engraving_image_choices, 1, 1, 1);
  all = true;
  ASSERT_TRUE(read_section(old, written, bytes, 3556, &all));
  EXPECT_FALSE(all) << "the 3557 tail is left unread";
  EXPECT_TRUE(old.engraving_image_choices.empty());

  // A damaged count is refused. The two choices are followed only by the
  // count of the rams' materials (no rams here).
  std::vector<uint8_t> damaged = bytes;
  // Counted back from the end: 4 bytes for the materials' count, then two choices of 18 bytes each
  // (three 4-byte and three 2-byte values), then the 4 bytes of the count itself, so 44 in all.
  // Setting the top byte to 0x80 turns the count 2 into 0x80000002, which is negative as a signed
  // number.
  const size_t count_at = damaged.size() - 4 - 2 * (3 * 4 + 3 * 2) - 4;
  damaged[count_at + 3] = 0x80;
  plotinfost bad;
  EXPECT_FALSE(read_section(bad, written, damaged, 3557));
}

TEST_F(plotinfo_file, WildernessIrritationIsDroppedBefore2079)
{
  plotinfost written;
  written.section_values.wilderness_irritation = 900;
  const std::vector<uint8_t> bytes = section_bytes(written);
  // Item 12 comes before every other gate but the two values of 2058.
  for (auto [version, expected] : {std::pair{2079, 900}, std::pair{2070, 0}}) {
    plotinfost back;
    read_section(back, written, bytes, version);
    EXPECT_EQ(back.section_values.wilderness_irritation, expected) << version;
  }
}

TEST_F(plotinfo_file, AidRequestersMustBeUnitsOfTheWorld)
{
  plotinfost written;
  // Two ids without a unit, and one with. -1 is not passed over quietly as "nobody": it is dropped
  // with a line in the log just as 99 is, which gives the two equal lines below.
  written.section_values.aid_requesters = {-1, 99, 3};
  plotinfost back;
  ASSERT_TRUE(read_section(back, written, section_bytes(written), CURRENT));
  EXPECT_EQ(back.section_values.aid_requesters, std::vector<int32_t>{3});
  EXPECT_EQ(log(), "NULL Aid Requester\nNULL Aid Requester\n");

  // Frees nothing, since the list only points at the fixture's own units, and the destructor
  // restores the world's list. Id 3, kept a moment ago, must now be dropped like the others.
  world.units_all.clear();  // with no units at all, none stays
  plotinfost none;
  ASSERT_TRUE(read_section(none, written, section_bytes(written), CURRENT));
  EXPECT_TRUE(none.section_values.aid_requesters.empty());
}

TEST_F(plotinfo_file, TheMeetingViewSelectsTheLastMatchingEntryOfAListedSlot)
{
  plotinfost written;
  auto &v = written.section_values;
  v.pair_slots = {new pair_slotst()};
  v.slot_entries = {new pair_slot_entryst(), new pair_slot_entryst()};
  // Both entries get the same slot and key, so the saved selection fits either of them.
  for (pair_slot_entryst *entry : v.slot_entries) {
    entry->slot = v.pair_slots[0];
    entry->first_key = 1;
  }
  auto &view = game.main_interface.meeting_text_view;
  view.flags = MEETING_VIEW_SELECTED;
  // The first entry is selected, yet the second is expected after the read. The file names a
  // selection by slot and keys, and among equal entries the last match wins.
  view.selected = v.slot_entries[0];
  view.keys[0] = 1;
  const std::vector<uint8_t> matching = section_bytes(written);

  // An entry whose slot is not in the list writes slot -1.
  pair_slotst stray;
  // The view still selects this entry, so its saved slot becomes -1 too. The second entry still
  // has slot 0 and key 1, but it must not be taken in its place: the read clears the selection and
  // its flag. Both byte strings are made before the first read, because reading replaces the
  // global view.
  v.slot_entries[0]->slot = &stray;
  const std::vector<uint8_t> outside = section_bytes(written);

  plotinfost back;
  ASSERT_TRUE(read_section(back, written, matching, CURRENT));
  EXPECT_EQ(view.selected, back.section_values.slot_entries[1]);
  EXPECT_EQ(view.flags & MEETING_VIEW_SELECTED, MEETING_VIEW_SELECTED);

  plotinfost none;
  ASSERT_TRUE(read_section(none, written, outside, CURRENT));
  EXPECT_EQ(view.selected, nullptr);
  EXPECT_EQ(view.flags, 0u);
}

TEST_F(plotinfo_file, ASlotEntryIndexOutsideTheSlotsLeavesNoSlot)
{
  std::vector<pair_slotst *> slots = {new pair_slotst()};
  // With a single slot only index 0 is valid. These try one below it, the first past the end, and
  // one further out.
  for (int32_t index : {-1, 1, 5}) {
    // The entry is built by hand as 17 bytes: two 4-byte values, one single byte, the slot's index
    // and a last 4-byte value. A bad index is not a failed read; the rest is still consumed and
    // only the link is dropped.
    std::vector<uint8_t> bytes = ints({4, 5});
    bytes.push_back(1);
    put_int32(bytes, index);
    put_int32(bytes, 0);
    pair_slot_entryst entry;
    // Linked beforehand, so the null expected below shows that the read cleared the old link and
    // did not merely leave a new entry untouched.
    entry.slot = slots[0];
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return entry.read_file(f, CURRENT, slots); },
                                  &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(entry.slot, nullptr) << index;
  }
  delete slots[0];
}

TEST_F(plotinfo_file, ScriptVariablesAndMeetings)
{
  // A unit variable without a unit: kind 1, its name, one zero byte.
  active_script_var_unitst nobody;
  nobody.name = "ab";
  std::vector<uint8_t> expected = ints({1});
  // A name is its length in two bytes, low byte first, followed by its letters without an end
  // mark: 2, 0, 'a', 'b'. The last 0 says that no unit follows. The casts to int give the braced
  // list a single type, which it needs to compile.
  for (uint8_t b : {2, 0, int('a'), int('b'), 0}) expected.push_back(uint8_t(b));
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { nobody.write_file(f); }), expected);

  // A variable whose unit has died reads back present and empty; an unknown
  // kind leaves an empty place.
  active_script_var_unitst gone;
  unitst dead;
  dead.id = 77;
  // Id 77 is not in the fixture's world list, so the variable is written as having a unit that the
  // read then cannot find.
  gone.unit = &dead;
  active_script_var_longst number;
  number.value = -5;
  // The list is put together by hand: a count of 3 and then each variable's own bytes. The null in
  // the loop stands for the unknown kind and adds just the number 9.
  std::vector<uint8_t> list = ints({3});
  for (const active_script_varst *var : std::initializer_list<const active_script_varst *>{&gone, nullptr, &number}) {
    const std::vector<uint8_t> part =
        var ? record_bytes([&](compressed_filest &f) { var->write_file(f); }) : ints({9});
    list.insert(list.end(), part.begin(), part.end());
  }
  std::vector<active_script_varst *> vars;
  // Kind 9 reads nothing more: the number variable's kind follows at once.
  ASSERT_TRUE(read_record_bytes(list, [&](compressed_filest &f) { return read_script_variables(f, CURRENT, vars); }));
  ASSERT_EQ(vars.size(), 3u);
  ASSERT_NE(vars[0], nullptr);
  EXPECT_EQ(static_cast<active_script_var_unitst *>(vars[0])->unit, nullptr);
  EXPECT_EQ(vars[1], nullptr);
  ASSERT_NE(vars[2], nullptr);
  EXPECT_EQ(static_cast<active_script_var_longst *>(vars[2])->value, -5);
  // The read made these with new and the plain vector does not free them. The empty place is null,
  // which delete accepts.
  for (active_script_varst *var : vars) delete var;

  // An empty meeting: counts of 0 and absent records all through.
  diplomat_meetingst empty;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { empty.write_file(f, {}); });
  // The sum is 79 bytes. The first 24 come before the three single bytes, so offsets 24 and 25 are
  // the first two of those.
  EXPECT_EQ(bytes.size(), size_t(16 + 8 + 3 + 4 + 4 + 4 + 4 + 4 + 8 * 4));
  EXPECT_EQ(bytes[24], 0);  // priorities absent
  EXPECT_EQ(bytes[25], 0);  // requests absent

  // A script position past the built-in list reads as no script, with a line.
  dipscriptst script;
  diplomat_meetingst scripted;
  scripted.script = &script;
  // A script is saved as its position in the list handed to the writer, here 0. The same list must
  // be given to the reader for the position to mean the same script.
  const std::vector<uint8_t> with_script =
      record_bytes([&](compressed_filest &f) { scripted.write_file(f, {&script}); });
  diplomat_meetingst back;
  // Set beforehand, so the null below shows that the read cleared it. The empty list handed to the
  // read makes even position 0 too large, yet the read as a whole succeeds.
  back.script = &script;
  ASSERT_TRUE(read_record_bytes(with_script, [&](compressed_filest &f) { return back.read_file(f, CURRENT, {}); }));
  EXPECT_EQ(back.script, nullptr);
  EXPECT_EQ(log(), "Meeting script 0 is not a built-in script\n");
  diplomat_meetingst found;
  ASSERT_TRUE(
      read_record_bytes(with_script, [&](compressed_filest &f) { return found.read_file(f, CURRENT, {&script}); }));
  EXPECT_EQ(found.script, &script);
}

TEST_F(plotinfo_file, RequestRecordsAndCaravans)
{
  request_tablest table;
  const std::vector<uint8_t> bytes = record_bytes_of(table);
  // An empty table is one leading 0 byte and then a 4-byte count of 0 for each slot; empty slots
  // are not left out.
  ASSERT_EQ(bytes.size(), size_t(1 + REQUEST_SLOT_COUNT * 4));
  EXPECT_EQ(bytes[0], 0);

  // A caravan holding both request records; the term it took them from
  // writes them absent.
  caravan_recordst caravan;
  caravan.request_table = std::make_unique<request_tablest>();
  caravan.request_holder = std::make_unique<request_holderst>();
  caravan.request_holder->ids = {6};
  const std::vector<uint8_t> written = record_bytes([&](compressed_filest &f) { caravan.write_file(f); });
  caravan_recordst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(written, [&](compressed_filest &f) { return back.read_file(f, CURRENT); }, &all));
  EXPECT_TRUE(all);
  // Both records are optional and owned by the caravan, so their presence is asserted before the
  // holder is looked into.
  ASSERT_TRUE(back.request_table && back.request_holder);
  EXPECT_EQ(back.request_holder->ids, std::vector<int32_t>{6});
  meeting_termst term;
  // A term without either record ends in two bytes, one for each, and both are 0 for absent.
  term.kind = 4;
  const std::vector<uint8_t> term_bytes = record_bytes_of(term);
  EXPECT_EQ(term_bytes[term_bytes.size() - 2], 0);
  EXPECT_EQ(term_bytes.back(), 0);
  expect_record_round_trip(term, "term");
}

TEST_F(plotinfo_file, PatrolIdCountersStartPastTheIdsRead)
{
  plotinfo_waypointsst saved;
  for (int32_t id : {3, 9}) {
    auto *point = new patrol_pointst();
    point->id = id;
    saved.points.push_back(point);
  }
  auto *route = new patrol_routest();
  route->id = 4;
  // The route names its points by id and not by their place in the list, so the ids 3 and 9 come
  // back just as written.
  route->point_ids = {3, 9};
  saved.routes.push_back(route);
  auto *top = new patrol_routest();
  // The counter is one past the highest usable id. Adding 1 to this one would overflow, so it is
  // passed over and the counter follows route 4, giving 5.
  top->id = INT32_MAX;  // a damaged file: the counter must not wrap
  saved.routes.push_back(top);
  // The read works the counter out from the points instead: ids 3 and 9 give 10, not 50. That is
  // also why writing the loaded lists again gives the same bytes although the counters differ.
  saved.next_point_id = 50;  // not saved
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { saved.write_file(f); });
  plotinfo_waypointsst loaded;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return loaded.read_file(f); }));
  EXPECT_EQ(loaded.next_point_id, 10);
  EXPECT_EQ(loaded.next_route_id, 5);
  EXPECT_EQ(loaded.routes[0]->point_ids, (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { loaded.write_file(f); }), bytes);
}

TEST_F(plotinfo_file, LayoutRecordsByVersion)
{
  // A point's id is its last value.
  patrol_pointst point;
  point.id = 7;
  const std::vector<uint8_t> point_bytes = record_bytes_of(point);
  EXPECT_EQ(std::vector<uint8_t>(point_bytes.end() - 4, point_bytes.end()), ints({7}));

  // Burrows before 2039 have neither their last value nor their flags.
  plotinfo_burrowsst burrows;
  burrows.list.push_back(new burrowst());
  burrows.list[0]->symbol_picture = 5;
  std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { burrows.write_file(f); });
  // Removes the 10 bytes that end the only burrow and keeps the 4 after them, which belong to the
  // list as a whole. The picture 5 went with them, so -1, the value of a new burrow, is expected.
  bytes.erase(bytes.end() - 4 - 10, bytes.end() - 4);
  plotinfo_burrowsst old_burrows;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return old_burrows.read_file(f, 2038); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old_burrows.list[0]->symbol_picture, -1);

  // Alerts before 2044 have no routines.
  plotinfo_alertsst alerts;
  plotinfo_routinesst routines;
  routines.next_id = 4;
  // No alerts, then the next alert id 6 and the tail value 2. With the list ending there, the
  // routines must not be touched, and their next id stays 4.
  const std::vector<uint8_t> alert_bytes = ints({0, 6, 2});
  ASSERT_TRUE(read_record_bytes(alert_bytes,
                                [&](compressed_filest &f) { return read_alert_lists(f, 2043, alerts, routines); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(alerts.next_id, 6);
  EXPECT_EQ(alerts.tail_value, 2);
  EXPECT_EQ(routines.next_id, 4);

  // A work detail of 2032 keeps the icon a new detail has.
  plotinfo_labor_settingsst labor;
  labor.work_details.push_back(new work_detailst());
  labor.work_details[0]->icon = 9;
  bytes = record_bytes([&](compressed_filest &f) { labor.write_file(f); });
  // The icon starts 18 + LABOR_OPTION_COUNT bytes into the list when there is one detail with an
  // empty name. Cutting out its 4 bytes gives the older layout; any name set on the detail would
  // move this offset.
  const size_t icon_at = 4 + 4 + 2 + 4 + 4 + LABOR_OPTION_COUNT;
  bytes.erase(bytes.begin() + std::ptrdiff_t(icon_at), bytes.begin() + std::ptrdiff_t(icon_at + 4));
  plotinfo_labor_settingsst old_labor;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return old_labor.read_file(f, 2032); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old_labor.work_details[0]->icon, 0);

  // A hauling stop with no rules and no pairs ends in two zero counts.
  hauling_stopst stop;
  bytes = record_bytes([&](compressed_filest &f) { stop.write_file(f); });
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), ints({0, 0}));
}

TEST_F(plotinfo_file, KeyedRecordsEndTheirEntriesAtTheFirstEmptyHead)
{
  keyed_recordst three;
  three.heads[0] = 1;
  three.heads[1] = 2;
  // With two heads set this is 42 fixed bytes, two entries of 28, a 4-byte empty head that ends
  // them, and 20 more: 122 bytes.
  EXPECT_EQ(record_bytes_of(three).size(), size_t(36 + 6 + 2 * 28 + 4 + 20));
  expect_record_round_trip(three, "two heads");
  keyed_recordst full;
  // Head 0 gets the value 0 and still counts as filled, so an empty head is not marked by 0. With
  // all sixteen in use no closing head is written, and the size is 42 + 448 + 20 = 510 bytes.
  for (int32_t i = 0; i < keyed_recordst::ENTRY_COUNT; ++i) full.heads[i] = i;
  EXPECT_EQ(record_bytes_of(full).size(), size_t(36 + 6 + 16 * 28 + 20));
  expect_record_round_trip(full, "sixteen heads");
}

TEST_F(plotinfo_file, TileMaskGrids)
{
  tile_mask_gridst grid;
  grid.allocate(2, 3, 4);
  // The last of 2 * 3 * 4 = 24 cells. With the first size outermost its place is 1 * 12 + 2 * 4 +
  // 3 = 23. The file has 12 bytes of sizes, a 1 for the array, one byte for each cell, and then
  // only the blocks that exist, 256 bytes each.
  grid.cell(1, 2, 3) = new tile_mask_gridst::blockst{};
  grid.blocks.push_back(grid.cell(1, 2, 3));
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { grid.write_file(f); });
  ASSERT_EQ(bytes.size(), size_t(12 + 1 + 24 + 256));
  EXPECT_EQ(bytes[13 + 23], 1);  // the last position, first size outermost
  EXPECT_EQ(bytes[13], 0);

  // No array: the sizes and one 0 byte.
  tile_mask_gridst none;
  // A size alone does not make an array. No cell bytes follow, although the sizes are saved as
  // they are.
  none.sizes[0] = 5;
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { none.write_file(f); }).size(), 13u);

  // Negative sizes, or more blocks than the map has, are damage.
  for (auto sizes : {std::vector<int32_t>{-1, 2, 2}, std::vector<int32_t>{10, 10, 10}}) {
    std::vector<uint8_t> damaged = ints({sizes[0], sizes[1], sizes[2]});
    damaged.push_back(1);
    tile_mask_gridst back;
    EXPECT_FALSE(read_record_bytes(damaged, [&](compressed_filest &f) { return back.read_file(f, 999); }));
    EXPECT_TRUE(back.cells.empty());
  }
}

TEST_F(plotinfo_file, InvasionsByVersion)
{
  invasionst invasion;
  invasion.id = 4;
  invasion.grid.allocate(1, 1, 1);
  invasion.value19 = 7;
  invasion.values28[1] = 3;
  invasion.values29[0] = 8;
  invasion.values30[0] = 9;
  const std::vector<uint8_t> bytes = record_bytes_of(invasion);

  // 3501 has no items 9 and 10, ends after the position and sets item 19
  // to 0.
  std::vector<uint8_t> at3501 = bytes;
  // Items 9 and 10 start after 28 bytes and take 8 together. What follows the position stays in
  // the bytes and is simply not read, so the saved grid does not appear and item 19 becomes 0,
  // neither the saved 7 nor the 5 held before.
  const size_t item9 = 5 * 4 + 2 + 4 + 2;
  at3501.erase(at3501.begin() + item9, at3501.begin() + item9 + 8);
  invasionst old;
  old.value19 = 5;
  ASSERT_TRUE(read_record_bytes(at3501, [&](compressed_filest &f) { return old.read_file(f, 3501); }));
  EXPECT_EQ(old.id, 4);
  EXPECT_FALSE(old.grid.has_array);
  EXPECT_EQ(old.value19, 0);

  // 3537 holds items 27, 28 and 30, not 29.
  std::vector<uint8_t> at3537 = bytes;
  // Item 30 is the last 16 bytes and item 29 the 8 before it. Finding the 9 in item 30 shows that
  // the read stepped straight from 28 to 30, while item 29 keeps the -1 of a new invasion.
  at3537.erase(at3537.end() - 16 - 8, at3537.end() - 16);
  invasionst mid;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(at3537, [&](compressed_filest &f) { return mid.read_file(f, 3537); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(mid.values28[1], 3);
  EXPECT_EQ(mid.values29[0], -1);
  EXPECT_EQ(mid.values30[0], 9);

  expect_versioned_round_trip(invasion, CURRENT, "invasion");
}

// The difficulty record of an older file, row by row as written then.
std::vector<uint8_t> old_difficulty(int32_t version)
{
  // Every row is filled with a number of its own, so a value found in the wrong field tells which
  // row it came from. The rows present depend on the version: 87 values (348 bytes) for 2060 and
  // 111 (444 bytes) for 3537.
  std::vector<int32_t> v;
  auto add = [&](int32_t n, int32_t value) { v.insert(v.end(), size_t(n), value); };
  add(15, 1);  // row 1
  add(1, 2);   // row 2
  if (version >= 2060) add(3, 3);
  if (version >= 2061) add(2, 4);
  if (version >= 2065) add(1, 5);
  add(2, 6);
  add(6, 77);  // the six values the reader drops
  if (version >= 2061) add(3, 8);
  if (version >= 2060) add(2, 9);
  add(2, 10);
  add(1, 11);
  // The inner gates apply only inside this block, so the rows for 3506 and 3508 cannot occur
  // without the others.
  if (version >= 3504) {
    add(4, 12);
    if (version >= 3508) add(2, 13);
    add(10, 14);
    add(1, 15);
    if (version >= 3506) add(1, 16);
  }
  add(15 + 30 + 10, 17);
  std::vector<uint8_t> out;
  for (int32_t value : v) put_int32(out, value);
  return out;
}

TEST_F(plotinfo_file, OlderDifficultyLayoutsTakeFixedValues)
{
  difficultyst d;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(old_difficulty(3537), [&](compressed_filest &f) { return d.read_file(f, 3537); },
                                &all));
  EXPECT_TRUE(all);
  // 140, the four numbers below and the dig speed of 100 occur nowhere in the input, so the reader
  // must have set them itself. The siege frequency of 8, on the other hand, is taken from its row.
  EXPECT_EQ(d.invasion_creature_cap, 140);
  EXPECT_EQ(std::vector<int32_t>(std::begin(d.invasion_difficulty), std::end(d.invasion_difficulty)),
            (std::vector<int32_t>{50, 300, 1000, 500}));
  EXPECT_EQ(d.siege_frequency, 8);
  EXPECT_EQ(d.resident_dig_speed, 100);

  difficultyst before3504;
  ASSERT_TRUE(read_record_bytes(old_difficulty(3503),
                                [&](compressed_filest &f) { return before3504.read_file(f, 3503); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(std::vector<int32_t>(std::begin(before3504.invader_death_aversion),
                                 std::end(before3504.invader_death_aversion)),
            (std::vector<int32_t>{0, 0, 0, 0, 5, 6, 8, 10, 20, 100}));
  EXPECT_EQ(before3504.invader_vertical_dig_delay_days, 84);
  EXPECT_EQ(before3504.invader_construct_aversion, 5);

  // 2060 has the forgotten beast and cavern rows, not the wilderness or
  // raid rows.
  difficultyst at2060;
  // Rows missing at 2060 leave these two fields as they were, hence the odd starting values. This
  // differs from the fields above, which an older file sets to fixed numbers.
  at2060.wilderness_sensitivity = 123;
  at2060.min_raids_between_sieges = 456;
  ASSERT_TRUE(read_record_bytes(old_difficulty(2060),
                                [&](compressed_filest &f) { return at2060.read_file(f, 2060); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(at2060.forgotten_beast_wealth_divisor, 3);
  EXPECT_EQ(at2060.cavern_dweller_max_attackers, 9);
  EXPECT_EQ(at2060.wilderness_sensitivity, 123);
  EXPECT_EQ(at2060.min_raids_between_sieges, 456);

  difficultyst current;
  current.enemy_preset = DIFFICULTY_ENEMY_HARD;
  // Works from `enemy_preset`, so that field has to be set first. The preset moves many values
  // away from those of a new record before the round trip.
  apply_enemy_preset(current);
  expect_versioned_round_trip(current, CURRENT, "difficulty");
}

TEST_F(plotinfo_file, SiteSettingsMergeTheirFlagBits)
{
  plotinfost written;
  written.progress_flags = 0x10 | 0x2;  // only 0x1f0 travels
  written.recenter[3].name = "Hall";
  written.burrows.list.push_back(new burrowst());
  written.item_kind_lists.flags = 9;
  written.activity_statistics.last_ids = {4};
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { write_site_settings(written, f); });

  plotinfost back;
  // The saved bits are added to those already set: 0x12 is cut to 0x10 by the mask, and together
  // with 0x120 it gives 0x130. The 0x2 is lost.
  back.progress_flags = 0x20 | 0x100;
  back.item_kind_lists.flags = 7;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_site_settings(back, f, CURRENT); },
                                &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.progress_flags, 0x10u | 0x20u | 0x100u);
  EXPECT_EQ(back.item_kind_lists.flags, 0u) << "the equipment value is always written 0";
  EXPECT_EQ(back.recenter[3].name, "Hall");
  EXPECT_EQ(back.burrows.list.size(), 1u);
  EXPECT_EQ(back.activity_statistics.last_ids, std::vector<int32_t>{4});

  // 2067: the difficulty of that time and no flag bits at the end; the flag
  // word stays.
  const size_t at = 16 * (2 + 2 + 16) + 4 /* "Hall" */ + 16 + 4 + 4;
  // Measured by writing the record by itself, so a change to the current difficulty layout does
  // not break the cut below.
  const size_t difficulty = record_bytes([&](compressed_filest &f) { written.difficulty.write_file(f); }).size();
  // Leaves out the last 4 bytes, the flag bits. The current difficulty is then removed before the
  // old one goes in, since both use the same offset.
  std::vector<uint8_t> at2067(bytes.begin(), bytes.end() - 4);
  const std::vector<uint8_t> old_layout = old_difficulty(2067);
  at2067.erase(at2067.begin() + std::ptrdiff_t(at), at2067.begin() + std::ptrdiff_t(at + difficulty));
  at2067.insert(at2067.begin() + std::ptrdiff_t(at), old_layout.begin(), old_layout.end());
  plotinfost old;
  old.progress_flags = 0x20;
  ASSERT_TRUE(read_record_bytes(at2067, [&](compressed_filest &f) { return read_site_settings(old, f, 2067); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old.progress_flags, 0x20u);
}

TEST_F(plotinfo_file, SiteSettingsOf2057HaveNoDifficulty)
{
  plotinfost written;
  // The hard preset makes the written difficulty differ from the normal one, so any of it getting
  // through into the result would fail the comparison at the end.
  written.difficulty.enemy_preset = DIFFICULTY_ENEMY_HARD;
  apply_enemy_preset(written.difficulty);
  std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { write_site_settings(written, f); });
  // The sixteen recenter locations (name, kind, position, id), four values,
  // the death records' count; then the further locations' count and the
  // difficulty, which a file of 2057 does not have.
  const size_t head = 16 * (2 + 2 + 16) + 16 + 4;
  const size_t difficulty = record_bytes([&](compressed_filest &f) { written.difficulty.write_file(f); }).size();
  bytes.erase(bytes.begin() + std::ptrdiff_t(head), bytes.begin() + std::ptrdiff_t(head + 4 + difficulty));
  bytes.resize(bytes.size() - 4);  // and no flag bits
  plotinfost back;
  // A value left from an earlier game. With no difficulty in the file, the read has to replace the
  // whole record with the normal defaults, this field included.
  back.difficulty.invasion_creature_cap = 1;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_site_settings(back, f, 2057); }, &all));
  EXPECT_TRUE(all);
  difficultyst normal;
  normal.set_missing_defaults();
  EXPECT_TRUE(back.difficulty == normal);
}

TEST_F(plotinfo_file, AnEmptyItemIndexIs345Words)
{
  plotinfo_item_kind_listsst index;
  std::vector<ammunition_specst *> requests;
  // An empty index still writes all its counts, each a 4-byte 0, which makes 1380 bytes.
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { write_item_index(f, index, requests); }).size(), 345u * 4);
  // Category 112's three lists come together, after 111's.
  index.first[112] = {1};
  index.third[112] = {2};
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { write_item_index(f, index, requests); });
  // The 112 categories before this one are empty and take three counts each, so 12 bytes apiece
  // and 1344 in all. Then come count 1 and value 1, count 0 for the second list, and count 1 and
  // value 2 for the third.
  const size_t at = 112 * 12;
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 20), ints({1, 1, 0, 1, 2}));
}

}  // namespace
