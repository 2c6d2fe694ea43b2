// The building menu's button base: the two global lists and the default label.
#include <gtest/gtest.h>

#include "ui/interface_button.h"

TEST(InterfaceButton, ANewButtonIsLastInBothListsAndRemovalKeepsItInTheFirst)
{
    const size_t all_before = building_buttons_all.size(), live_before = building_buttons_live.size();
    interface_button_buildingst first, second;
    EXPECT_EQ(building_buttons_all.back(), &second);
    EXPECT_EQ(building_buttons_live.back(), &second);

    first.remove();
    EXPECT_EQ(first.removed, 1);
    EXPECT_EQ(building_buttons_live.size(), live_before + 1);
    EXPECT_EQ(building_buttons_live.back(), &second);
    EXPECT_EQ(building_buttons_all.size(), all_before + 2);

    first.remove();  // no longer live: only the flag
    EXPECT_EQ(building_buttons_live.size(), live_before + 1);

    std::string label;
    second.get_label(label);
    EXPECT_EQ(label, "Button");

    building_buttons_all.resize(all_before);
    second.remove();
    EXPECT_EQ(building_buttons_live.size(), live_before);
}
