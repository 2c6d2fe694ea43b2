// The offer to switch multithreading on: when it opens, what Yes writes, and
// that it is asked once per run.
#include <gtest/gtest.h>

#include "keepstead/main_view.h"
#include "screens/multithread_nag.h"
#include "screens/support/front_end_fixture.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Looks the question up by its name on the top screen. The box counts as open only while its
// active flag is set, so one that is still a child but inactive reads as closed.
bool question_open()
{
    auto box = get_top_screen()->widget_container.get_child("Yes/No Modal");
    return box && (box->flags & widgets::WIDGET_FLAG_ACTIVE);
}

// The assertions end this helper alone: if the box or button is missing, a failure is recorded and
// the calling test carries on with its next line.
void answer(const char *button)
{
    auto box = get_top_screen()->widget_container.get_child("Yes/No Modal");
    ASSERT_NE(box, nullptr);
    auto yes = box->as_container()->get_child(button);
    ASSERT_NE(yes, nullptr);
    yes->activate();
}

} // namespace

class MultithreadNag : public front_end_fixture {
protected:
    void SetUp() override
    {
        front_end_fixture::SetUp();
        open_screen();
        saved_frame_cap_ = enabler.frame_cap;
        saved_durations_ = enabler.frame_durations;
        saved_measured_ = enabler.measured_fps;
        // The flag is a global that outlives a test, so it is cleared here and in TearDown;
        // otherwise the first test to open the question would silence the next.
        multithread_nag_shown = false;
        paused = 0;
        d_init.play_flags.clear_flag(D_INIT_PLAY_MULTITHREADING);
        set_rate(49);
    }
    void TearDown() override
    {
        // units_active holds plain pointers into units_, so it is emptied before the units are
        // destroyed.
        world.units_active.clear();
        units_.clear();
        multithread_nag_shown = false;
        paused = 0;
        enabler.frame_cap = saved_frame_cap_;
        enabler.frame_durations = saved_durations_;
        enabler.measured_fps = saved_measured_;
        front_end_fixture::TearDown();
    }
    void set_units(size_t n)
    {
        units_.resize(n);
        world.units_active.clear();
        for (auto &u : units_) {
            if (!u)
                u = std::make_unique<unitst>();
            world.units_active.push_back(u.get());
        }
    }
    // A measured rate with enough samples behind it.
    static void set_rate(int32_t fps)
    {
        // Exactly the minimum number of samples, so the measured rate is used and not the frame
        // cap.
        enabler.frame_durations.assign(FRAME_METER_MIN_SAMPLES, 20);
        enabler.measured_fps = fps;
    }

private:
    std::vector<std::unique_ptr<unitst>> units_;
    float saved_frame_cap_ = 0;
    std::deque<int32_t> saved_durations_;
    int32_t saved_measured_ = 0;
};

TEST_F(MultithreadNag, OpensForALargeSlowGameAndYesWritesTheSetting)
{
    // With the rate of 49 from SetUp, 200 units is just enough: the next test is refused at 199
    // units and at a rate of 50.
    set_units(200);
    check_multithread_nag();
    ASSERT_TRUE(question_open());
    EXPECT_TRUE(paused);
    EXPECT_TRUE(multithread_nag_shown);
    answer("Yes Button");
    EXPECT_TRUE(d_init.play_flags.is_set(D_INIT_PLAY_MULTITHREADING));
    const std::string text = read_text_file(roots_.pref() / "prefs" / "d_init.txt");
    EXPECT_NE(text.find("[MULTITHREADING:YES]\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(roots_.pref() / "prefs" / "d_init.txt.partial"));
}

TEST_F(MultithreadNag, NotAskedForSmallFastPausedOrAlreadyAskedGames)
{
    set_units(199);
    check_multithread_nag();
    EXPECT_FALSE(question_open());

    set_units(200);
    // A paused game puts the question off without using it up, so the shown flag must still be
    // false.
    paused = 1;
    check_multithread_nag();
    EXPECT_FALSE(question_open());
    EXPECT_FALSE(multithread_nag_shown);

    paused = 0;
    set_rate(50);
    check_multithread_nag();
    EXPECT_FALSE(question_open());

    // Too few samples: the cap is the rate shown.
    enabler.frame_durations.assign(10, 100);
    // A measured rate of 10 would be slow enough to ask, but the cap of 100 is what counts here.
    enabler.measured_fps = 10;
    enabler.frame_cap = 100;
    check_multithread_nag();
    EXPECT_FALSE(question_open());

    // The question still opens, which shows that none of the refusals above spent the one offer.
    set_rate(49);
    check_multithread_nag();
    ASSERT_TRUE(question_open());
    answer("No Button");
    // Opening the question paused the game. Without this reset the last check would be refused for
    // the pause, and would prove nothing about asking once.
    paused = 0;
    check_multithread_nag();
    EXPECT_FALSE(question_open());
    EXPECT_FALSE(d_init.play_flags.is_set(D_INIT_PLAY_MULTITHREADING));
}
