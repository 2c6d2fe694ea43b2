// Travelling companions' remarks on the journey they agreed to: what is
// said, what the party remembers, and when the companion parts ways.
#include <gtest/gtest.h>

#include <algorithm>

#include "adventure/adventure_state.h"
#include "history/agreement.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "units/actions/action_fixture.h"
#include "units/actions/agreement_remarks.h"
#include "units/actions/conversation_turn.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

namespace {

// The first three are ids, while the party constants are indexes into the agreement's party list,
// in the order the constructor adds them.
constexpr int32_t SPEAKER_FIGURE = 10, LISTENER_FIGURE = 11, AGREEMENT = 3, OWN_PARTY = 0, OTHER_PARTY = 1;

// Builds the whole chain a companion's remark depends on: a unit, its historical figure, the
// companion link, the agreement, the party and the journey with its destination site. Tests move
// the clock or the site, call make_agreement_remarks for the speaker, and read the queued talk,
// the entries the party keeps and the links. The clock and world_data are global and are restored
// afterwards.
class agreement_remarks : public unit_action_map {
protected:
    agreement_remarks()
    {
        saved_year_ = ::year;
        saved_tick_ = ::season_count;
        ::year = 100;
        ::season_count = 5000;
        saved_data_ = world.world_data;
        world.world_data = &data_;
        auto *site = new world_sitest();  // owned by the world map
        site->id = 8;
        data_.sites = {site};

        // The world's list receives addresses of fixture members, so the destructor has to take
        // them out again before the members are destroyed.
        for (history_figurest *f : {&speaker_figure_, &listener_figure_}) world.history.figures.push_back(f);
        speaker_figure_.global_id = SPEAKER_FIGURE;
        listener_figure_.global_id = LISTENER_FIGURE;
        histfig_hf_linkst *link = speaker_figure_.add_hf_link(HISTFIG_HF_LINK_COMPANION, LISTENER_FIGURE, 100);
        // These two values lead from the companion link to the agreement and to the speaker's
        // party in it. The listener's link back is left without them.
        link->companion_values[0] = AGREEMENT;
        link->companion_values[1] = OWN_PARTY;
        listener_figure_.add_hf_link(HISTFIG_HF_LINK_COMPANION, SPEAKER_FIGURE, 100);

        agreement_.id = AGREEMENT;
        for (int32_t figure : {SPEAKER_FIGURE, LISTENER_FIGURE}) agreement_add_party(agreement_)->figure_ids = {figure};
        // The journey is dated one year before the current year 100, which is what makes it
        // overdue while the site is still far away.
        agreement_detailst *journey = agreement_add_detail(agreement_, ::year - 1, 0);
        agreement_detail_set_type(*journey, 0);
        std::vector<int32_t> &v = journey->payload->values;
        v[JOURNEY_SUB_KIND] = 2;
        // Despite the slot's name, it is given a party index here and not a figure id.
        v[JOURNEY_FIGURE_ID] = OWN_PARTY;
        v[JOURNEY_REMARK_ARGUMENT] = OTHER_PARTY;
        v[JOURNEY_SITE_ID] = 8;
        world.agreements = {&agreement_};
        // The destination lies far off: a year on the way is too slow.
        place_destination(10);

        // Speaker and listener stand side by side at (4, 4) and (5, 4), so there is somebody near
        // to address. Each unit is tied to its figure by hist_figure_id.
        for (int32_t i : {0, 1}) {
            unitst &u = make_unit(i + 1, int16_t(4 + i), 4);
            u.hist_figure_id = i == 0 ? SPEAKER_FIGURE : LISTENER_FIGURE;
            u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
            u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        }
    }
    ~agreement_remarks() override
    {
        // The agreement and data_ are members too, so the world must stop pointing at them before
        // they go away.
        world.agreements.clear();
        std::erase(world.history.figures, &speaker_figure_);
        std::erase(world.history.figures, &listener_figure_);
        world.world_data = saved_data_;
        ::year = saved_year_;
        ::season_count = saved_tick_;
    }
    void place_destination(int32_t embark_tile)
    {
        // All four bounds get the same value, making a site one embark tile in size: 10 lies far
        // from the units, 0 contains them.
        world_sitest &site = *data_.sites[0];
        site.global_x1 = site.global_x2 = site.global_y1 = site.global_y2 = embark_tile;
    }
    unitst &speaker() { return *units[0]; }
    unitst &listener() { return *units[1]; }
    // Returns the first talk in the unit's list, or null when it says nothing, so callers check
    // the result before reading its words.
    const unit_action_talkst *talk_of(const unitst &u) const
    {
        for (const unit_actionst *a : u.actions)
            if (a->kind == UNIT_ACTION_TALK) return &a->data.talk;
        return nullptr;
    }
    void forget_talk(unitst &u)
    {
        // Frees every record, as though the utterance were over. Without this the next call would
        // stay silent, because a unit that already talks makes no remark.
        for (unit_actionst *a : u.actions) a->kind = UNIT_ACTION_NONE;
    }
    size_t remarks_kept() const { return agreement_.parties[OWN_PARTY]->entries.size(); }

    world_datast data_;
    world_datast *saved_data_ = nullptr;
    history_figurest speaker_figure_, listener_figure_;
    agreementst agreement_;
    int32_t saved_year_ = 0, saved_tick_ = 0;
};

}  // namespace

TEST_F(agreement_remarks, ASlowJourneyIsRemarkedOnRememberedAndAtLastLeft)
{
    make_agreement_remarks(speaker());
    const unit_action_talkst *talk = talk_of(speaker());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->speech_kind, SPEECH_JOURNEY_REMARK);
    EXPECT_EQ(talk->words[1], 10);
    // The listener is named twice, by unit id and by figure id.
    EXPECT_EQ(talk->words[2], listener().id);
    EXPECT_EQ(talk->words[3], LISTENER_FIGURE);
    EXPECT_EQ(talk->words[4], 10000);
    EXPECT_EQ(talk->words[7], AGREEMENT);
    EXPECT_EQ(talk->words[8], 30) << "we should have made it there by now";
    // Both take part in the conversation, listed with each.
    ASSERT_EQ(speaker().activity_ids_b.size(), 1u);
    EXPECT_EQ(listener().activity_ids_b, speaker().activity_ids_b);
    EXPECT_EQ(talk->activity_id, speaker().activity_ids_b[0]);
    EXPECT_EQ(remarks_kept(), 1u);

    // Said a moment ago: not again.
    forget_talk(speaker());
    ::season_count += 1199;
    make_agreement_remarks(speaker());
    EXPECT_EQ(talk_of(speaker()), nullptr);

    // Later it is said again, in the same conversation, and kept.
    ::season_count += 1;
    make_agreement_remarks(speaker());
    ASSERT_NE(talk_of(speaker()), nullptr);
    EXPECT_EQ(speaker().activity_ids_b.size(), 1u);
    EXPECT_EQ(remarks_kept(), 2u);

    // With two kept, the companion leaves instead.
    forget_talk(speaker());
    ::season_count += 1200;
    // At tick 7400 the wait is over again, but two remarks are already kept. The speaker therefore
    // parts ways, adds no third entry, and the companion links are removed from both figures.
    make_agreement_remarks(speaker());
    talk = talk_of(speaker());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->speech_kind, SPEECH_PARTING_WAYS);
    EXPECT_EQ(remarks_kept(), 2u);
    EXPECT_EQ(speaker_figure_.find_hf_link(HISTFIG_HF_LINK_COMPANION, LISTENER_FIGURE), nullptr);
    EXPECT_EQ(listener_figure_.find_hf_link(HISTFIG_HF_LINK_COMPANION, SPEAKER_FIGURE), nullptr);
}

TEST_F(agreement_remarks, ArrivingPartsWaysAndLeavesTheAdventurersParty)
{
    place_destination(0);  // the unit stands in it
    // With the listener as adventurer, parting must also undo the party membership and the
    // speaker's group leader, besides the agreement's own links.
    world.adventurer = &listener();
    adventure.party_figure_ids = {LISTENER_FIGURE, SPEAKER_FIGURE};
    speaker().group_leader_id = listener().id;
    make_agreement_remarks(speaker());
    const unit_action_talkst *talk = talk_of(speaker());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->speech_kind, SPEECH_PARTING_WAYS);
    EXPECT_EQ(talk->words[8], 33) << "we have arrived at our destination";
    EXPECT_EQ(speaker().group_leader_id, -1);
    EXPECT_EQ(adventure.party_figure_ids, std::vector<int32_t>{LISTENER_FIGURE});
    EXPECT_EQ(remarks_kept(), 0u);
    // The adventure state is global, so the party is emptied to keep it out of later tests.
    adventure.party_figure_ids.clear();
}

TEST_F(agreement_remarks, NobodyHearsNothingIsSaid)
{
    // The listener is out of play, or the speaker already talks.
    listener().flags1 |= 1u << 1;
    make_agreement_remarks(speaker());
    EXPECT_EQ(talk_of(speaker()), nullptr);
    listener().flags1 = 0;
    queue(speaker(), UNIT_ACTION_TALK);
    make_agreement_remarks(speaker());
    // The speaker's own queued talk would be found by talk_of, so the second half looks at the
    // kept remarks instead. Zero covers both calls.
    EXPECT_EQ(remarks_kept(), 0u);
}
