// Loading a content set of 1,000 objects (about 5 MB of definition text)
// through the staged loader, the second passes, the finalisers and the
// built-in materials, as world creation does; and loading the shipped base
// content the same way. Each must stay under 0.5 s.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base_content.h"
#include "core/paths.h"
#include "defs/loading/definition_driver.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "persist/content_sets.h"
#include "world/world.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int OBJECTS = 1000;
constexpr size_t OBJECT_BYTES = 5400;
constexpr int FILES = 20;
constexpr int COLORS = 40;
constexpr int TEMPLATES = 10;
constexpr int INORGANICS = OBJECTS - COLORS - TEMPLATES;

const char *const STRAINS[] = {"BENDING", "SHEAR", "TORSION", "IMPACT", "TENSILE", "COMPRESSIVE"};

// One inorganic of about OBJECT_BYTES: a template, the usual material values,
// then environments until it is long enough.
std::string inorganic(int n)
{
  std::string text = "[INORGANIC:STONE_" + std::to_string(n) + "]\n";
  text += "\t[USE_MATERIAL_TEMPLATE:GENERATED_TEMPLATE_" + std::to_string(n % TEMPLATES) + "]\n";
  text += "\t[STATE_NAME_ADJ:ALL_SOLID:stone " + std::to_string(n) + "][STATE_COLOR:ALL_SOLID:COLOR_" +
          std::to_string(n % COLORS) + "]\n";
  text += "\t[DISPLAY_COLOR:7:0:0][TILE:'#'][SOLID_DENSITY:2600][MELTING_POINT:12000][MATERIAL_VALUE:3]\n";
  for (const char *strain : STRAINS)
    text += std::string("\t[") + strain + "_YIELD:12000][" + strain + "_FRACTURE:12000][" + strain +
            "_STRAIN_AT_YIELD:60]\n";
  text += "\t[METAL_ORE:STONE_" + std::to_string((n + 1) % INORGANICS) + ":50][IS_STONE][ITEMS_HARD]\n";
  int k = 0;
  while (text.size() < OBJECT_BYTES) {
    text += "\t[ENVIRONMENT:SEDIMENTARY:VEIN:" + std::to_string(1 + k % 100) + "] a comment between tags\n";
    text += "\t[REACTION_CLASS:CLASS_" + std::to_string(k++) + "][SPEC_HEAT:800]\n";
  }
  return text;
}

// Writes the content set into a fresh folder below the system's temporary
// folder; answers the folder.
fs::path write_content_set()
{
  fs::path root = fs::temp_directory_path() / ("dv_bench_definitions_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "generated" / "objects");
  const fs::path objects = root / "generated" / "objects";

  std::ofstream colors(objects / "descriptor_color_generated.txt");
  colors << "descriptor_color_generated\n[OBJECT:DESCRIPTOR_COLOR]\n";
  for (int i = 0; i < COLORS; ++i)
    colors << "[COLOR:COLOR_" << i << "][NAME:colour " << i << "][RGB:" << (i * 6) << ":" << (255 - i * 6)
           << ":128]\n";

  std::ofstream templates(objects / "material_template_generated.txt");
  templates << "material_template_generated\n[OBJECT:MATERIAL_TEMPLATE]\n";
  for (int i = 0; i < TEMPLATES; ++i)
    templates << "[MATERIAL_TEMPLATE:GENERATED_TEMPLATE_" << i
              << "][STATE_NAME_ADJ:ALL_SOLID:stone][STATE_COLOR:ALL:COLOR_" << i << "][IS_STONE][BOILING_POINT:14000]\n";

  for (int f = 0; f < FILES; ++f) {
    std::ofstream out(objects / ("inorganic_generated_" + std::to_string(f) + ".txt"));
    out << "inorganic_generated_" << f << "\n[OBJECT:INORGANIC]\n";
    for (int n = f; n < INORGANICS; n += FILES) out << inorganic(n);
  }
  return root;
}

void BM_load_generated_content_set(benchmark::State &state)
{
  const fs::path root = write_content_set();
  size_t bytes = 0;
  for (const auto &entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) bytes += size_t(entry.file_size());
  set_path_roots(root, root / "pref");
  content_setst set;
  set.id = "generated";
  set.folder = "generated";
  for (auto _ : state) {
    bool ok = load_world_definitions({set});
    benchmark::DoNotOptimize(ok);
  }
  state.counters["objects"] = double(world.raws.inorganics.inorganics.size() + world.raws.descriptors.colors.size() +
                                     world.raws.material_templates.templates.size());
  state.counters["MB"] = double(bytes) / 1e6;
  set_path_roots({}, {});
  fs::remove_all(root);
}
BENCHMARK(BM_load_generated_content_set)->Unit(benchmark::kMillisecond);

// The shipped base content: every set under data/vanilla, in the order a new
// world loads them. Must also stay under 0.5 s.
void BM_load_base_content(benchmark::State &state)
{
  const fs::path source = DV_SOURCE_DIR;
  const fs::path pref = fs::temp_directory_path() / ("dv_bench_base_" + std::to_string(::getpid()));
  set_path_roots(source, pref);
  const content_set_list sets = base_content_sets(source);
  for (auto _ : state) {
    bool ok = load_world_definitions(sets);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["creatures"] = double(world.raws.creatures.creatures.size());
  state.counters["words"] = double(world.language.words.size());
  set_path_roots({}, {});
  fs::remove_all(pref);
}
BENCHMARK(BM_load_base_content)->Unit(benchmark::kMillisecond);

}  // namespace
