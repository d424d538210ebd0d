#pragma once
// The controller's 16-bit registers, shared between the serve loop and the test or program that
// owns the simulator; every access is locked.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace zuntsim {

class RegisterMap {
public:
    using Values = std::map<std::uint16_t, std::uint16_t>;

    RegisterMap() = default;
    explicit RegisterMap(Values values);

    std::optional<std::uint16_t> get(std::uint16_t address) const;
    // Adds the register when it does not exist yet.
    void set(std::uint16_t address, std::uint16_t value);
    // Changes an existing register only; false (and nothing changed) for an unknown one.
    bool update(std::uint16_t address, std::uint16_t value);
    bool contains(std::uint16_t address) const;
    void remove(std::uint16_t address);

    // count consecutive registers from first, or nothing when any of them does not exist
    // or the range runs past 0xFFFF.
    std::optional<std::vector<std::uint16_t>> readBlock(std::uint16_t first, std::size_t count) const;

    void assign(Values values);
    Values snapshot() const;

private:
    mutable std::mutex mutex_;
    Values values_;
};

} // namespace zuntsim
