// The entry lists of the Video and Game tabs and the key-binding rows.
#include <gtest/gtest.h>

#include "screens/settings_interface.h"
#include "screens/support/front_end_fixture.h"
#include "screens/world_gen_param.h"

namespace {

// get_text fills a string it is given; this returns it instead, so it can be used inside an
// expectation.
std::string text_of(const world_gen_param_basest &entry)
{
    std::string out;
    entry.get_text(out);
    return out;
}

} // namespace

class SettingsEntries : public front_end_fixture {
protected:
    settings_interfacest &window() { return game.main_interface.settings; }
    // Finds an entry by its whole label. If none matches, the failure is recorded and the first
    // entry is returned, so the caller has a valid reference and the test goes on. The list must
    // have been built and not be empty.
    const world_gen_param_basest &entry(const std::string &label)
    {
        for (const auto &e : window().entries)
            if (e->label == label)
                return *e;
        ADD_FAILURE() << "no entry " << label;
        return *window().entries.front();
    }
};

TEST_F(SettingsEntries, VideoAndGameListsReadTheirSettings)
{
    window().build_video_entries();
    ASSERT_EQ(window().entries.size(), 11u);
    // The leading space belongs to the label, and labels are compared whole.
    EXPECT_EQ(window().entries[1]->label, " Desired grid width for scaling (default = 170)");
    // Inverted flags read "Yes" while their bit is clear.
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_NOT_RESIZABLE);
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    EXPECT_EQ(text_of(entry("Window is resizable (takes effect on restart)")), "Yes");
    EXPECT_EQ(text_of(entry("Use Classic ASCII glyphs")), "Yes");
    // Changed after the list was built, and the entry still shows it: texts are made from the
    // current setting, not from a copy taken at build time.
    init.texture_filter = INIT_TEXTURE_FILTER_NEAREST;
    EXPECT_EQ(text_of(entry("Scaling mode")), "Nearest-neighbor");

    window().build_game_entries();
    ASSERT_EQ(window().entries.size(), 70u);
    EXPECT_EQ(window().entries[14]->label, "Walking spreads spatter (keep mode)");
    d_init.autosave = D_INIT_AUTOSAVE_NONE;
    // entry() returns a const reference, but next() changes the setting. The cast is sound because
    // the entries themselves are not const.
    auto &autosave = const_cast<world_gen_param_basest &>(entry("Autosave frequency"));
    std::string steps;
    // Four steps from None pass through all four choices; the fifth text, read after the loop,
    // shows that the last one wraps round to the first.
    for (int i = 0; i < 4; ++i) {
        steps += text_of(autosave) + ",";
        autosave.next();
    }
    EXPECT_EQ(steps + text_of(autosave), "None,Yearly,Semiannual,Seasonal,None");
    d_init.embark_tunnel = D_INIT_EMBARK_TUNNEL_NO;
    EXPECT_EQ(text_of(entry("Show tunnels on world map")), "Never");
    // The value that reads as "Disabled" differs by entry: 1 for this one, 0 for the recenter
    // delay below.
    init.key_repeat_accel_start = 1;
    EXPECT_EQ(text_of(entry("Number of key repeats before accelerating")), "Disabled");
    init.recenter_interface_shutdown_ms = 0;
    EXPECT_EQ(text_of(entry("Milliseconds interface shutdown after recenter")), "Disabled");
    // The shipped default (1, no acceleration) is a value the window offers.
    EXPECT_EQ(entry("Maximum key repeat acceleration multiplier").get_minimum(), 1);
    // The frame-rate counter: a two-state toggle of one byte.
    gps.show_fps = false;
    auto &fps = const_cast<world_gen_param_basest &>(entry("Show frames-per-second"));
    EXPECT_TRUE(fps.is_toggle());
    EXPECT_EQ(text_of(fps), "No");
    // The toggle writes straight through to gps.show_fps, which is checked next to the text it
    // produces.
    fps.toggle();
    EXPECT_TRUE(gps.show_fps);
    EXPECT_EQ(text_of(fps), "Yes");
}

TEST_F(SettingsEntries, KeyBindingRowsByKeyWithTheirFlagsAndTexts)
{
    enabler_inputst &input = *enabler.input;
    // Drops the bindings already loaded, so the row counts below follow from the five added here.
    input.clear_bindings();
    // SELECT gets a key, a mouse button and the wheel, so it takes three rows; LEAVESCREEN has a
    // single binding and takes one.
    input.add_binding({INPUT_KIND_KEY, MODIFIER_SHIFT | MODIFIER_CTRL, 'a'}, interface_key::SELECT);
    input.add_binding({INPUT_KIND_BUTTON, MODIFIER_ALT, 4}, interface_key::SELECT);
    input.add_binding({INPUT_KIND_WHEEL, 0, 0}, interface_key::SELECT);
    input.add_binding({INPUT_KIND_KEY, 0, 'b'}, interface_key::LEAVESCREEN);
    input.add_binding({INPUT_KIND_KEY, 0, 'c'}, interface_key::STRING_A000);
    window().build_binding_rows();
    EXPECT_EQ(window().binding_categories, (std::vector<int32_t>{0, 1, 2, 3, -1}));
    // General: SELECT (1) before LEAVESCREEN (5).
    EXPECT_EQ(window().row_keys[0], (std::vector<int32_t>{interface_key::SELECT, interface_key::SELECT,
                                                          interface_key::SELECT, interface_key::LEAVESCREEN}));
    // The values add up from 1 on a key's first row, 4 on its last, and 2 on each row of a key
    // with several bindings. SELECT's three rows give 1+2, 2 and 2+4, and the lone LEAVESCREEN row
    // gives 1+4.
    EXPECT_EQ(window().row_flags[0], (std::vector<int32_t>{3, 2, 6, 5}));
    // The label appears on a key's first row and is left empty on the next one.
    EXPECT_FALSE(window().row_labels[0][0].empty());
    EXPECT_TRUE(window().row_labels[0][1].empty());
    std::vector<std::string> texts = window().row_binding_texts[0];
    // Sorts a copy, and just SELECT's three texts, so the test does not depend on the order of
    // bindings within one key.
    std::sort(texts.begin(), texts.begin() + 3);
    EXPECT_EQ(texts[0], "Mouse: 4");
    EXPECT_EQ(texts[1], "Mwheel down");
    EXPECT_EQ(texts[2], "Shift+Ctrl+a");
    EXPECT_EQ(window().row_keys[3], std::vector<int32_t>{interface_key::STRING_A000});
    // A category with no bound keys keeps its place with an empty list, so the indexes of the
    // others do not move.
    EXPECT_TRUE(window().row_keys[1].empty());

    // A second build keeps the rows; a rebuild takes the current bindings.
    input.add_binding({INPUT_KIND_KEY, 0, 'd'}, interface_key::LEAVESCREEN);
    // The rows exist by now, so this call leaves them at four although a fifth binding has been
    // added.
    window().build_key_names();
    EXPECT_EQ(window().row_keys[0].size(), 4u);
    window().build_binding_rows();
    EXPECT_EQ(window().row_keys[0].size(), 5u);
    // LEAVESCREEN now has two rows, so its single 5 turns into 3 for the first and 6 for the last.
    EXPECT_EQ(window().row_flags[0][3], 3);
    EXPECT_EQ(window().row_flags[0][4], 6);
}
