// Start-up lets the definition loaders read a content set's sound files
// through the music player, and the custom sounds that loaded reach the
// table the sound definitions look them up in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/area_callbacks.h"
#include "audio/musicsound.h"
#include "core/paths.h"
#include "core/support/scratch_folder.h"
#include "defs/loading/content_audio.h"
#include "defs/misc/custom_sounds.h"
#include "keepstead/callbacks.h"

namespace {

// Takes one sound from a definition file on disk to the table that sound definitions search. The
// test writes a small content set under the preference root, loads it through the global music
// player with a backend that accepts every file, then has the table collect the result. Hooks,
// path roots, player and table are shared globals, so the closing lines put them back or empty
// them.
struct loading_backend : musicsound_backendst {
    bool init() override { return true; }
    bool load_sound(const std::string &, int32_t) override { return true; }
};

}  // namespace

TEST(ContentAudio, ASoundFileOfAContentSetReachesTheSoundDefinitions)
{
    const keepstead_hooksst saved_hooks = keepstead_hooks;
    const int32_t saved_next_sound = musicsound.next_custom_sound;
    keepstead_hooks = default_keepstead_hooks();
    register_area_callbacks();
    scratch_folder install, pref;
    set_path_roots(install.path(), pref.path());
    std::filesystem::create_directories(pref.path() / "mod/sound");
    std::ofstream(pref.path() / "mod/sound/sound_file_mod.txt")
        << "sound_file_mod\n[SOUND_FILE:MOD_CHIME][FILE:chime.wav]\n";
    // An empty file is enough, because loading_backend reports success without reading it.
    std::ofstream(pref.path() / "mod/sound/chime.wav") << "";
    musicsound.set_backend(std::make_unique<loading_backend>());
    ASSERT_TRUE(musicsound.start());

    load_content_set_audio("mod");
    custom_sound_tablest &table = custom_sound_table();
    table.collect_loaded();
    EXPECT_GE(table.find("MOD_CHIME"), musicsoundst::DEFAULT_SOUND_COUNT);

    table.clear();
    musicsound.custom_sounds.clear();
    // Goes back together with the emptied list, so later custom sounds are numbered from where
    // they were before.
    musicsound.next_custom_sound = saved_next_sound;
    musicsound.set_backend(std::make_unique<musicsound_backendst>());
    set_content_set_audio_loader({});
    set_path_roots({}, {});
    keepstead_hooks = saved_hooks;
}
