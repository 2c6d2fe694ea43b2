/*
 * Checks the lookup tables that tie interface key ids to their tokens and display names, and
 * keyboard codes to key names and characters. The tables are global and filled by
 * build_interface_key_tables(), so the fixture calls it before the tests that read them; the
 * two_way_map test builds a map of its own and needs no fixture. Expected ids and texts are
 * written out as literals, so a shifted id or a reworded name fails against a fixed value.
 */
#include <gtest/gtest.h>

#include <set>

#include "input/interface_keys.h"
#include "input/keyboard_keys.h"
#include "input/two_way_map.h"

namespace {

class interface_key_tables : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, not before each test. The
    // tests therefore share one set of tables, and the rebuild test has to leave them as it found
    // them.
    static void SetUpTestSuite() { build_interface_key_tables(); }
};

TEST(two_way_map_test, first_pair_wins_in_each_direction)
{
    // The two directions are filled independently. {1, "UNO"} loses by id because 1 already has
    // "ONE", but "UNO" is new as a text and leads to 1. {2, "ONE"} is the mirror case: 2 gets its
    // text, while "ONE" keeps leading to 1.
    two_way_map m{{1, "ONE"}, {1, "UNO"}, {2, "ONE"}, {3, "THREE"}};
    EXPECT_EQ(*m.find(1), "ONE");
    EXPECT_EQ(m.find("ONE"), 1);
    // The repeated id kept its first text, yet its text direction still got in.
    EXPECT_EQ(m.find("UNO"), 1);
    EXPECT_EQ(*m.find(2), "ONE");
    EXPECT_EQ(m.find(4), nullptr);
    EXPECT_FALSE(m.find("one").has_value());
}

TEST_F(interface_key_tables, tokens_have_their_fixed_ids)
{
    // Many rows sit at the end of a run, where an inserted or dropped entry shows. STRING_A000 is
    // 707, so STRING_A126 is 707 + 126 = 833; STRING_A127 does not exist, which makes STRING_A128
    // 834 and STRING_A255 834 + 127 = 961.
    const std::pair<const char *, int32_t> cases[] = {
        {"NONE", 0}, {"SELECT", 1}, {"OPTIONS", 7}, {"TOGGLE_FULLSCREEN", 8},
        {"STANDARDSCROLL_UP", 15}, {"STANDARDSCROLL_LEFT", 17}, {"CURSOR_UP", 29},
        {"CURSOR_DOWN_Z_FAST", 50}, {"KEYBOARD_CURSOR_DOWN_Z_AUX", 70}, {"ADV_VIEW_DOWN_Z_FAST", 74},
        {"RECORD_MACRO", 77}, {"PREFIX", 81}, {"OPTION1", 82}, {"OPTION20", 101},
        {"SEC_OPTION20", 121}, {"CUSTOM_A", 122}, {"CUSTOM_SHIFT_Z", 173}, {"CUSTOM_ALT_Z", 225},
        {"CUSTOM_DELETE", 236}, {"CUSTOM_CTRL_DELETE", 262}, {"CUSTOM_CTRL_SLASH", 263},
        {"CUSTOM_CTRL_9", 273}, {"CUSTOM_CTRL_SHIFT_RIGHT", 277}, {"CUSTOM_ALT_9", 287},
        {"A_RETURN_TO_ARENA", 289}, {"A_MOVE_DOWN_AUX", 327}, {"MULTI_ATTACK", 353},
        {"A_CONSTRUCTION", 382}, {"ADV_CONSTRUCTION_START", 400}, {"A_STANCE", 428},
        {"A_CHANGE_GENDER", 454}, {"A_LOG_MAP", 475}, {"ADVENTURE_LIST_SCROLL_DOWN", 484},
        {"HOTKEY_BUILDING_ARMORSTAND", 487}, {"HOTKEY_BUILDING_FURNACE_SMELTER", 581},
        {"HOTKEY_BUILDING_FURNACE_SMELTER_LAVA", 584}, {"HOTKEY_BUILDING_FURNACE_KILN_LAVA", 586},
        {"PET_BUTCHER", 590}, {"JUSTICE_CONVICT", 600}, {"D_ONESTEP", 601}, {"D_HOTKEY16", 619},
        {"D_DESIGNATE_ERASE", 628}, {"DESIGNATE_DIG", 629}, {"DESIGNATE_TRAFFIC_RESTRICTED", 663},
        {"D_BUILDING", 664}, {"D_ANNOUNCE", 680}, {"ARENA_MORALE", 693}, {"RECENTER", 694},
        {"FILTER", 696}, {"UNITLIST_SPECIALIZE", 705}, {"STRING_A000", 707}, {"STRING_A048", 755},
        {"STRING_A126", 833}, {"STRING_A128", 834}, {"STRING_A255", 961}, {"KEYBINDING_COMPLETE", 962},
    };
    for (const auto &[token, id] : cases) {
        EXPECT_EQ(interface_key_from_token(token), id) << token;
        EXPECT_EQ(interface_key_token(id), token) << id;
    }
    EXPECT_EQ(interface_key::KEYBINDING_COMPLETE, 962);
    EXPECT_EQ(interface_key::STRING_A126, 833);
}

// A change of case, a trailing space and the empty text make a lookup fail. "NO BINDING" is what
// interface_key_token returns for an id without a token, so it must not be found as a token
// itself.
TEST_F(interface_key_tables, lookups_are_exact)
{
    for (const char *token : {"select", "Select", "STRING_A127", "", "SELECT ", "NO BINDING"})
        EXPECT_FALSE(interface_key_from_token(token).has_value()) << token;
}

TEST_F(interface_key_tables, ids_0_to_962_hold_956_keys_with_seven_gaps)
{
    std::set<int32_t> unassigned;
    int tokens = 0;
    // The range 0 to 962 has 963 ids: 956 with a token and 7 without. Token and display name have
    // to be present or absent together, so code that finds one may use the other.
    for (int32_t id = 0; id < interface_key_count; ++id) {
        if (interface_key_tokens.find(id)) {
            ++tokens;
            EXPECT_NE(interface_key_display_name(id), nullptr) << id;
        } else {
            unassigned.insert(id);
            EXPECT_EQ(interface_key_display_name(id), nullptr) << id;
        }
    }
    EXPECT_EQ(tokens, 956);
    EXPECT_EQ(unassigned, (std::set<int32_t>{288, 485, 486, 587, 588, 589, 706}));
    // A gap inside the range and an id outside it, on either side, give the same fallback text.
    for (int32_t id : {288, 706, 963, -1})
        EXPECT_EQ(interface_key_token(id), "NO BINDING") << id;
    EXPECT_EQ(interface_key_display_name(963), nullptr);
}

TEST_F(interface_key_tables, display_names_follow_the_settings_wording)
{
    const std::pair<int32_t, const char *> cases[] = {
        {0, "None"}, {7, "Main menu"}, {28, "Page secondary selector down"},
        {interface_key::CURSOR_UPLEFT_FAST, "Move view/cursor up and left, fast"},
        {interface_key::KEYBOARD_CURSOR_DOWN_Z_AUX, "Move keyboard cursor down (z), aux"},
        {interface_key::CURSOR_UP_Z, "Move view/cursor up (z)"},
        {81, "Command repeat prefix-key"}, {82, "Option 1"}, {121, "Secondary Option 20"},
        {interface_key::CUSTOM_A, "Custom: A"}, {interface_key::CUSTOM_SHIFT_PGUP, "Custom: Shift + PgUp"},
        {interface_key::CUSTOM_CTRL_SLASH, "Custom: Ctrl + /"},
        {interface_key::CUSTOM_CTRL_SHIFT_LEFT, "Custom: Ctrl + Shift + Left"},
        {interface_key::CUSTOM_ALT_9, "Custom: Alt + 9"},
        {interface_key::HOTKEY_BUILDING_BOX, "Hotkey: Building, Chest"},
        {interface_key::HOTKEY_BUILDING_GRATE_WALL, "Hotkey: Building, Wall Grate"},
        {interface_key::HOTKEY_BUILDING_TRAP_SPIKE, "Hotkey: Building, Trap, Upright Spear/Spike"},
        {interface_key::HOTKEY_BUILDING_FURNACE_KILN_LAVA, "Hotkey: Building, Furn, Kiln"},
        {interface_key::D_HOTKEY16, "Main: Hot Key 16"}, {interface_key::D_JOBLIST, "Main: Tasks"},
        {interface_key::DESIGNATE_MINE_MODE_GEM, "Designate, Min Gems"},
        {interface_key::ARENA_CONFLICT_STATE_2, "Arena: Conflict state up"},
        {interface_key::UNITLIST_SORT_SKILLS, "Unit list: Sort by skills"},
        {interface_key::STRING_A000, "String: Backspace"}, {interface_key::STRING_A065, "String: Character 065"},
        {interface_key::KEYBINDING_COMPLETE, "Complete Binding"},
    };
    for (const auto &[id, name] : cases) {
        ASSERT_NE(interface_key_display_name(id), nullptr) << id;
        EXPECT_EQ(*interface_key_display_name(id), name) << id;
    }
    // The smelter and its lava form share one wording, so a display name cannot be turned back
    // into a single id.
    EXPECT_EQ(*interface_key_display_name(581), *interface_key_display_name(584));
    EXPECT_EQ(interface_key_display_name(interface_key::A_MOVE_N)->rfind("Adventure: ", 0), 0u);
}

TEST_F(interface_key_tables, rebuilding_gives_the_same_tables)
{
    // auto makes copies here, so the checks after the rebuild compare with the old content and not
    // a table with itself.
    auto tokens = interface_key_tokens.by_value();
    auto names = interface_key_display_names;
    auto key_names = sdl_key_names.by_value();
    build_interface_key_tables();
    EXPECT_EQ(interface_key_tokens.by_value(), tokens);
    EXPECT_EQ(interface_key_display_names, names);
    EXPECT_EQ(sdl_key_names.by_value(), key_names);
}

TEST_F(interface_key_tables, keyboard_names_and_characters)
{
    // One code given two names, or one name given to two codes, would make the two sizes differ.
    EXPECT_EQ(sdl_key_names.by_value().size(), 130u);
    EXPECT_EQ(sdl_key_names.by_text().size(), 130u);
    EXPECT_EQ(sdl_key_chars.size(), 70u);
    EXPECT_EQ(shift_letters.size(), 26u);

    // SDL builds the codes of keys without a character as 0x40000000 plus a scancode. The
    // scancodes do not run on evenly: F12 ends in 0x45 but F13 in 0x68, and Numpad 0 comes after
    // Numpad 9.
    const std::pair<const char *, int32_t> names[] = {
        {"Space", 32}, {"ESC", 27}, {"a", 97}, {"0", 48}, {"Scrollock", 0x40000047},
        {"Numlock", 0x40000053}, {"Capslock", 0x40000039}, {"Mode", 0x40000101}, {"F1", 0x4000003A},
        {"F12", 0x40000045}, {"F13", 0x40000068}, {"Numpad 0", 0x40000062}, {"Numpad 9", 0x40000061},
        {"Page Down", 0x4000004E}, {",", 44}, {"Delete", 127}, {"Undo", 0x4000007A},
    };
    for (const auto &[name, code] : names) {
        EXPECT_EQ(keycode_from_key_name(name), code) << name;
        ASSERT_NE(key_name_of_keycode(code), nullptr) << name;
        EXPECT_EQ(*key_name_of_keycode(code), name);
    }
    for (const char *absent : {"space", "A", "Esc", "F16", "ScrollLock"})
        EXPECT_FALSE(keycode_from_key_name(absent).has_value()) << absent;
    EXPECT_EQ(key_name_of_keycode(0x4000006B), nullptr);  // F16

    EXPECT_EQ(keycode_from_char(37), 37);
    EXPECT_EQ(keycode_from_char(0), 0);
    EXPECT_EQ(keycode_from_char(97), 97);
    // Capitals have no entry here: 65 is missing while 97 is found. They are recognised through
    // is_shift_letter instead.
    for (int32_t missing : {65, 90, 123, 126, 127, 233})
        EXPECT_FALSE(keycode_from_char(missing).has_value()) << missing;
    EXPECT_TRUE(is_shift_letter('A'));
    EXPECT_FALSE(is_shift_letter('a'));
}

} // namespace
