// Writes the seed corpus of the two save targets, which no file under data/
// can give: tests/fuzz/corpus/save_records and tests/fuzz/corpus/save_stream.
// Run by hand after a record kind is added: fuzz_make_seeds <corpus folder>.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "fuzz_support.h"
#include "history/agreement.h"
#include "history/army_controller.h"
#include "save_record_kinds.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> read_all(const fs::path &path)
{
    // file_size throws if the file is missing, which ends the program.
    std::vector<uint8_t> bytes(fs::file_size(path));
    std::FILE *f = std::fopen(path.string().c_str(), "rb");
    if (f) {
        // Cut to what was really read, should the read come up short.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

void write_all(const fs::path &path, const std::vector<uint8_t> &bytes)
{
    std::FILE *f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The raw bytes `write` puts in a stream.
template <class F> std::vector<uint8_t> raw_bytes(const fs::path &scratch, F write)
{
    {
        // The inner block ends the stream's life before the scratch file is read back.
        compressed_filest f;
        f.open(scratch.string(), false);
        // Set after the open and before the first write, so the file holds the record's bytes with
        // no block framing. They become the content part of a seed, which the target lays out in
        // blocks itself.
        f.compressed = false;
        write(f);
        f.close();
    }
    return read_all(scratch);
}

// The position in the list is what a seed stores. A name that matches nothing gives 0, the first
// kind, so names passed in must be spelled exactly as in save_record_kinds().
size_t kind_index(const std::string &name)
{
    const std::vector<record_kind> &kinds = save_record_kinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (name == kinds[i].name)
            return i;
    return 0;
}

void write_record_seed(const fs::path &folder, const std::string &file, const std::string &kind,
                       const std::vector<uint8_t> &record)
{
    // Mirrors how fuzz_save_records takes its input: one byte for the kind, one for the version,
    // then the record. For "agreement" the first byte is 4. The version is the last in the table,
    // because records are written in the current layout.
    std::vector<uint8_t> seed{uint8_t(kind_index(kind)), uint8_t(std::size(SAVE_RECORD_VERSIONS) - 1)};
    seed.insert(seed.end(), record.begin(), record.end());
    write_all(folder / file, seed);
}

void write_save_seed(const fs::path &path, bool compressed, const std::vector<uint8_t> &content)
{
    compressed_filest f;
    f.use_save_buffers();
    f.open(path.string(), false);
    // The version and the flag go out before compressed is set, the order in which
    // fuzz_save_stream reads them back: both stand outside the blocks, and the flag tells how to
    // read what follows.
    f.write_file_int32(SAVE_RECORD_VERSIONS[std::size(SAVE_RECORD_VERSIONS) - 1]);
    f.write_file_int32(compressed ? 1 : 0);
    f.compressed = compressed;
    f.write_data(content.data(), int32_t(content.size()));
    f.close();
}

} // namespace

// The record kinds check what their readers take in; this program only reads
// back what the game writes.
void fuzz_require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    // The subfolders carry the names of the targets that take them. Existing folders are kept, and
    // seeds of the same name are overwritten.
    const fs::path records = corpus / "save_records", saves = corpus / "save_stream";
    fs::create_directories(records);
    fs::create_directories(saves);
    // One scratch file serves every raw_bytes call in turn and is removed at the end.
    const fs::path scratch = fs::temp_directory_path() / "dv_make_seeds.dat";

    // One seed for each kind, made from a record as its constructor leaves it. Spaces in the name
    // become underscores for the file, so "dated reference" gives dated_reference, while the
    // lookup still uses the name unchanged.
    for (const record_kind &k : save_record_kinds()) {
        std::string file = k.name;
        for (char &c : file)
            if (c == ' ')
                c = '_';
        write_record_seed(records, file, k.name, raw_bytes(scratch, k.write_default));
    }
    // Controllers of the kinds with entry lists and extensions, and an
    // agreement with parties and details, reach the deeper parts of their readers.
    for (int32_t kind : {2, 7, 12, 23, 25}) {
        army_controllerst c;
        // The kind is set before the entries are asked for, since get_army_entries gives null for
        // a controller without a list; such a kind is still written, only without entries.
        army_controller_set_kind(c, kind);
        if (std::vector<army_entryst *> *entries = get_army_entries(c))
            for (int32_t id : {3, 8})
                entries->push_back(new army_entryst{id, 0, 0, 2, 2, 5});
        // Only this kind gets an extension, with one block and a name, so that the seed holds more
        // than an empty one.
        if (kind == 23) {
            c.extension = extension_new();
            c.extension->blocks.push_back(new army_controller_table_blockst());
            c.extension->name = "march";
        }
        write_record_seed(records, "army_controller_kind_" + std::to_string(kind), "army controller",
                          raw_bytes(scratch, [&](compressed_filest &f) { army_controller_write(c, f); }));
    }
    {
        agreementst a;
        auto *party = new agreement_partyst();
        party->figure_ids = {4, 5};
        a.parties.push_back(party);
        // Each detail has its type set before it joins the list, so one agreement carries three
        // different detail types through the reader.
        for (int32_t type : {0, 5, 17}) {
            auto *d = new agreement_detailst();
            agreement_detail_set_type(*d, type);
            a.details.push_back(d);
        }
        write_record_seed(records, "agreement_with_details", "agreement",
                          raw_bytes(scratch, [&](compressed_filest &f) { agreement_write(a, f); }));
    }

    std::vector<uint8_t> text(std::begin("a short save"), std::end("a short save"));
    // Bytes that repeat only every 251 positions: i = 35 gives 245, i = 36 gives 252 % 251 = 1.
    // Blocks mixed up or lost would therefore show in the content, and the remainder fits a byte.
    std::vector<uint8_t> long_content(50000);
    for (size_t i = 0; i < long_content.size(); ++i)
        long_content[i] = uint8_t(i * 7 % 251);
    write_save_seed(saves / "short", true, text);
    write_save_seed(saves / "three_blocks", true, long_content);
    write_save_seed(saves / "raw", false, text);
    // The version and the flag with no content after them.
    write_save_seed(saves / "empty", true, {});
    fs::remove(scratch);
    return 0;
}
