/*
 * Translates between model numbers and the words in files by exact, case-sensitive comparison. An
 * unknown model gives an empty word and an unknown word gives DM_NONE. Wave words merge two
 * models, so DM_ZUNT0612_40FLOOR comes back as DM_ZUNT0612.
 */
#include "ModelWord.h"

#include "records/Enums.h"

std::string ParamModelWord(int model)
{
    switch (model) {
    case DM_ZUNT0408:
        return "ZUNT0408";
    case DM_ZUNT0612:
        return "ZUNT0612";
    case DM_ZUNT0920:
        return "ZUNT0920";
    case DM_ZUNT0612_40FLOOR:
        return "ZUNT0612_40Floor";
    default:
        return {};
    }
}

int ParamModelFromWord(std::string_view word, bool acceptZunt0816)
{
    if (word == "ZUNT0408")
        return DM_ZUNT0408;
    if (word == "ZUNT0612")
        return DM_ZUNT0612;
    // ZUNT0816 is accepted for reading only; the model is written back as ZUNT0920.
    if (word == "ZUNT0920" || (acceptZunt0816 && word == "ZUNT0816"))
        return DM_ZUNT0920;
    if (word == "ZUNT0612_40Floor")
        return DM_ZUNT0612_40FLOOR;
    return DM_NONE;
}

std::string WaveModelWord(int model) { return ParamModelWord(model == DM_ZUNT0612_40FLOOR ? DM_ZUNT0612 : model); }

int WaveModelFromWord(std::string_view word)
{
    if (word == "ZUNT0408")
        return DM_ZUNT0408;
    if (word == "ZUNT0612")
        return DM_ZUNT0612;
    if (word == "ZUNT0920")
        return DM_ZUNT0920;
    return DM_NONE;
}
