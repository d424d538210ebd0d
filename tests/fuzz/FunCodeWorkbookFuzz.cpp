// libFuzzer target of the device-model import on top of the workbook reader: any bytes as a
// function-code workbook, read and, when the reader takes it, imported into the program's
// database as the administration dialog does (an earlier model of the same name is replaced:
// every question is answered with its first button). The import either succeeds or is refused
// with the database unchanged.
#include <string>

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
    static const std::string path = database.folder() + "/funcode.xls";
    database.store().SetSoftLanguage(&testsupport::PlaceholderUiTexts());
    fuzzsupport::writeInputFile(path, data, size);

    CExcelDataIO io;
    io.SetSoftLanguage(&testsupport::PlaceholderUiTexts());
    if (!io.ReadFunCodeWorkbook(path))
        return 0;
    const bool imported = io.ImportDeviceModel(database.store());
    const std::uint64_t after = database.fingerprint();
    if (!imported)
        require(after == database.built(), "a refused model import changed the database");
    if (after != database.built())
        database.restore();
    return 0;
}
