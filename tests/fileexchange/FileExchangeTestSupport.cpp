/*
 * Helpers that move whole files as exact bytes, throwing when a file cannot be opened or written,
 * and that run a parameter read on a table and collect the resulting values.
 */
#include "FileExchangeTestSupport.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/NumberedUiTexts.h"

namespace fxtest {

std::vector<std::string> numberedTexts(int count) { return testsupport::NumberedUiTexts(count); }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::optional<std::vector<int>> valuesReadInto(std::vector<strParamRec> table,
                                               const std::function<bool(std::vector<strParamRec>&)>& read)
{
    // The table is a copy, so the caller's records stay unchanged. A record that the read skips
    // shows up as -1.
    for (strParamRec& record : table)
        record.CurValue = -1;
    // A failed read gives no values, even if some records were already filled.
    if (!read(table))
        return std::nullopt;
    std::vector<int> values;
    for (const strParamRec& record : table)
        values.push_back(record.CurValue);
    return values;
}

} // namespace fxtest
