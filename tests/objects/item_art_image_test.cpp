// The image of a statue or figurine: deferred in adventure mode or until it
// is wanted, an existing image taken as it is, a new one tied to the
// artifact or the kind it is on and to the keepstead's site.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Keeps two globals that the tests disturb, the next artifact id and the keepstead's site, and
// puts them back after each test so that the next one starts from the same numbers.
class ItemArtImage : public local_map_test {
protected:
    ~ItemArtImage() override
    {
        // The tests never delete the artifact records themselves. Those in the world's list are
        // freed here, and the list is emptied at once so that no dangling pointer stays in it.
        for (artifact_recordst *r : world.artifacts) delete r;
        world.artifacts.clear();
        next_artifact_global_id = saved_artifact_;
        plotinfo.site_id = saved_site_;
    }
    // These initialisers run before the test body, so they hold the values from before the test
    // changed anything.
    int32_t saved_artifact_ = next_artifact_global_id;
    int32_t saved_site_ = plotinfo.site_id;
};

TEST_F(ItemArtImage, WithoutASpecAnImageWaitsInAdventureModeOrUntilWanted)
{
    historical_entityst entity;
    entity.id = 40;
    auto *figurine = new item_figurinest(false);
    gamemode = GAMEMODE_ADVENTURE;
    // An image id of -1 means there is no image yet. The fifth argument asks for the image at
    // once, so here only adventure mode holds it back; the later figurine has the other mode and
    // passes false instead.
    figurine->create_art_image(nullptr, &entity, nullptr, true, true, nullptr);
    EXPECT_EQ(figurine->image.image_id, -1);
    int32_t entity_id = 0, site_id = 0;
    // Both outputs start at 0, so 40 and -1 must have been written by the call. The entity is
    // remembered although the image itself was put off.
    figurine->get_image_origin(entity_id, site_id);
    EXPECT_EQ(entity_id, 40);
    EXPECT_EQ(site_id, -1);

    gamemode = GAMEMODE_KEEPSTEAD;
    auto *later = new item_figurinest(false);
    later->create_art_image(nullptr, nullptr, nullptr, true, false, nullptr);
    EXPECT_EQ(later->image.image_id, -1);

    // A kind without image fields is left alone.
    auto *ring = new item_ringst(false);
    ring->create_art_image(nullptr, &entity, nullptr, true, true, nullptr);
    // Null after the call means that the ring offers no id field that an image could be written
    // to.
    int32_t *id = nullptr;
    int16_t *subid = nullptr;
    ring->get_image_ref(id, subid);
    EXPECT_EQ(id, nullptr);
}

TEST_F(ItemArtImage, ANewImageNamesWhatItIsOnAndTheKeepsteadSite)
{
    plotinfo.site_id = 12;
    auto *statue = new item_statuest(false);
    statue->mat_type = 0;
    statue->mat_index = 3;
    statue->quality = 4;
    // A default spec names no existing image, so passing it makes the call compose a new one.
    art_image_specst none;
    statue->create_art_image(nullptr, nullptr, nullptr, true, true, &none);
    ASSERT_NE(statue->image.image_id, -1);
    // An image is looked up by two numbers, id and subid, so an item has to keep both.
    const art_imagest *image = get_art_image(world.art_images, statue->image.image_id, statue->image.image_subid);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->source_kind, ART_IMAGE_SOURCE_ITEM);
    EXPECT_EQ(image->mat_index, 3);
    EXPECT_EQ(image->quality, 4);
    EXPECT_EQ(image->site_id, 12);
    ASSERT_NE(image->source_ref, nullptr);
    EXPECT_EQ(image->source_ref->get_type(), GENERAL_REF_ITEM_TYPE);

    // An artifact's image names the artifact.
    auto *relic = new item_statuest(false);
    auto *record = new artifact_recordst(false);
    // The relic is tied to its record by the flag together with a reference holding the record's
    // id. The image's source reference then has the artifact type instead of the item type.
    relic->flags |= ITEM_FLAG_ARTIFACT;
    relic->add_general_ref(GENERAL_REF_IS_ARTIFACT, record->id);
    relic->create_art_image(nullptr, nullptr, nullptr, true, true, &none);
    const art_imagest *relic_image = get_art_image(world.art_images, relic->image.image_id, relic->image.image_subid);
    ASSERT_NE(relic_image, nullptr);
    ASSERT_NE(relic_image->source_ref, nullptr);
    EXPECT_EQ(relic_image->source_ref->get_type(), GENERAL_REF_ARTIFACT);

    // An image request naming that existing image takes it and changes nothing on it.
    plotinfo.site_id = 99;
    auto *copy = new item_statuest(false);
    const art_image_specst existing{3, statue->image.image_id, statue->image.image_subid};
    // The fifth argument is false, yet the image is taken, since a spec that names an image does
    // not wait to be wanted.
    copy->create_art_image(nullptr, nullptr, nullptr, true, false, &existing);
    EXPECT_EQ(copy->image.image_id, statue->image.image_id);
    EXPECT_EQ(copy->image.image_subid, statue->image.image_subid);
    // The site was changed to 99 before the copy was made, so 12 shows that the shared image was
    // not stamped again.
    EXPECT_EQ(image->site_id, 12);
    // One that names no image keeps the named fields and does nothing else.
    auto *lost = new item_figurinest(false);
    // The id is real, but no image was stored under subid 498.
    const art_image_specst missing{3, statue->image.image_id, 498};
    lost->create_art_image(nullptr, nullptr, nullptr, true, true, &missing);
    EXPECT_EQ(lost->image.image_subid, 498);
}

TEST_F(ItemArtImage, AnArtifactsPutOffImageIsMadeWhenAsked)
{
    gamemode = GAMEMODE_ADVENTURE;
    auto *figurine = new item_figurinest(false);
    figurine->create_art_image(nullptr, nullptr, nullptr, true, true, nullptr);
    ASSERT_EQ(figurine->image.image_id, -1);
    auto *record = new artifact_recordst(false);
    record->item = figurine;
    // The mode is still adventure, so asking through the record overrides the delay that stopped
    // the figurine's own call.
    record->ensure_art_images();
    ASSERT_NE(figurine->image.image_id, -1);
    const int32_t made = figurine->image.image_id;
    const int16_t slot = figurine->image.image_subid;
    // A second request must keep the same id and slot rather than compose another image.
    record->ensure_art_images();
    EXPECT_EQ(figurine->image.image_id, made);
    EXPECT_EQ(figurine->image.image_subid, slot);
    // Unlinked so that the record no longer points at the figurine when the fixture deletes it.
    record->item = nullptr;
}

TEST_F(ItemArtImage, ADecorationsImageIsComposedOnFirstNeed)
{
    auto *crown = new item_crownst(false);
    auto *picture = new itemimprovement_art_imagest();
    picture->mat_type = 0;
    picture->mat_index = 2;
    picture->quality = 3;
    crown->improvements.push_back(picture);
    EXPECT_EQ(crown->improvements[0]->get_type(), IMPROVEMENT_ART_IMAGE);
    // The image takes its material and quality from the decoration, 2 and 3, which were never set
    // on the crown.
    const art_imagest *image = picture->get_art_image(*crown);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->source_kind, ART_IMAGE_SOURCE_DECORATION);
    EXPECT_EQ(image->mat_index, 2);
    EXPECT_EQ(image->quality, 3);
    ASSERT_NE(image->source_ref, nullptr);
    EXPECT_EQ(image->source_ref->get_type(), GENERAL_REF_ITEM_TYPE);
    const int32_t id = picture->image.image_id;
    // The same pointer comes back because the first call stored the image's id in the decoration.
    EXPECT_EQ(picture->get_art_image(*crown), image);
    EXPECT_EQ(picture->image.image_id, id);
    // Kinds without images answer none.
    itemimprovement_bandsst bands;
    EXPECT_EQ(bands.get_art_image(*crown), nullptr);
}

}  // namespace
