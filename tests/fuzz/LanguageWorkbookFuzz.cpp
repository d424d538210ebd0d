// libFuzzer target of the language import on top of the workbook reader: any bytes as a
// language workbook, read as the administration dialog reads it and, when the reader takes it,
// written into the program's database by position. A workbook the reader refuses leaves its
// outputs as they were; an import either succeeds or is refused with the database unchanged.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ImportDatabase.h"
#include "WorkbookFile.h"
#include "fileexchange/CExcelDataIO.h"
#include "tests/support/PlaceholderUiTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzsupport::require;
    static fuzzsupport::SilentMessageBoxes boxes;
    static fuzzsupport::ImportDatabase database;
    static const std::string path = database.folder() + "/language.xls";
    static CExcelDataIO io;
    io.SetSoftLanguage(&testsupport::PlaceholderUiTexts());
    database.store().SetSoftLanguage(&testsupport::PlaceholderUiTexts());
    fuzzsupport::writeInputFile(path, data, size);

    int kind = -1;
    std::string device = "before", version = "before";
    std::vector<std::string> keys{"before"}, texts{"before"};
    if (!io.ReadLanguageWorkbook(kind, path, device, version, keys, texts)) {
        require(kind == -1 && device == "before" && version == "before" && keys.size() == 1 && texts.size() == 1,
                "a refused language workbook changed what it was given");
        return 0;
    }
    require(kind == CExcelDataIO::LANGUAGE_WORKBOOK_SOFT || kind == CExcelDataIO::LANGUAGE_WORKBOOK_DEVICE,
            "a language workbook of no known kind was taken");
    require(keys.size() == texts.size(), "keys and texts of different lengths");

    const int written = kind == CExcelDataIO::LANGUAGE_WORKBOOK_SOFT
                            ? database.store().WriteSoftLanguage(keys, texts)
                            : database.store().WriteDeviceLanguage(device, version, keys, texts);
    const std::uint64_t after = database.fingerprint();
    if (written != 1)
        require(after == database.built(), "a refused language import changed the database");
    if (after != database.built())
        database.restore();
    return 0;
}
