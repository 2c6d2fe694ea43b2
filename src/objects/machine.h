#pragma once
// machinest: one machine of the power network (the buildings that make,
// carry or use power share one), and machine_handlerst, the world's holder of
// every machine. A network is its member buildings with the links between
// them, the power they make and take, and whether it runs.

#include <cstdint>
#include <vector>

class compressed_filest;
struct buildingst;

// One member of a network: its building and the indices, within the same
// network, of the members it is linked to (kept on both sides).
struct machine_componentst {
  int32_t building_id = -1;
  std::vector<int32_t> connections;
};

// Bits of `machinest::flags`.
inline constexpr int32_t MACHINE_FLAG_RUNS = 1;
inline constexpr int32_t MACHINE_FLAG_JAMMED = 2;
inline constexpr int32_t MACHINE_FLAG_RECHECK_JAM = 4;

struct machinest {
  int32_t x = 0, y = 0, z = 0;
  int32_t id = -1;
  std::vector<machine_componentst> components;  // in the order they joined
  int32_t produced_power = 0;
  int32_t consumed_power = 0;
  int8_t anim_frame = 0;
  int16_t anim_timer = 0;
  int32_t flags = 0;

  // An unregistered network, as the loader makes it.
  machinest() = default;
  // With `loading` false the network takes the next machine id and enters
  // the world's list.
  explicit machinest(bool loading);
  machinest(const machinest &) = delete;
  machinest &operator=(const machinest &) = delete;
  virtual ~machinest() = default;

  virtual int32_t get_type() const { return 0; }
  // Makes the building a member: its machine id, a component without links
  // and its power; the new index, or -1 for a building without machine
  // information.
  int32_t add_component(buildingst *building);
  // Takes every member of the other network, which is then deleted; this
  // network keeps its id, position and state.
  void absorb(machinest *other);
  // Whether it runs this tick, and the turning phase.
  void update_power();
  // Takes the member out and splits what is left into networks of the
  // pieces still linked together; the piece holding the first member keeps
  // this network. An id no member has changes nothing; a network left empty
  // is deleted.
  void remove_building(int32_t building_id);
  void shift_position(int16_t dx, int16_t dy, int16_t dz);
  // The network's record; reading takes the file version.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
};

// Reads a network kind and answers an empty network of it without id or
// list entry; null (the stream failed, with a line) for an unknown kind.
machinest *load_machine(compressed_filest &file);

// Joins a finished mechanical building to the networks it touches, merging
// them, or makes a network of its own for it.
void link_building(buildingst *building);

// The world's sweep for networks that hang in the air: a network none of
// whose member buildings stands wholly on floor tiles is deleted and each of
// its buildings removed from play, the last found first. Networks are taken
// from the last to the first; a member whose building is gone is skipped.
void remove_unsupported_machines();

struct machine_handlerst {
  std::vector<machinest *> all;  // owned, sorted by id
  std::vector<machinest *> other;

  machine_handlerst() = default;
  ~machine_handlerst() { clear(); }
  machine_handlerst(const machine_handlerst &) = delete;
  machine_handlerst &operator=(const machine_handlerst &) = delete;

  // Puts a loaded network into `all` by its id; nothing when the id is
  // there already.
  void insert_loaded(machinest *machine);
  // Deletes every machine, last first.
  void clear()
  {
    while (!all.empty()) {
      machinest *machine = all.back();
      all.pop_back();
      delete machine;
    }
    other.clear();
  }
};
