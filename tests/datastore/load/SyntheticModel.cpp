/*
 * Makes model tables in memory as text cells and turns them into a database through the seed
 * builder. The model functions return tables by name, with nearly every cell computed from its row
 * index, so a loaded record can be traced back to its row. A test can join several of these maps
 * and change single cells by column name before it calls BuildDatabase. That last step writes one
 * TSV file per table beside a copy of the schema and runs the builder on the folder.
 */
#include "SyntheticModel.h"

#include <fstream>
#include <stdexcept>

#include "tools/mkdb/SeedDatabaseBuilder.h"

namespace fs = std::filesystem;

namespace synth {

namespace {

std::string num(long long n) { return std::to_string(n); }

// A raw tab or line feed would end the cell or the row. Backslashes are doubled so that a cell
// holding the two characters \N is written as \\N and stays distinct from the NULL mark.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void writeTsv(const fs::path& path, const Table& table)
{
    // Binary mode keeps '\n' as a single byte on Windows too, where text mode would put a carriage
    // return before it.
    std::ofstream out(path, std::ios::binary);
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        out << (c ? "\t" : "") << table.columns[c];
    out << '\n';
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            out << (c ? "\t" : "") << (row[c] ? escaped(*row[c]) : std::string("\\N"));
        out << '\n';
    }
}

int bitsNeeded(const RegisterShape& shape) { return shape.word == "ZUNT0408" ? 77 : 31; }
int monitorNeeded(const RegisterShape& shape) { return shape.word == "ZUNT0408" ? 21 : 34; }

} // namespace

// Throws std::out_of_range for an unknown column and for a row past the end. The reference is good
// only until rows are added, because growing the vector can move them.
Cell& Table::at(std::size_t row, const std::string& column)
{
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == column)
            return rows.at(row).at(c);
    throw std::out_of_range("no column " + column);
}

int RegisterRecordCount(const RegisterShape& shape)
{
    const int bits = shape.bitRows < 0 ? bitsNeeded(shape) : shape.bitRows;
    // A pair counts once, because one motor type gets only one row of each pair. With the default
    // shape this is 120 + 31 + 2 = 153 records, while the table has 155 rows.
    return shape.plainRows + bits + shape.motorPairs;
}

Tables RegisterModel(const RegisterShape& shape)
{
    const std::string& word = shape.word;
    const int bits = shape.bitRows < 0 ? bitsNeeded(shape) : shape.bitRows;
    const int monitor = shape.monitorRows < 0 ? monitorNeeded(shape) : shape.monitorRows;
    // Both rows of each pair are stored, hence the factor 2. By default the bit rows are 70 to
    // 100, the motor rows 101 to 104 and the last row is 154.
    const int total = shape.plainRows + bits + 2 * shape.motorPairs;
    Tables tables;

    Table& param = tables[word + "_Param"];
    param.columns = {"CountNum", "FunGroup", "FunCode", "AddrHi",   "AddrLo", "Name",    "AreaInf", "Area",  "MinV",
                     "MaxV",     "MinUnit",  "ValueV",  "UnitName", "Kind",   "Operate", "SerNum",  "Explan"};
    Table& language = tables[word + "_Language"];
    language.columns = {"CountNum",    "FunGroup", "FunCode",    "Name", "AreaInf",
                        "FunGroupDef", "NameDef",  "AreaInfDef", "Kind"};
    int serial = 0;
    for (int i = 0; i < total; ++i) {
        int kind = 0;
        std::string code = "P" + num(i);
        if (i == 0) {
            kind = 1;
            code = "F0-00";
        } else if (i == kFaultParamRow) {
            kind = 30;
        } else if (i == 5) {
            code = "F4-05";
        } else if (i == kHiddenParamRow) {
            kind = 40;
        } else if (i == 40) {
            code = "FE-01";
        } else if (i >= kFirstBitRow && i < kFirstBitRow + bits) {
            // Row 70 gets Kind 3, row 71 Kind 4, row 72 Kind 5 and row 73 Kind 3 again.
            kind = 3 + (i - kFirstBitRow) % 3;
        } else if (i >= kFirstBitRow + bits && i < kFirstBitRow + bits + 2 * shape.motorPairs) {
            kind = (i - kFirstBitRow - bits) % 2 == 0 ? 10 : 11;
        } else if (i == total - 1) {
            // Reached only if the last row lies behind the bit and motor rows, so plainRows must
            // be at least 71 for the table to end in "FF-00".
            code = "FF-00";
        }
        // A Kind 11 row repeats the number of the Kind 10 row before it. By default rows 101 and
        // 102 both get 102, and the last row gets 153, the result of RegisterRecordCount.
        if (kind != 11)
            ++serial; // numbered as an asynchronous motor sees them
        // The bracket remark and the tail without '#' give the option split something to remove.
        const std::string options = kind == 1 || (kind >= 3 && kind <= 5) ? "0\xEF\xBC\x9A"
                                                                            "关(默认)#1\xEF\xBC\x9A"
                                                                            "开#尾"
                                                                          : "";
        const std::string group = "F" + num(i / 20);
        // The address carries into the high part at row 256. The factory value lies just below the
        // next whole number, such as 2.99999 in row 2, so the loaded whole number depends on the
        // nudge that is added before cutting.
        param.add({num(i), group, code, num(0x10 + i / 256), num(i % 256), "参数" + num(i), options, "0~100", num(0),
                   num(100 + i), num(i % 3), num(i) + ".99999", "s", num(kind), num(i % 3), num(serial),
                   "说明" + num(i)});
        // Row number, code and Kind repeat those of the parameter row, while each text names its
        // language, so a mix-up of columns is visible in the result.
        language.add({num(i), "Group " + group, code, "Param " + num(i),
                      options.empty() ? ""
                                      : "0\xEF\xBC\x9A"
                                        "Off(default)#1:On#tail",
                      "DefGroup " + group, "DefParam " + num(i), options.empty() ? "" : "0:DOff#1:DOn#", num(kind)});
    }

    Table& realTime = tables[word + "_RealTime"];
    realTime.columns = {"FunCode", "AddHi", "AddLo", "Name", "AreaInf", "MinUnit", "UnitName", "Kind", "MinV", "MaxV"};
    Table& rtLanguage = tables[word + "_RTLanguage"];
    rtLanguage.columns = {"FunCode", "Name", "AreaInf", "NameDef", "AreaInfDef", "Kind"};
    const std::string statusWord = "B0\xEF\xBC\x9A"
                                   "运行#B1:上行#B2:下行#B3:开门#B4:关门#"
                                   "S0:自动#S1:检修#AB:门区#T0:平层#T1:满载#EB:超载#X:消防#";
    // Has one item in each field where the Chinese text has two, but the same eight names, so the
    // field lengths tell the languages apart.
    const std::string statusWordEng = "B0:Run#B1:Up#B2:Down#B3:Open#B4:Close#"
                                      "S0:Auto#AB:Zone#T0:Level#EB:Over#X:Fire#";
    for (int r = 0; r < monitor; ++r) {
        const int kind = r == 1 ? 2 : r == 2 ? 18 : r == 3 ? 25 : 0;
        // The Kind 18 cell holds both bracket forms and a line feed inside one item, besides an
        // unended tail.
        const std::string options = kind == 18 ? "0:停止#1:运行(上\xEF\xBC\x88慢)\n#尾" : kind == 25 ? statusWord : "";
        realTime.add({"D" + num(r), num(0x20), num(r), "监视" + num(r), options, num(r % 2), "V", num(kind), num(r),
                      num(1000 + r)});
        const std::string english = kind == 18 ? "0:Stop#1:Run(up)#" : kind == 25 ? statusWordEng : "";
        rtLanguage.add({"D" + num(r), "Monitor " + num(r), english, "DefMonitor " + num(r),
                        kind == 18 ? "0:DStop#" : "", num(kind)});
    }

    Table& faults = tables[word + "_ErrInf"];
    faults.columns = {"CountNum", "ErrInf", "ErrInfEng", "ErrInfDef"};
    for (int f = 0; f < shape.faultRows; ++f)
        faults.add({num(f), "故障" + num(f), "Fault " + num(f), "DefFault " + num(f)});

    // Only the ZUNT0612 model has this extra table, which keeps all three languages in one row.
    // Its codes start at P10 and so repeat codes of the main parameter table.
    if (word == "ZUNT0612") {
        Table& floors = tables["ZUNT0612_40Floor"];
        floors.columns = {"FunCode", "Name",    "NameEng", "NameDef",  "AreaInf", "AreaInfEng", "AreaInfDef",
                          "Area",    "MinUnit", "ValueV",  "UnitName", "Kind",    "Operate",    "Explan"};
        for (int k = 0; k < shape.floorRows; ++k) {
            const int kind = k == 0 ? 1 : 0;
            floors.add({"P" + num(10 + k), "楼层" + num(k), "Floor " + num(k), "DefFloor " + num(k), "甲(x)#乙#",
                        "A(x)#B#", "DA#", "1~40", "2", "1.5", "m", num(kind), "1", "40层" + num(k)});
        }
    }
    return tables;
}

Tables ExtModel(const ExtShape& shape)
{
    Tables tables;
    Table& texts = tables["ZUNT0920_Language"];
    texts.columns = {"Id", "Chn", "Eng", "Def"};
    // Id falls from 999 while the number in the text rises from 1, so row order and Id order are
    // opposite and confusing them changes the text found.
    for (int n = 1; n <= shape.texts; ++n)
        texts.add({num(1000 - n), "文" + num(n), "Text " + num(n), "Def " + num(n)});

    Table& param = tables["ZUNT0920_Param"];
    param.columns = {"CountNum", "FunGroup", "GroupId", "FunCode",  "Id",      "Area", "MinV", "MaxV",
                     "AreaId",   "MinUnit",  "ValueV",  "UnitName", "Operate", "Show", "Kind", "Explan"};
    // Identifiers rise with the rows. ModelLayoutCheck::ExtModel asks for 370 among others, so a
    // model meant to pass it needs at least 370 rows.
    for (int r = 0; r < shape.paramRows; ++r) {
        const int kind = kExtKindCycle[static_cast<std::size_t>(r) % kExtKindCycle.size()];
        // The form follows the Kind: text numbers behind values, own texts for Kind 20, a title
        // list for Kind 22, otherwise empty. The literal is split after \x9A because a hexadecimal
        // escape would take the following 6 as another digit.
        std::string areaId;
        if ((kind >= 1 && kind <= 11) || kind == 15)
            areaId = "0:5#1\xEF\xBC\x9A"
                     "6\n#7";
        else if (kind == 20)
            areaId = "0:own text#1:more#tail";
        else if (kind == 22)
            areaId = "8\n1:9#\n10";
        param.add({num(r), "FA组", num(1 + r % 3), "C" + num(r), num(r + 1), "0~9", "-5", "5", areaId, "2",
                   num(r % 200) + ".99999", "A", num(r % 3), "1", num(kind), "说明" + num(r)});
    }

    Table& sys = tables["ZUNT0920_Sys"];
    sys.columns = {"Name", "AreaId", "Kind"};
    // The cell names texts 12, 13 and 14 with a line feed, a blank and a tail between and after
    // them, so the shape must have at least 14 texts.
    for (int s = 0; s < 4; ++s)
        sys.add({num(11 + s), "12#\n13# 14#x", num(s)});
    return tables;
}

Tables SharedTables()
{
    Tables tables;
    Table& device = tables["ZUNT_DeviceInf"];
    device.columns = {"Device", "Version", "AmendTime"};
    for (const char* word : {"ZUNT0408", "ZUNT0612", "ZUNT0920"})
        device.add({word, "V1.0", "2026_01_01"});

    Table& waveA = tables["ZUNT0612_WaveInf"];
    waveA.columns = {"Name", "NameEng", "NameDef", "UnitName", "MaxV", "MinV", "MinUnit", "AddHi", "AddLo"};
    // The low address rises by one per row, as RegisterWaveChannels demands of consecutive
    // channels.
    for (int w = 0; w < 6; ++w)
        waveA.add({"波形" + num(w), "Wave " + num(w), "DefWave " + num(w), "A", num(100 + w), num(-w), num(w % 3),
                   num(0x30), num(0x10 + w)});

    Table& waveB = tables["ZUNT0920_WaveInf"];
    // There is no AddLo column here; the whole address is one number in AddHi.
    waveB.columns = {"Name", "NameEng", "NameDef", "UnitName", "MaxV", "MinV", "MinUnit", "AddHi"};
    for (int w = 0; w < 3; ++w)
        waveB.add({"扩展" + num(w), "Ext " + num(w), "DefExt " + num(w), w == 1 ? Cell{} : Cell{"rpm"}, "3000", "0",
                   "1", num(0x12340000 + w)});
    return tables;
}

fs::path BuildDatabase(const fs::path& folder, const Tables& tables)
{
    const fs::path res = folder / "res";
    fs::create_directories(res / "tables");
    // The copy may replace an earlier one, so building twice in the same folder does not fail at
    // this step.
    fs::copy_file(fs::path(VURN_SOURCE_DIR) / "res/schema.sql", res / "schema.sql",
                  fs::copy_options::overwrite_existing);
    // The map key becomes the file name, so it must be the exact name of the table.
    for (const auto& [name, table] : tables)
        writeTsv(res / "tables" / (name + ".tsv"), table);
    SeedOptions options;
    options.resourceFolder = res.string();
    options.databasePath = (folder / "DB/DBServer.db").string();
    options.adminPassword = "Start123";
    options.replaceExisting = true;
    options.requireEveryTable = false; // the synthetic tables only
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

} // namespace synth
