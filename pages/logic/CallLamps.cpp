/*
 * Unpacks call words into lamps and carries lamp changes over to the button flags. Decode takes
 * the word counts and the bits per word from the model row; Refresh compares its lamps with the
 * flags the caller keeps between passes and returns the indexes to redraw.
 */
#include "pages/logic/CallLamps.h"

#include "records/DeviceModels.h"
#include "records/Enums.h"

namespace {

template <std::size_t N>
void FillLamps(std::array<bool, N>& lamps, std::span<const int> words, int wordsUsed, int bitsPerWord)
{
    for (std::size_t n = 0; n < N; ++n) {
        // With 8 bits per word, lamp 20 is bit 4 of word 2. Lamps past the used or supplied words
        // stay false.
        const std::size_t word = n / static_cast<std::size_t>(bitsPerWord);
        const int bit = static_cast<int>(n % static_cast<std::size_t>(bitsPerWord));
        if (word >= static_cast<std::size_t>(wordsUsed) || word >= words.size())
            break;
        lamps[n] = ((static_cast<unsigned>(words[word]) >> bit) & 1U) != 0;
    }
}

} // namespace

CallLamps CallLampDecoder::Decode(int deviceKind, std::span<const int> carWords, std::span<const int> hallWords)
{
    CallLamps lamps;
    // A kind that names no model has no call words to read.
    const models::ModelRow* model = models::Find(deviceKind);
    if (model == nullptr)
        return lamps;
    FillLamps(lamps.Car, carWords, model->carCallWords, model->callWordBits);
    FillLamps(lamps.Hall, hallWords, model->hallCallWords, model->callWordBits);
    return lamps;
}

CallButtonChanges CallLampDecoder::Refresh(const CallLamps& lamps, int bottomFloor, int topFloor, int currentFloor,
                                           int& previousFloor, std::span<CarButtonFlags, CallLamps::kCarLamps> car,
                                           std::span<HallButtonFlags, CallLamps::kHallLamps> hall)
{
    CallButtonChanges changes;
    // Clamping to 1..56 keeps the indexes below inside the arrays, whatever floor range is passed.
    const int first = bottomFloor < 1 ? 1 : bottomFloor;
    const int last = topFloor > CallLamps::kCarLamps ? CallLamps::kCarLamps : topFloor;
    for (int floor = first; floor <= last; ++floor) {
        const auto i = static_cast<std::size_t>(floor - 1);
        if (lamps.Car[i] != car[i].Lit) {
            car[i].Lit = lamps.Car[i];
            changes.CarButtons.push_back(static_cast<int>(i));
        }
        // Floor 5 has car index 4 and hall indexes 8 (up) and 9 (down).
        for (std::size_t h = 2 * i; h <= 2 * i + 1; ++h) {
            if (lamps.Hall[h] != hall[h].Call) {
                hall[h].Call = lamps.Hall[h];
                hall[h].Pressed = lamps.Hall[h];
                changes.HallButtons.push_back(static_cast<int>(h));
            }
        }
    }
    auto valid = [](int floor) { return floor >= 1 && floor <= CallLamps::kCarLamps; };
    if (valid(currentFloor)) {
        car[static_cast<std::size_t>(currentFloor - 1)].CurrentFloor = true;
        // The current floor is reported on every call, even when unchanged, so its index can
        // appear twice if its lamp changed too.
        changes.CarButtons.push_back(currentFloor - 1);
    }
    if (currentFloor != previousFloor) {
        if (valid(previousFloor)) {
            car[static_cast<std::size_t>(previousFloor - 1)].CurrentFloor = false;
            changes.CarButtons.push_back(previousFloor - 1);
        }
        // This follows even to a floor outside 1..56, so the old mark is removed once and no floor
        // is marked.
        previousFloor = currentFloor;
    }
    return changes;
}
