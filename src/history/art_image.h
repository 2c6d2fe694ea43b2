#pragma once
// Art images: the recorded content of one work of visual art (a statue, a
// decoration, a coin face, an engraving, a symbol), kept in chunks of 500
// slots. Everything else names an image by its pair (chunk id, slot). An
// image is a list of elements (what it shows: creatures, plants, trees,
// shapes, items, each with a count) and properties (verbs that say what the
// shown things do), plus the facts of the work. This header holds the records,
// their stored forms and texts, the chunks in memory with their files, and the
// slot allocator; composing an image is history/art_image_generation.h and
// its full description history/art_image_text.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

class compressed_filest;
class general_refst;
struct art_image_chunkst;

inline constexpr int32_t ART_IMAGE_CHUNK_SLOTS = 500;

// What bears an image (art_imagest::source_kind).
enum : int32_t {
  ART_IMAGE_SOURCE_NONE = -1,
  ART_IMAGE_SOURCE_ITEM = 4,
  ART_IMAGE_SOURCE_DECORATION = 16,
  ART_IMAGE_SOURCE_COIN_OBVERSE = 17,
  ART_IMAGE_SOURCE_COIN_REVERSE = 18,
  ART_IMAGE_SOURCE_ENGRAVING = 19,
  ART_IMAGE_SOURCE_ENTITY = 24,
};

// Element kinds, as stored before each element.
enum art_image_element_type : int32_t {
  ART_IMAGE_ELEMENT_NONE = -1,
  ART_IMAGE_ELEMENT_CREATURE = 0,
  ART_IMAGE_ELEMENT_PLANT = 1,
  ART_IMAGE_ELEMENT_TREE = 2,
  ART_IMAGE_ELEMENT_SHAPE = 3,
  ART_IMAGE_ELEMENT_ITEM = 4,
};

enum art_image_property_type : int32_t {
  ART_IMAGE_PROPERTY_NONE = -1,
  ART_IMAGE_PROPERTY_TRANSITIVE_VERB = 0,
  ART_IMAGE_PROPERTY_INTRANSITIVE_VERB = 1,
};

inline constexpr int16_t ART_IMAGE_VERB_COUNT = 48;

// One thing an image shows, with how many of it: 1, 2 or more, or -1 (or 0)
// for no particular number, described in the plural without one.
struct art_image_elementst {
  int32_t count = 1;

  virtual ~art_image_elementst() = default;
  // count, then each kind's own fields.
  virtual void write_file(compressed_filest &file) const;
  virtual bool read_file(compressed_filest &file);
  virtual int32_t get_kind() const { return ART_IMAGE_ELEMENT_NONE; }
  // The race, plant, shape or item type the element shows.
  virtual void set_main_index(int32_t) {}
  virtual art_image_elementst *clone() const { return nullptr; }
  // The character that shows the element and how much it weighs against the
  // other elements when one character stands for the whole image.
  virtual void get_glyph(int32_t &tile, int32_t &size) const
  {
    tile = 157;
    size = 0;
  }
  // The element's phrase in a description: `definite` writes "the ",
  // `specific` names a shown figure or artifact, `markup` links it.
  virtual void get_description(std::string &text, bool definite, bool specific, bool markup) const
  {
    text.clear();
  }
  virtual void get_short_name(std::string &text, bool definite) const { text.clear(); }
  // What the element shows, packed for graphics; the low four bits are the kind.
  virtual void get_subject_key(int32_t &key, int32_t &extra) const
  {
    key = -1;
    extra = 0;
  }
  // Marks the figure or artifact shown as depicted somewhere (its flag 0).
  virtual void mark_depicted() {}
  virtual void collect_colors_and_shapes(std::vector<int16_t> &colors, std::vector<int16_t> &shapes) const {}
};

struct art_image_element_creaturest : art_image_elementst {
  int32_t race = -1;
  int16_t caste = -1;
  int32_t hf_id = -1;  // the historical figure shown, -1 none

  art_image_element_creaturest() { count = -1; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
  int32_t get_kind() const override { return ART_IMAGE_ELEMENT_CREATURE; }
  void set_main_index(int32_t index) override { race = index; }
  art_image_elementst *clone() const override { return new art_image_element_creaturest(*this); }
  void get_glyph(int32_t &tile, int32_t &size) const override;
  void get_description(std::string &text, bool definite, bool specific, bool markup) const override;
  void get_short_name(std::string &text, bool definite) const override;
  void get_subject_key(int32_t &key, int32_t &extra) const override;
  void mark_depicted() override;
};

// A plant or a tree, by plant definition index.
struct art_image_element_plantst : art_image_elementst {
  int32_t plant_id = -1;

  art_image_element_plantst() { count = -1; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
  int32_t get_kind() const override { return ART_IMAGE_ELEMENT_PLANT; }
  void set_main_index(int32_t index) override { plant_id = index; }
  art_image_elementst *clone() const override { return new art_image_element_plantst(*this); }
  void get_glyph(int32_t &tile, int32_t &size) const override;
  void get_description(std::string &text, bool definite, bool specific, bool markup) const override;
  void get_short_name(std::string &text, bool definite) const override;
  void get_subject_key(int32_t &key, int32_t &extra) const override;
};

struct art_image_element_treest : art_image_element_plantst {
  int32_t get_kind() const override { return ART_IMAGE_ELEMENT_TREE; }
  art_image_elementst *clone() const override { return new art_image_element_treest(*this); }
  void get_glyph(int32_t &tile, int32_t &size) const override;
  void get_subject_key(int32_t &key, int32_t &extra) const override;
};

struct art_image_element_shapest : art_image_elementst {
  int32_t shape_id = -1;
  int16_t shape_adjective = -1;  // index into the shape's adjectives, -1 none

  art_image_element_shapest() { count = -1; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
  int32_t get_kind() const override { return ART_IMAGE_ELEMENT_SHAPE; }
  void set_main_index(int32_t index) override { shape_id = index; }
  art_image_elementst *clone() const override { return new art_image_element_shapest(*this); }
  void get_glyph(int32_t &tile, int32_t &size) const override;
  void get_description(std::string &text, bool definite, bool specific, bool markup) const override;
  void get_short_name(std::string &text, bool definite) const override;
  void get_subject_key(int32_t &key, int32_t &extra) const override;
  void collect_colors_and_shapes(std::vector<int16_t> &colors, std::vector<int16_t> &shapes) const override;
};

struct art_image_element_itemst : art_image_elementst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int16_t mat_index = -1;
  int32_t item_flags = 0;  // the flag word of the item shown; 0 without one
  int32_t item_id = -1;    // the real item shown, -1 none

  art_image_element_itemst() { count = -1; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
  int32_t get_kind() const override { return ART_IMAGE_ELEMENT_ITEM; }
  void set_main_index(int32_t index) override { item_type = int16_t(index); }
  art_image_elementst *clone() const override { return new art_image_element_itemst(*this); }
  void get_description(std::string &text, bool definite, bool specific, bool markup) const override;
  void get_short_name(std::string &text, bool definite) const override;
  void get_subject_key(int32_t &key, int32_t &extra) const override;
  void mark_depicted() override;
};

// What shown things do: a verb (0 to 47) linking two elements or said of one,
// elements named by their position in the image's list.
struct art_image_propertyst {
  flagarrayst flags;

  art_image_propertyst() { flags.resize(8); }
  virtual ~art_image_propertyst() = default;
  virtual void write_file(compressed_filest &file) const;
  virtual bool read_file(compressed_filest &file);
  virtual int32_t get_kind() const { return ART_IMAGE_PROPERTY_NONE; }
  virtual art_image_propertyst *clone() const { return nullptr; }
  // One sentence ending in ".  "; empty when an element position is out of range.
  virtual void get_description(std::string &text, const std::vector<std::unique_ptr<art_image_elementst>> &elements,
                               bool specific, bool markup) const
  {
    text.clear();
  }
};

struct art_image_property_transitive_verbst : art_image_propertyst {
  int32_t subject = -1;
  int32_t object = -1;
  int16_t verb = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
  int32_t get_kind() const override { return ART_IMAGE_PROPERTY_TRANSITIVE_VERB; }
  art_image_propertyst *clone() const override { return new art_image_property_transitive_verbst(*this); }
  void get_description(std::string &text, const std::vector<std::unique_ptr<art_image_elementst>> &elements,
                       bool specific, bool markup) const override;
};

struct art_image_property_intransitive_verbst : art_image_propertyst {
  int32_t subject = -1;
  int16_t verb = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file) override;
  int32_t get_kind() const override { return ART_IMAGE_PROPERTY_INTRANSITIVE_VERB; }
  art_image_propertyst *clone() const override { return new art_image_property_intransitive_verbst(*this); }
  void get_description(std::string &text, const std::vector<std::unique_ptr<art_image_elementst>> &elements,
                       bool specific, bool markup) const override;
};

// A new element or property of a stored kind with its defaults; null for a
// kind the format does not know.
art_image_elementst *make_art_image_element(int32_t kind);
art_image_propertyst *make_art_image_property(int32_t kind);

struct art_imagest {
  std::vector<std::unique_ptr<art_image_elementst>> elements;
  std::vector<std::unique_ptr<art_image_propertyst>> properties;
  int32_t event_id = -1;
  namest name;
  int32_t source_kind = ART_IMAGE_SOURCE_NONE;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t quality = 0;  // of the design, 0 to 5
  int32_t artist_hf_id = -1;
  int32_t site_id = -1;
  std::unique_ptr<general_refst> source_ref;  // what bears the image
  int32_t year = -1;
  int32_t year_tick = -1;
  int32_t chunk_id = -1;
  int16_t chunk_index = -1;

  art_imagest();
  ~art_imagest();
  art_imagest(const art_imagest &) = delete;
  art_imagest &operator=(const art_imagest &) = delete;

  // Deletes every element and property and the bearer reference.
  void clear();
  // Clears this image, then takes a deep copy of every part of `source`
  // (elements, properties and bearer cloned), its name and its slot pair.
  void copy_from(const art_imagest &source);
  // The stored form. A kind code the format does not know, or a damaged
  // stream, fails the read (the stream holds no length to skip by).
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
  void collect_colors_and_shapes(std::vector<int16_t> &colors, std::vector<int16_t> &shapes) const;
  // What graphics shows for the image: a scene (kind 5 in the low four bits)
  // or the first element's key.
  void get_subject_key(int32_t &key, int32_t &extra) const;
};

struct art_image_chunkst {
  int32_t id = -1;
  std::unique_ptr<art_imagest> images[ART_IMAGE_CHUNK_SLOTS];

  // Empties slot n (taken as unsigned 16 bits) when it holds an image.
  void delete_image(int32_t n);
  // Writes save/current/art_image-<id>.dat. A failure is one error line naming
  // the file (and a warning window); false then.
  bool write_file() const;
};

// The chunks in memory and where the next image goes; the two numbers are
// stored with the world.
struct art_image_storest {
  std::vector<std::unique_ptr<art_image_chunkst>> chunks;  // creation or loading order
  int32_t current_chunk_id = -1;  // -1 until the first image
  int16_t next_slot = 0;
  // The world's save folder, where a chunk not yet in save/current is looked
  // for (transient: set when a world is loaded).
  std::string save_folder;
};

// "art_image-<id>.dat".
std::string art_image_chunk_file_name(int32_t id);

// The chunk with that id, read from its file (save/current first, then the
// world's save folder) when it is not in memory; null for -1, a missing file,
// a file of a newer version, or a damaged file (which writes one error line
// naming it and shows it in a warning window).
art_image_chunkst *get_art_image_chunk(art_image_storest &store, int32_t id);
// The image in that slot, or null for a missing chunk, a slot outside 0..499
// or an empty slot.
art_imagest *get_art_image(art_image_storest &store, int32_t chunk_id, int32_t slot);
// A new empty image in the next slot (a new chunk, numbered from the world's
// chunk counter, after slot 499), with its pair set and handed out.
art_imagest *allocate_art_image(art_image_storest &store, int32_t &chunk_id, int16_t &slot);
// Writes every chunk in memory to its file, then drops them all.
void offload_art_image_chunks(art_image_storest &store);

// The tree tile of a plant definition; 0 out of range.
int32_t get_tree_tile(int32_t plant);
