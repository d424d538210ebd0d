// libFuzzer target of the parameter-value workbook reader: any bytes as the workbook a user
// hands the data page or the parameter page, checked and, when the check names a model, read
// into that model's parameter table as the pages do (ZUNT0920's as the parameter page of a
// ZUNT0920 connection does, into the table the shell loaded on the connect). A refused check
// leaves its outputs as they were and the workbook closed; a read changes only current values,
// only to values a parameter word holds (0 to 65535), changes none when it refuses, and closes
// the workbook either way.
// The reader refuses a kind that names no model, whatever table it is given.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ImportDatabase.h"
#include "ParamValueTables.h"
#include "WorkbookFile.h"
#include "records/DeviceModels.h"
#include "fileexchange/CExcelDataIO.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/TempFolder.h"

namespace {

// Everything of a record but the current value.
bool sameExceptValue(const strParamRec& a, const strParamRec& b)
{
    return a.FunCode == b.FunCode && a.Name == b.Name && a.Area == b.Area && a.UnitName == b.UnitName
           && a.MinUnit == b.MinUnit && a.Kind == b.Kind && a.Operate == b.Operate && a.RefValue == b.RefValue
           && a.Id == b.Id && a.AddrHi == b.AddrHi && a.AddrLo == b.AddrLo && a.AreaTexts == b.AreaTexts
           && a.bNotAvailable == b.bNotAvailable && a.bValueError == b.bValueError && a.bEdited == b.bEdited;
}

// Every model's table as the pages read into them.
struct Tables {
    Tables()
    {
        fuzzsupport::ImportDatabase database;
        database.store().SetSoftLanguage(&testsupport::PlaceholderUiTexts());
        for (const int model : fuzzsupport::kParamValueModels) {
            std::vector<strParamRec>& table = byModel[static_cast<std::size_t>(model)];
            table = fuzzsupport::paramValueTable(database.store(), model);
            fuzzsupport::require(!table.empty(), "a model's parameter table would not load");
            // Every other record holds a value read from the device, so that a negative value
            // taken over shows; the rest are unread (-1) as after a connect.
            for (std::size_t i = 0; i < table.size(); ++i)
                table[i].CurValue = i % 2 == 0 ? -1 : static_cast<std::int32_t>(i);
        }
    }
    // By kind; DM_NONE's stays empty.
    std::array<std::vector<strParamRec>, 5> byModel;
};

// Reads the checked workbook's table into a copy of the table; whether it was read.
bool readInto(CExcelDataIO& io, int model, int engine, const std::string& version,
              const std::vector<strParamRec>& original)
{
    using fuzzsupport::require;
    std::vector<strParamRec> records = original;
    const bool read = io.ReadParamValueTable(model, engine, version, records);
    require(!io.AdoConn()->IsExcelReadOpen(), "the read left the workbook open");
    require(records.size() == original.size(), "the reader resized the table");
    for (std::size_t i = 0; i < records.size(); ++i) {
        require(sameExceptValue(records[i], original[i]), "the reader changed more than a record's value");
        if (records[i].CurValue == original[i].CurValue)
            continue;
        require(read, "a refused table changed a value");
        require(records[i].CurValue >= 0, "a negative value was taken over");
        require(FitsParamWord(records[i].CurValue), "a value no parameter word holds was taken over");
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzsupport::require;
    static fuzzsupport::SilentMessageBoxes boxes;
    static const Tables tables;
    static testsupport::TempFolder scratch{"vurn-fuzz-values"};
    static const std::string path = scratch.file("values.xls").string();
    fuzzsupport::writeInputFile(path, data, size);

    CExcelDataIO io;
    io.SetSoftLanguage(&testsupport::PlaceholderUiTexts());
    int model = DM_NONE;
    int engine = ENGINE_UNKNOWN;
    std::string version = "before";
    if (!io.CheckParamValueWorkbook(path, model, engine, version)) {
        require(model == DM_NONE && engine == ENGINE_UNKNOWN && version == "before",
                "a refused workbook changed what it was given");
        require(!io.AdoConn()->IsExcelReadOpen(), "a refused workbook was left open");
        return 0;
    }
    require(model == DM_NONE || models::IsKnown(model), "the check named no model it knows");
    require(engine == ENGINE_UNKNOWN || engine == ENGINE_ASYNC || engine == ENGINE_SYNC,
            "the check gave a motor type it does not know");
    require(io.AdoConn()->IsExcelReadOpen(), "an accepted workbook was not left open for its table");

    if (!models::IsKnown(model)) {
        // The reader itself refuses a kind that names no model, whatever table it is given.
        require(!readInto(io, model, engine, version, tables.byModel[DM_ZUNT0408]), "a table was read for no model");
        return 0;
    }
    readInto(io, model, engine, version, tables.byModel[static_cast<std::size_t>(model)]);
    return 0;
}
