/*
 * Keeps register words by address behind one mutex. Apart from the constructor, each member
 * function takes the lock itself, so a single call is atomic but two calls in a row are not, and
 * none may call another while holding it. Results are handed out as copies, so callers never hold
 * a reference into the map.
 */
#include "RegisterMap.h"

#include <utility>

namespace zuntsim {

RegisterMap::RegisterMap(Values values) : values_(std::move(values)) {}

std::optional<std::uint16_t> RegisterMap::get(std::uint16_t address) const
{
    std::lock_guard lock(mutex_);
    const auto it = values_.find(address);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void RegisterMap::set(std::uint16_t address, std::uint16_t value)
{
    std::lock_guard lock(mutex_);
    values_[address] = value;
}

bool RegisterMap::update(std::uint16_t address, std::uint16_t value)
{
    std::lock_guard lock(mutex_);
    const auto it = values_.find(address);
    if (it == values_.end())
        return false;
    it->second = value;
    return true;
}

bool RegisterMap::contains(std::uint16_t address) const
{
    std::lock_guard lock(mutex_);
    return values_.count(address) != 0;
}

void RegisterMap::remove(std::uint16_t address)
{
    std::lock_guard lock(mutex_);
    values_.erase(address);
}

std::optional<std::vector<std::uint16_t>> RegisterMap::readBlock(std::uint16_t first, std::size_t count) const
{
    // The sum is made as size_t and cannot wrap to address 0: first 0xFFFF passes with count 1 and
    // fails with count 2.
    if (static_cast<std::size_t>(first) + count > 0x10000)
        return std::nullopt;
    // One lock for the whole block keeps a write from falling between two of its words.
    std::lock_guard lock(mutex_);
    std::vector<std::uint16_t> words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = values_.find(static_cast<std::uint16_t>(first + i));
        if (it == values_.end())
            return std::nullopt;
        words.push_back(it->second);
    }
    return words;
}

void RegisterMap::assign(Values values)
{
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

RegisterMap::Values RegisterMap::snapshot() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

} // namespace zuntsim
