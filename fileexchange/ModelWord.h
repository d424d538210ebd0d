#pragma once
// The model words that files carry for a DeviceModel, and back.
#include <string>
#include <string_view>

// Parameter files and workbooks: 1 ZUNT0408, 2 ZUNT0612, 3 ZUNT0920, 4 ZUNT0612_40Floor;
// empty for any other model.
std::string ParamModelWord(int model);
// The model of a parameter-file word, or 0 for a word that names none. The TXT parameter
// file also reads ZUNT0816 as model 3.
int ParamModelFromWord(std::string_view word, bool acceptZunt0816);

// Wave files know no 40-floor word: models 2 and 4 both write ZUNT0612.
std::string WaveModelWord(int model);
int WaveModelFromWord(std::string_view word);
