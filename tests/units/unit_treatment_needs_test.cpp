// The health record's needs as the patient re-evaluates them and as a doctor
// diagnoses them: dressings and casts, diagnoses asked for, traction, crutches
// and resting.

#include <gtest/gtest.h>

#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/tissue_material_vocab.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/combat/wound_record.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Puts wounds on a small hand-built body and checks the care flags that two steps leave in the
// unit's health record. update_treatment_needs is the patient's side: it asks for diagnosis, a
// bed, a crutch or rest, and keeps up treatments already recorded. diagnose is the doctor's side:
// it marks the wound parts and writes the treatments into one word per body part. The tests run
// the two steps in turn, change wounds or part status in between, and read the outcome through
// needs and part_word.
constexpr uint32_t STATUS_BANDAGED = 1u << 13, STATUS_SPLINT = 1u << 12;
constexpr uint32_t OVERLAPPING_FRACTURE = 1u << 31;

// A body of a thinking trunk with two legs (stance) and one hand (grasp),
// each part with one skin layer and one bone layer that heal; the bone is
// SPLINTABLE.
struct patient_fixture {
    one_caste_creature creature;
    caste_body_infost body;
    unitst u;
    // These values are indexes into body_parts, so they must keep the order of the flag list in
    // the constructor.
    enum { TRUNK, LEFT_LEG, RIGHT_LEG, HAND };

    patient_fixture()
    {
        auto *skin = new tissuest();
        auto *bone = new tissuest();
        bone->flags.set_flag(TISSUE_FLAG_SPLINTABLE);
        // Skin goes in first and bone second, because the layers below name their tissue by index,
        // 0 or 1.
        creature.creature().tissue.push_back(skin);
        creature.creature().tissue.push_back(bone);
        for (int flag : {BODY_PART_FLAG_THOUGHT, BODY_PART_FLAG_STANCE, BODY_PART_FLAG_STANCE, BODY_PART_FLAG_GRASP}) {
            auto *part = new caste_body_partst();
            part->flags.set_flag(flag);
            // The first part stays the root; each later one hangs from part 0, the trunk.
            if (!body.body_parts.empty()) part->parent = 0;
            for (int32_t tissue : {0, 1}) {
                auto *layer = new caste_tissue_layerst();
                layer->tissue = tissue;
                layer->healing_rate = 100;
                // layer_part and layer_in_part run in parallel with one entry per layer of the
                // whole body. The part is not in body_parts yet, so the current size is the index
                // it is about to get. The left leg's bone (part 1, layer 1) ends up as entry 3.
                body.layer_part.push_back(int32_t(body.body_parts.size()));
                body.layer_in_part.push_back(int32_t(part->layers.size()));
                part->layers.push_back(layer);
            }
            body.body_parts.push_back(part);
        }
        u.id = 5;
        u.race = int16_t(creature.race);
        u.body = &body;
        // One status word for each of the four parts, indexed like body_parts.
        u.body_part_status.assign(4, 0);
        u.physical_attrs[PHYSICAL_ATTRIBUTE_RECUPERATION].value = 1000;
    }
    // The unit only borrows the body, which is a member of this fixture, so the pointer is cleared
    // before the members are destroyed.
    ~patient_fixture() { u.body = nullptr; }

    // A wound part on the given part's layer (0 skin, 1 bone).
    unit_wound_partst &wound(int32_t part, int32_t layer, int16_t damage)
    {
        auto *w = new unit_woundst();
        w->id = int32_t(u.wounds.size());
        auto *p = new unit_wound_partst();
        p->body_part = part;
        p->layer = layer;
        // Follows the order in which the constructor filled layer_part: with two layers to a part,
        // the hand's skin (part 3, layer 0) is 3 * 2 + 0 = 6.
        p->global_layer_id = part * 2 + layer;
        p->penetration_percent = damage;
        w->parts.push_back(p);
        // The unit holds the wound from here on. The returned reference points into it, so a test
        // can change the wound between two steps.
        u.wounds.push_back(w);
        return *p;
    }
    // A unit without a health record reads as one that needs nothing.
    uint32_t needs() const { return u.health_record ? u.health_record->flags : 0; }
    // Unlike needs, this goes straight to the record, so a step that creates one must have run
    // first.
    uint32_t part_word(int32_t part) const { return u.health_record->body_part_flags[size_t(part)]; }
};

TEST(TreatmentNeeds, UndiagnosedWoundAsksForDiagnosisAndOnlyUnrecordedTreatmentsAfterward)
{
    patient_fixture f;
    f.wound(f.LEFT_LEG, 0, 50);
    f.u.update_treatment_needs();
    // The step itself creates the record, with one word per body part. The lines below dereference
    // it, hence the assertion that stops the test.
    ASSERT_NE(f.u.health_record, nullptr);
    EXPECT_EQ(f.u.health_record->body_part_flags.size(), 4u);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_DIAGNOSIS);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_BED);
    EXPECT_FALSE(f.needs() & HEALTH_NEEDS_DRESSING) << "only a doctor records the treatment";

    f.u.diagnose(nullptr);
    EXPECT_TRUE(f.u.wounds[0]->parts[0]->flags1 & WOUND_PART_DIAGNOSED);
    EXPECT_TRUE(f.u.wounds[0]->flags & (1u << 3));
    // The comparison is exact: damage of 50 calls for a dressing but not yet for the sutures that
    // 80 brings.
    EXPECT_EQ(f.part_word(f.LEFT_LEG), HEALTH_PART_DRESSING);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_DRESSING);

    f.u.update_treatment_needs();
    EXPECT_FALSE(f.needs() & HEALTH_NEEDS_DIAGNOSIS) << "the doctor recorded the dressing";
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_DRESSING) << "the recorded treatment stays needed";
    // A new, deeper wound calls for sutures the doctor never recorded.
    unit_wound_partst &deep = f.wound(f.LEFT_LEG, 0, 80);
    // Marking the part as diagnosed by hand leaves the unrecorded sutures as the only reason to
    // ask for a doctor again.
    deep.flags1 |= WOUND_PART_DIAGNOSED;
    f.u.update_treatment_needs();
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_DIAGNOSIS);
}

TEST(TreatmentNeeds, DiagnosisRecordsEachTreatmentOfTheWound)
{
    struct casest {
        const char *what;
        int32_t layer;
        // Skin damage of 20 calls for nothing, 30 for a dressing, and 80 for a dressing and
        // sutures. A bone layer already counts as broken at 10.
        int16_t damage;
        uint32_t flags1, flags2;
        // -1 stands for no fragment; a layer id here calls for surgery even when the fragment flag
        // in flags1 is clear.
        int32_t fragment;
        // The later bone rows start out splinted, so that HEALTH_PART_IMMOBILIZE, which a bare
        // broken bone gets, does not mix with the treatment under test.
        uint32_t status;
        uint32_t part_bits;
    } cases[] = {
        {"shallow skin wound", 0, 20, 0, 0, -1, 0, 0},
        {"skin wound to dress", 0, 30, 0, 0, -1, 0, HEALTH_PART_DRESSING},
        {"already bandaged", 0, 30, 0, 0, -1, STATUS_BANDAGED, 0},
        {"deep skin wound", 0, 80, 0, 0, -1, 0, HEALTH_PART_DRESSING | HEALTH_PART_SUTURES},
        {"broken bone", 1, 10, 0, 0, -1, 0, HEALTH_PART_IMMOBILIZE},
        {"splinted bone", 1, 10, 0, 0, -1, STATUS_SPLINT, 0},
        {"bone to set", 1, 10, 0, WOUND_PART2_SETTABLE_BROKEN, -1, STATUS_SPLINT, HEALTH_PART_SET_BONE},
        {"compound by fragments", 1, 10, WOUND_PART_FRAGMENTS_DRIVEN_IN, 0, -1, STATUS_SPLINT, HEALTH_PART_SURGERY},
        {"compound by a driven layer", 1, 10, 0, 0, 3, STATUS_SPLINT, HEALTH_PART_SURGERY},
        {"overlapping fracture", 1, 10, OVERLAPPING_FRACTURE, 0, -1, STATUS_SPLINT, HEALTH_PART_TRACTION},
    };
    for (const casest &c : cases) {
        // A new patient for each row, so that no recorded treatment carries over to the next.
        patient_fixture f;
        unit_wound_partst &p = f.wound(f.RIGHT_LEG, c.layer, c.damage);
        p.flags1 = c.flags1;
        p.flags2 = c.flags2;
        p.fragment_layer_id = c.fragment;
        f.u.body_part_status[f.RIGHT_LEG] = c.status;
        f.u.diagnose(nullptr);
        EXPECT_EQ(f.part_word(f.RIGHT_LEG) & HEALTH_PART_TREATMENTS, c.part_bits) << c.what;
        // The record's overall flags carry the same treatment bits three places higher, so one
        // shift lets the same column check both words.
        EXPECT_EQ((f.needs() >> 3) & HEALTH_PART_TREATMENTS, c.part_bits) << c.what;
    }
}

// The bandage test needs a map, because a bandage that is taken off is put on the ground at the
// patient's tile.
class TreatmentNeedsOnMap : public local_map_test {};

TEST_F(TreatmentNeedsOnMap, BandageStaysWhileNeededAndComesOffAfterward)
{
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    patient_fixture f;
    f.u.pos = {3, 3, 0};
    unit_wound_partst &p = f.wound(f.HAND, 0, 30);
    f.u.body_part_status[f.HAND] = STATUS_BANDAGED;
    auto *cloth = new item_clothst(false);
    cloth->id = 77;
    // A worn bandage shows in two places, the status bit of the part and a wrapped inventory entry
    // naming that part, so the test sets up both.
    auto *entry = new unit_inventory_itemst();
    entry->item = cloth;
    entry->mode = INVENTORY_WRAPPED;
    entry->body_part_id = f.HAND;
    f.u.inventory.push_back(entry);

    f.u.update_treatment_needs();
    EXPECT_TRUE(f.part_word(f.HAND) & HEALTH_PART_KEEP_BANDAGE);
    ASSERT_EQ(f.u.inventory.size(), 1u);

    // Damage of 24 is too shallow to want the dressing that 30 did, so the next step lets go of
    // the bandage.
    p.penetration_percent = 24;
    f.u.update_treatment_needs();
    EXPECT_FALSE(f.part_word(f.HAND) & HEALTH_PART_KEEP_BANDAGE);
    EXPECT_TRUE(f.u.inventory.empty()) << "the spare bandage is taken off";
    EXPECT_EQ(cloth->pos.x, 3);
    EXPECT_TRUE(cloth->flags & ITEM_FLAG_ON_GROUND);
    // The cloth has left the inventory and lies on the map, so the test lifts it off the ground
    // before deleting it.
    cloth->leave_ground(true, true);
    delete cloth;
}

TEST(TreatmentNeeds, OneUsableLegAndAHandNeedACrutchNoUsableLegMustRest)
{
    patient_fixture f;
    // Damage this small wants no dressing, so the crutch and the rest asked for below come from
    // the missing leg.
    f.wound(f.LEFT_LEG, 0, 10);
    f.u.body_part_status[f.LEFT_LEG] = BODY_PART_STATUS_MISSING;
    f.u.update_treatment_needs();
    // A missing leg still counts as a stance part but not as a usable one, hence 2 and 1.
    EXPECT_EQ(f.u.stance_part_count, 2);
    EXPECT_EQ(f.u.usable_stance_count, 1);
    EXPECT_EQ(f.u.usable_grasp_count, 1);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_CRUTCH);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_DIAGNOSIS);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_REST) << "one leg of two does not carry it";

    // A crutch user with one good leg may walk; the need to rest stays until
    // nothing more is needed (the patient's own step clears it).
    patient_fixture crutch;
    crutch.wound(crutch.LEFT_LEG, 0, 10);
    crutch.u.body_part_status[crutch.LEFT_LEG] = BODY_PART_STATUS_MISSING;
    // The injuries are those of the first patient; the crutch flag is the only difference and
    // removes both needs.
    crutch.u.flags3 |= UNIT_FLAGS3_CRUTCH;
    crutch.u.update_treatment_needs();
    EXPECT_FALSE(crutch.needs() & HEALTH_NEEDS_CRUTCH);
    EXPECT_FALSE(crutch.needs() & HEALTH_NEEDS_REST);

    patient_fixture legless;
    legless.wound(legless.LEFT_LEG, 0, 30);  // wants dressing, so care is needed
    legless.u.body_part_status[legless.LEFT_LEG] = BODY_PART_STATUS_MISSING;
    legless.u.body_part_status[legless.RIGHT_LEG] = BODY_PART_STATUS_MISSING;
    legless.u.update_treatment_needs();
    EXPECT_FALSE(legless.needs() & HEALTH_NEEDS_CRUTCH) << "no leg to lean on";
    EXPECT_TRUE(legless.needs() & HEALTH_NEEDS_REST);
}

TEST(TreatmentNeeds, DoctorLetsThePatientOffTheBenchOnceTractionIsDone)
{
    patient_fixture f;
    auto *bench = new building_traction_benchst();
    bench->id = 41;
    // Three places tie the patient to the bench: the bench's own user list, the world's list of
    // buildings in use, and the reference in the patient's job. Ending traction has to clear them
    // all, as the last expectations check.
    add_building_user(world.buildings_in_use, bench, f.u.id, BUILDING_USER_PATIENT);
    world.building_handler.add(bench, BUILDING_LIST_IN_PLAY);
    jobst rest;
    rest.job_type = 50;
    general_refst *ref = make_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1);
    ref->set_id(41);
    rest.general_refs.push_back(ref);
    f.u.current_job = &rest;
    unit_wound_partst &p = f.wound(f.LEFT_LEG, 1, 10);
    p.flags1 = OVERLAPPING_FRACTURE;
    f.u.body_part_status[f.LEFT_LEG] = STATUS_SPLINT;

    f.u.update_treatment_needs();
    EXPECT_FALSE(f.needs() & HEALTH_NEEDS_TRACTION) << "already in traction";
    unitst doctor;
    doctor.id = 9;
    f.u.diagnose(&doctor);
    EXPECT_EQ(bench->use_lists.ids.size(), 1u) << "the fracture still needs the bench";

    // Without the overlap flag the fracture no longer calls for traction, so the same call that
    // kept the bench before now frees it.
    p.flags1 = 0;
    f.u.diagnose(&doctor);
    EXPECT_TRUE(bench->use_lists.ids.empty());
    EXPECT_TRUE(world.buildings_in_use.empty()) << "a bench without users is in use no more";
    EXPECT_TRUE(rest.general_refs.empty());
    // The job lives in this function and the world outlasts it, so the unit's pointer and the
    // world's lists are cleared by hand.
    f.u.current_job = nullptr;
    world.buildings_in_use.clear();
    world.building_handler.clear();
}

TEST(TreatmentNeeds, SyndromesAskForCareUntilIdentified)
{
    patient_fixture f;
    // There is no wound here, so whatever care is asked for comes from the syndrome.
    auto *s = new unit_syndromest();
    s->syndrome_id = 3;
    s->care_flags = UNIT_SYNDROME_CARE_SEVERE;
    f.u.syndromes.push_back(s);
    f.u.update_treatment_needs();
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_DIAGNOSIS);
    EXPECT_TRUE(f.needs() & HEALTH_NEEDS_BED);
    // Diagnosis only marks the syndrome as identified; the care flags fall away at the patient's
    // next step, which has to run afterward.
    f.u.diagnose(nullptr);
    EXPECT_TRUE(s->care_flags & UNIT_SYNDROME_IDENTIFIED);
    f.u.update_treatment_needs();
    EXPECT_FALSE(f.needs() & HEALTH_NEEDS_ANY_CARE);
}

}  // namespace
