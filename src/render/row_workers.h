#pragma once
// A few helper threads that split one piece of frame work into bands and run
// them beside the calling thread, which returns once every band is done. The
// helpers sleep between frames; they are made on first use and joined when the
// owner goes.

#include <cstdint>
#include <functional>
#include <memory>

class row_workers {
public:
    explicit row_workers(int32_t helpers);
    ~row_workers();
    row_workers(const row_workers &) = delete;
    row_workers &operator=(const row_workers &) = delete;

    int32_t helper_count() const;
    // Calls band(k) once for every k in [0, bands), in any order and on any of
    // the threads; the calls must not depend on each other.
    void run(int32_t bands, const std::function<void(int32_t)> &band);

private:
    struct shared;
    std::unique_ptr<shared> state;
};
