// libFuzzer target of the TXT parameter file reader: any bytes as a file, read head and body
// as the parameter page does. The reader must not crash, must change the records' values only
// when it accepts the file and only to values a parameter word holds (or -1, never read), and
// must never change anything else of a record or the table's size.
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "TxtFiles.h"
#include "fileexchange/CTxtDataIO.h"

namespace {

bool sameExceptValues(const strParamRec& a, const strParamRec& b)
{
    return a.FunCode == b.FunCode && a.Id == b.Id && a.Kind == b.Kind && a.Operate == b.Operate
           && a.MinUnit == b.MinUnit && a.Name == b.Name && a.AreaTexts == b.AreaTexts && a.RefValue == b.RefValue;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzsupport::require;
    static fuzzsupport::SilentMessageBoxes boxes;
    static const std::vector<strParamRec> original = fuzzsupport::txtParamRecords();

    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    CTxtDataIO io;
    int model = -7, engine = -7;
    std::string text = "unchanged";
    if (!io.ReadParamTxtHead(model, engine, text, file)) {
        require(model == -7 && engine == -7 && text == "unchanged", "a refused head changed its outputs");
        return 0;
    }
    std::vector<strParamRec> records = original;
    const bool read = io.ReadParamTxtBody(model, engine, records, file);
    require(records.size() == original.size(), "the reader resized the table");
    for (std::size_t i = 0; i < records.size(); ++i) {
        require(sameExceptValues(records[i], original[i]), "the reader changed more than a record's value");
        if (!read)
            require(records[i].CurValue == original[i].CurValue
                        && records[i].bNotAvailable == original[i].bNotAvailable,
                    "a refused file changed a value");
        require(records[i].bNotAvailable <= 1, "a not-available flag other than 0 or 1");
        require(FitsParamWord(records[i].CurValue) || records[i].CurValue == kValueNotRead,
                "a value no parameter word holds was read");
    }
    return 0;
}
