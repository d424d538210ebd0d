// Writes the seeds of every fuzz target, each into a folder named after its target below the
// folder given, from our own writers and from the fixtures: workbooks of the workbook writer
// (texts over several CONTINUE records, Chinese texts and sheet names, numbers, wrapped
// texts, merged areas, column widths, several sheets, a far cell), language and function-code
// workbooks exported from the program's database, parameter-value workbooks of every model,
// TXT files of the text-file object, replies of a sound device to every frame (and its
// error replies), the seed tables, the model cells of the seed tables, and the statements the
// program sends to a workbook.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "FakeLine.h"
#include "FuzzSupport.h"
#include "ImportDatabase.h"
#include "ParamValueTables.h"
#include "ReplyHarness.h"
#include "TxtFiles.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "fileexchange/CTxtDataIO.h"
#include "platform/Crc16.h"
#include "platform/TsvTable.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/fileexchange/ModelWorkbooks.h"
#include "tests/support/PlaceholderUiTexts.h"

using platform::Sheet;
using platform::Workbook;

namespace {

namespace fs = std::filesystem;
using fuzzsupport::Bytes;

void writeSeed(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    // Creates missing parent folders too, so callers need not prepare theirs. A seed of the same
    // name from an earlier run is replaced.
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

void writeSeed(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    writeSeed(folder, name, std::string(bytes.begin(), bytes.end()));
}

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A small sheet that mixes cell kinds in every row. The numbers run from -3 in row 0 over 0 in row
// 12 to 6.75 in row 39, so negative, whole and fractional values all occur.
Workbook parameters()
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("功能规范-0612");
    for (std::uint32_t row = 0; row < 40; ++row) {
        sheet.setText(row, 0, "F0-" + std::to_string(row));
        sheet.setText(row, 1, "参数名称" + std::to_string(row));
        sheet.setNumber(row, 2, row * 0.25 - 3);
        sheet.setText(row, 3, "0:关闭#\n1:打开#", {true});
    }
    sheet.mergeCells({0, 2, 4, 4});
    sheet.setColumnWidth(1, 18.5);
    workbook.addSheet("Infor").setText(1, 0, "FunCode Value Table of Quellan");
    return workbook;
}

// A BIFF8 record holds at most 8224 bytes of data. The first text needs 8000 bytes at one byte per
// character and the second 8000 more as UTF-16, so together they cannot fit into one record. The
// short text behind them is read correctly only if the reader finds its place again after the long
// ones.
Workbook longTexts()
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Long");
    sheet.setText(0, 0, std::string(8000, 'a'));
    std::string cjk;
    for (int i = 0; i < 4000; ++i)
        cjk += "电";
    sheet.setText(1, 0, cjk);
    sheet.setText(2, 0, "after");
    return workbook;
}

// Row and column count from 0, so one less than each maximum is the last cell a sheet can have.
// The value is close to the upper end of a double, which reaches about 1.8e308.
Workbook farCell()
{
    Workbook workbook;
    workbook.addSheet("Far").setNumber(Sheet::kMaxRows - 1, Sheet::kMaxColumns - 1, 1e300);
    return workbook;
}

bool writeWorkbookSeeds(const fs::path& folder)
{
    fs::create_directories(folder);
    const struct {
        const char* name;
        Workbook workbook;
    } seeds[] = {
        {"seed-parameters.xls", parameters()},
        {"seed-long-texts.xls", longTexts()},
        {"seed-far-cell.xls", farCell()},
    };
    // Stops at the first workbook that cannot be written, and main then ends with status 1, so a
    // half-filled seed folder does not pass for a complete one.
    for (const auto& seed : seeds) {
        const auto written = platform::writeWorkbook(seed.workbook, (folder / seed.name).string());
        if (!written.ok()) {
            std::fprintf(stderr, "%s: %s\n", seed.name, written.detail.c_str());
            return false;
        }
    }
    return true;
}

// Language workbooks as the administration dialog exports them, with the user-defined column
// filled in as a translator would, and function-code workbooks of every model.
bool writeImportSeeds(CDBOper& store, const fs::path& languageFolder, const fs::path& funCodeFolder)
{
    const UiTextTable& texts = testsupport::PlaceholderUiTexts();
    store.SetSoftLanguage(&texts);
    fs::create_directories(languageFolder);
    fs::create_directories(funCodeFolder);

    CExcelDataIO io;
    io.SetSoftLanguage(&texts);
    std::vector<std::string> keys, english;
    if (store.ReadSoftLanguage(keys, english) != 1
        || !io.WriteSoftLanguageWorkbook((languageFolder / "soft.xls").string(), "2026_01_02", keys, english))
        return false;
    const struct {
        const char* device;
        const char* version;
    } models[] = {{"ZUNT0408", "V1.06"}, {"ZUNT0612", "V2.14"}};
    for (const auto& model : models) {
        // The two vectors are shared with the soft-language export above and between the models,
        // so they are emptied before each read; otherwise texts of one workbook could end up in
        // the next.
        keys.clear();
        english.clear();
        if (store.ReadDeviceLanguage(model.device, keys, english) != 1
            || !io.WriteDeviceLanguageWorkbook((languageFolder / (std::string(model.device) + ".xls")).string(),
                                               model.device, model.version, "2026_01_02", keys, english))
            return false;
    }

    CFunCodeExcelExport exporter;
    exporter.SetSoftLanguage(&texts);
    // Reports success without opening anything, so the export can run with no desktop and no user.
    exporter.SetDesktopOpener([](const std::string&) { return true; });
    exporter.SetDBPath(store.DBPath());
    // The exporter supplies kinds 1 and 2; the third workbook is built by the test helper below
    // from the same store. Each read must come before its write, because the exporter keeps the
    // tables it has read between the two calls.
    for (int kind : {1, 2}) {
        const std::string path = (funCodeFolder / ("funcode-" + std::to_string(kind) + ".xls")).string();
        if (!exporter.ReadFunCodeTables(kind) || !exporter.WriteFunCodeWorkbook(path, "V9.99", "2026.03.09", kind))
            return false;
    }
    const auto written =
        platform::writeWorkbook(fxtest::Zunt0920Workbook(store), (funCodeFolder / "funcode-3.xls").string());
    return written.ok();
}

// Parameter-value workbooks as the pages save them, for each model with its own table and a
// motor type, whole and cut to a few rows (quicker to mutate).
bool writeParamValueSeeds(CDBOper& store, const fs::path& folder)
{
    fs::create_directories(folder);
    CExcelDataIO io;
    io.SetSoftLanguage(&testsupport::PlaceholderUiTexts());
    const struct {
        int model;
        int engine;
        const char* version;
    } seeds[] = {{DM_ZUNT0408, ENGINE_ASYNC, "V1.06"},
                 {DM_ZUNT0612, ENGINE_SYNC, "V2.14"},
                 {DM_ZUNT0612_40FLOOR, ENGINE_UNKNOWN, "V2.14"},
                 {DM_ZUNT0920, ENGINE_UNKNOWN, "V3.02"}};
    for (const auto& seed : seeds) {
        // The table is the model's own, and only the current values are replaced. Row 3 and each
        // seventh row after it get -1; row 4 gets 4 * 37 = 148, row 135 gets 4995, and row 137
        // wraps round to 69. The values depend on the row number alone, so every run writes the
        // same ones.
        std::vector<strParamRec> records = fuzzsupport::paramValueTable(store, seed.model);
        if (records.empty())
            return false;
        // Values of many sizes, and some never read (-1).
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].CurValue = i % 7 == 3 ? -1 : static_cast<std::int32_t>((i * 37) % 5000);
        const std::string name = "values-" + std::to_string(seed.model);
        // The whole table must come first, since the short pass cuts the same vector. The minimum
        // keeps resize from adding empty rows: a table of 8 rows stays at 8, one of 300 is cut to
        // 12.
        for (const bool whole : {true, false}) {
            if (!whole)
                records.resize(std::min<std::size_t>(records.size(), 12));
            const std::string path = (folder / (name + (whole ? "" : "-short") + ".xls")).string();
            if (!io.WriteParamValueWorkbook(path, seed.model, seed.engine, seed.version, "2026-3-9--10-20", records))
                return false;
        }
    }
    return true;
}

void writeTxtSeeds(const fs::path& paramFolder, const fs::path& waveFolder)
{
    CTxtDataIO io;
    // A fixed time in place of the real one, so the seeds do not change from run to run. tm_year
    // counts from 1900 and tm_mon from 0, which makes this 9 March 2026 at midnight.
    io.SetLocalTimeSource([] {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 9;
        return t;
    });
    const std::vector<strParamRec> records = fuzzsupport::txtParamRecords();
    // Four models with three engine values each give twelve files, from param-1-0.txt to
    // param-4-2.txt, all from the same records. What differs between them is therefore what the
    // writer makes of model, engine and title.
    for (int model = 1; model <= 4; ++model)
        for (int engine = 0; engine <= 2; ++engine) {
            std::ostringstream out;
            io.WriteParamTxt(model, engine, "参数 snapshot " + std::to_string(model), records, out);
            writeSeed(paramFolder, "param-" + std::to_string(model) + "-" + std::to_string(engine) + ".txt", out.str());
        }
    const WaveChannels channels = fuzzsupport::txtWaveChannels();
    strWaveTiming timing;
    timing.TimeUnit = 100;
    timing.StartTime = 100;
    timing.EndTime = 500;
    // Each model gets one file for a sample count of 0 and one for 5, so the set holds both the
    // empty and the filled case.
    for (int model = 1; model <= 4; ++model)
        for (int samples : {0, 5}) {
            std::ostringstream out;
            io.WriteWaveTxt(model, channels, timing, fuzzsupport::txtWaveSamples(channels, samples), out);
            writeSeed(waveFolder, "wave-" + std::to_string(model) + "-" + std::to_string(samples) + ".txt", out.str());
        }
}

// Appends the checksum low byte first, the order Modbus RTU uses: a CRC of 0x1234 is sent as 0x34,
// 0x12. The frame is taken by value, so the caller's bytes stay as they were.
Bytes withCrc(Bytes frame)
{
    const std::uint16_t crc = platform::crc16Modbus(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// One seed per operation with the sound device's replies, one where the device answers with
// its error reply, and one with the sound reply followed by a second operation.
template <typename Comm, typename Run>
void writeReplySeeds(const fs::path& folder, const std::vector<fuzzsupport::ReplyOperation>& ops,
                     fuzzsupport::FakeLine::Responder device, Bytes errorReply, Run run)
{
    // One set of tables, one protocol object and one line serve all operations, so an operation
    // runs on whatever the earlier ones left there. The line is local on purpose: its destructor
    // closes the port, and the next call of this function can map COM1 to a pty of its own.
    fuzzsupport::LinkTables tables;
    Comm comm;
    comm.m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
    fuzzsupport::FakeLine line;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        fuzzsupport::ReplyInput input;
        input.operations = {ops[i]};
        // Also empties the list of sent replies, so that sent() below holds the replies to this
        // operation alone, in the order the operation asked for them.
        line.respondWith(device);
        run(comm, line, input.operations, tables);
        // Takes a copy, because the next respondWith() clears the list that sent() refers to.
        input.replies = line.sent();
        writeSeed(folder, "op-" + std::to_string(i), input.Encode());

        // This seed and the next are only encoded, not run here. The error reply is the same for
        // every operation, whatever the operation would have asked.
        fuzzsupport::ReplyInput refused;
        refused.operations = {ops[i]};
        refused.replies = {errorReply};
        writeSeed(folder, "op-" + std::to_string(i) + "-error", refused.Encode());

        // The second operation is the next in the list, and the remainder makes the last one wrap
        // round to the first. Its reply is 60 bytes of filler and not an answer of the device, so
        // mutation starts from a good exchange followed by a bad one.
        fuzzsupport::ReplyInput twice = input;
        twice.operations.push_back(ops[(i + 1) % ops.size()]);
        twice.replies.push_back(Bytes(60, 0x55));
        writeSeed(folder, "op-" + std::to_string(i) + "-then", twice.Encode());
    }
}

void writeTsvSeeds(const fs::path& folder, const fs::path& source)
{
    for (const fs::path& tables : {source / "res/tables", source / "tests/datastore/fixtures/tables"}) {
        // A folder that does not exist is passed over, since directory_iterator would throw on it.
        if (!fs::exists(tables))
            continue;
        // A seed is the table's name on a line of its own, followed by the file unchanged: for a
        // file named Example.tsv it begins with "Example" and a line break.
        for (const auto& entry : fs::directory_iterator(tables))
            if (entry.path().extension() == ".tsv")
                writeSeed(folder, entry.path().filename().string(),
                          entry.path().stem().string() + "\n" + readWhole(entry.path()));
    }
}

// The distinct option and status cells of the seed tables.
void writeModelTextSeeds(const fs::path& folder, const fs::path& source)
{
    // The set drops repeated cells and sorts the rest. The order in which the directory lists its
    // files is unspecified, so without the sorting the same cell could get another number on
    // another machine.
    std::set<std::string> cells;
    for (const auto& entry : fs::directory_iterator(source / "res/tables")) {
        std::string error;
        const auto table = platform::TsvTable::Read(entry.path().string(), error);
        if (!table)
            continue;
        // A table need not have all four columns, and a cell may be null; both are skipped. Of the
        // rest only cells with a '#' are kept, so plain texts do not fill the seed folder.
        for (const char* column : {"AreaInf", "AreaInfEng", "AreaId", "AreaInfDef"})
            if (const auto c = table->Column(column))
                for (const platform::TsvRow& row : table->rows)
                    if (row.fields[*c] && row.fields[*c]->find('#') != std::string::npos)
                        cells.insert(*row.fields[*c]);
    }
    // At most 400 cells are written, cell-0 to cell-399 in sorted order; the loop runs on after
    // that without writing.
    std::size_t n = 0;
    for (const std::string& cell : cells)
        if (n < 400)
            writeSeed(folder, "cell-" + std::to_string(n++), cell);
}

void writeSqlSeeds(const fs::path& folder)
{
    // The statements vary what the parser has to tell apart: sheet names in brackets, in double
    // quotes and bare, with and without the trailing $, and keywords in both cases. One CREATE
    // TABLE has a space inside a quoted column name and a comma inside a bracketed one, so
    // splitting the column list at every comma would give wrong names. The SELECT with a WHERE
    // part is parsed by the target but not run there, because text follows its sheet reference.
    const char* statements[] = {
        "SELECT * FROM [Infor$]",
        "select * from \"SoftWave_Language$\"",
        "SELECT * FROM [ZUNT0612_V2.14$] WHERE F1 IS NOT NULL ORDER BY F1",
        "SELECT * FROM 功能规范-0612",
        "CREATE TABLE [Infor] (Sign char(50), DeviceInf char(50), FunVersion char(50), SaveTime char(100))",
        "CREATE TABLE [SoftWave_Language] (sign char(10), English char(250), DefineLanguage char(250))",
        "CREATE TABLE \"ZUNT0408_V1.06\" (\"Fun Code\" char(10), [Name, long] memo, Value int)",
        "INSERT INTO [Infor] VALUES (?, ?)",
        "insert into [Infor$] values (?,?,?,?)",
        "INSERT INTO \"SoftWave_Language\" VALUES (?, ?, ?)",
    };
    std::size_t n = 0;
    for (const char* statement : statements)
        writeSeed(folder, "sql-" + std::to_string(n++), std::string(statement));
}

} // namespace

// Returns 2 for a wrong call, 1 when workbook or import seeds could not be written, and 0
// otherwise. The folder names below must match the names of the targets, as they are what ties a
// seed to its target.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path source = VURN_SOURCE_DIR;
    // Lives until main ends, so a message box raised by any of the writers is answered at once and
    // does not wait for a user.
    fuzzsupport::SilentMessageBoxes boxes;
    if (!writeWorkbookSeeds(folder / "workbook_fuzz"))
        return 1;
    {
        // The database is needed for the export and parameter-value seeds alone, and the block
        // ends its life before the remaining seeds are written.
        fuzzsupport::ImportDatabase database;
        database.store().SetSoftLanguage(&testsupport::PlaceholderUiTexts());
        if (!writeImportSeeds(database.store(), folder / "language_workbook_fuzz", folder / "funcode_workbook_fuzz")) {
            std::fprintf(stderr, "the import seeds could not be written\n");
            return 1;
        }
        if (!writeParamValueSeeds(database.store(), folder / "param_value_workbook_fuzz")) {
            std::fprintf(stderr, "the parameter-value workbook seeds could not be written\n");
            return 1;
        }
    }
    writeTxtSeeds(folder / "txt_param_fuzz", folder / "txt_wave_fuzz");
    // The device function answers the sound exchanges, while the fixed frame is the error reply;
    // withCrc completes it to eight bytes, so its checksum is valid and a reader gets as far as
    // the content.
    writeReplySeeds<CRegisterComm>(folder / "register_reply_fuzz", fuzzsupport::registerSeedOperations(),
                                   fuzzsupport::registerDeviceAnswer, withCrc({1, 0x03, 0x80, 0x01, 0x00, 0x04}),
                                   fuzzsupport::runRegisterOperations);
    writeReplySeeds<CExtComm>(folder / "ext_reply_fuzz", fuzzsupport::extSeedOperations(), fuzzsupport::extDeviceAnswer,
                              withCrc({33, 0xEE, 0x02, 0x00, 0x00, 0x00}), fuzzsupport::runExtOperations);
    writeTsvSeeds(folder / "tsv_fuzz", source);
    writeModelTextSeeds(folder / "model_text_fuzz", source);
    writeSqlSeeds(folder / "excel_sql_fuzz");
    return 0;
}
