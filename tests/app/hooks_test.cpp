// The optional hooks library: loaded only from the install folder, each entry
// bound on its own, and only bound entries called.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/hooks.h"
#include "core/support/services_fixtures.h"
#include "platform/dynamic_library.h"
#include "test_paths.h"

namespace {

const std::string event_only_library = DV_BINARY_DIR "/test_programs/hooks_event_only_lib.so";

int event_calls_of(void *library)
{
    auto count = reinterpret_cast<int (*)()>(find_library_symbol(library, "hooks_test_event_calls"));
    return count ? count() : -1;
}

// Every call site the program has, once each.
void call_every_hook(const hook_entriesst &hooks)
{
    hooks.call_init();
    hooks.call_update();
    hooks.call_prerender();
    hooks.call_sdl_loop();
    EXPECT_TRUE(hooks.call_sdl_event(nullptr));
    hooks.call_shutdown();
}

TEST(HooksLibrary, LibraryWithOnlyTheEventEntryGetsOnlyThatCalled)
{
    void *library = open_library(event_only_library);
    ASSERT_NE(library, nullptr) << event_only_library;

    hook_entriesst hooks;
    bind_hook_entries(hooks, library);
    EXPECT_NE(hooks.sdl_event, nullptr);
    EXPECT_EQ(hooks.init, nullptr);
    EXPECT_EQ(hooks.shutdown, nullptr);
    EXPECT_EQ(hooks.update, nullptr);
    EXPECT_EQ(hooks.prerender, nullptr);
    EXPECT_EQ(hooks.sdl_loop, nullptr);

    const int before = event_calls_of(library);
    call_every_hook(hooks);
    EXPECT_EQ(event_calls_of(library), before + 1);

    bind_hook_entries(hooks, nullptr);
    EXPECT_EQ(hooks.sdl_event, nullptr);
    EXPECT_FALSE(hooks.call_sdl_event(nullptr));
    close_library(library);
}

TEST(HooksLibrary, MissingLibraryLeavesEveryEntryEmpty)
{
    scratch_roots roots;
    hook_entriesst hooks;
    load_hooks_library(hooks);
    EXPECT_EQ(hooks.library, nullptr);
    EXPECT_EQ(hooks.sdl_event, nullptr);
    EXPECT_EQ(hooks_library_path(), (roots.install() / "libdvhooks.so").string());
    unload_hooks_library(hooks);
}

TEST(HooksLibrary, LoadedFromTheInstallFolderOnly)
{
    scratch_roots roots;
    // In the per-user folder or the working folder it is not looked for.
    std::filesystem::copy_file(event_only_library, roots.pref() / "libdvhooks.so");
    hook_entriesst hooks;
    load_hooks_library(hooks);
    EXPECT_EQ(hooks.library, nullptr);

    std::filesystem::copy_file(event_only_library, roots.install() / "libdvhooks.so");
    load_hooks_library(hooks);
    ASSERT_NE(hooks.library, nullptr);
    EXPECT_NE(hooks.sdl_event, nullptr);
    EXPECT_EQ(hooks.update, nullptr);
    unload_hooks_library(hooks);
    EXPECT_EQ(hooks.library, nullptr);
    EXPECT_EQ(hooks.sdl_event, nullptr);
}

TEST(HooksLibrary, NotLoadedWhenTheProgramFolderIsOnlyGuessed)
{
    scratch_roots roots;
    std::filesystem::copy_file(event_only_library, roots.install() / "libdvhooks.so");
    // As when the platform cannot name the program's folder and the working
    // folder stands in for it.
    set_path_roots(roots.install(), roots.pref(), true);
    hook_entriesst hooks;
    load_hooks_library(hooks);
    EXPECT_EQ(hooks.library, nullptr);
    EXPECT_EQ(hooks.sdl_event, nullptr);
    EXPECT_TRUE(hooks_library_path().empty());
    unload_hooks_library(hooks);
}

} // namespace
