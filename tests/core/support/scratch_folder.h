/*
 * Gives a test its own directory for as long as a scratch_folder object lives, and moves bytes
 * between files and vectors. Tests build paths with file(), so whatever they create there goes
 * when the object does. The int32 helpers work on such byte vectors, least significant byte first.
 */
#pragma once
// A fresh temporary folder per test, removed with everything in it afterwards,
// and small whole-file helpers for tests that inspect or forge files.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class scratch_folder {
public:
    scratch_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dvtest_XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        char *made = mkdtemp(buf.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~scratch_folder()
    {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still used it.
    scratch_folder(const scratch_folder &) = delete;
    scratch_folder &operator=(const scratch_folder &) = delete;

    std::string file(const std::string &name) const { return (path_ / name).string(); }
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> read_whole_file(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    // A file that can't be opened gives an empty vector, just as an empty file does.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_whole_file(const std::string &name, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

inline void append_int32_le(std::vector<uint8_t> &bytes, int32_t value)
{
    uint32_t v = (uint32_t)value;
    for (int i = 0; i < 4; ++i) bytes.push_back((uint8_t)(v >> (8 * i)));
}

// The caller must make sure that at + 4 does not exceed the size, as nothing is checked here.
inline int32_t int32_le_at(const std::vector<uint8_t> &bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= (uint32_t)bytes[at + i] << (8 * i);
    return (int32_t)v;
}
