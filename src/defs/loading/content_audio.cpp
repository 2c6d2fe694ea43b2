/*
 * Keeps one replaceable loader and calls it with a content set's folder, either for a single set
 * or for the active ones in turn.
 */
#include "defs/loading/content_audio.h"

#include <utility>

#include "defs/loading/object_loader.h"
#include "world/world.h"

namespace {

content_set_audio_loader &audio_loader()
{
  // Built on first use, so a loader can be registered even during another source file's static
  // initialisation.
  static content_set_audio_loader loader;
  return loader;
}

}  // namespace

void set_content_set_audio_loader(content_set_audio_loader loader) { audio_loader() = std::move(loader); }

void load_content_set_audio(const std::filesystem::path &content_folder)
{
  // Calling an empty std::function would throw.
  if (audio_loader()) audio_loader()(content_folder);
}

void load_active_content_set_audio()
{
  object_loadst &load = world.object_load;
  const int32_t former = load.content_set_index;
  for (size_t i = 0; i < load.content_set_folders.size(); ++i) {
    load.content_set_index = int32_t(i);
    load_content_set_audio(load.content_set_folders[i]);
  }
  load.content_set_index = former;
}
