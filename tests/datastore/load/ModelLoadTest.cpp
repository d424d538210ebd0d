// Counting, loading and laying languages over device models in real database files built from
// made-up model tables (SyntheticModel) and, once they exist, from the demo models under res/.
#include <gtest/gtest.h>

#include <functional>

#include "../TestDatabase.h"
#include "SyntheticModel.h"
#include "datastore/CDBOper.h"
#include "datastore/ModelLoadRules.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/NumberedUiTexts.h"

using platform::MessageBoxRecorder;
using testdb::TempFolder;

namespace {

std::vector<std::string> numberedTexts(int count) { return testsupport::NumberedUiTexts(count); }

// Everything a connect of kinds 1, 2, 4 fills.
struct RegisterTables {
    // Holds the records in table order after the motor filter; the other lists are checked against
    // it by position.
    std::vector<strParamRec> params;
    // Bit rows appear twice: in params and again here in the same order, so bits[n] belongs to
    // params[kFirstBitRow + n].
    std::vector<strBitParamRec> bits;
    std::vector<strRealTimeRec> monitor;
    strStatusWordText status;
    std::vector<str40FloorParamRec> floors;
};

// Fixture for kinds 1 and 2, and the base of the kind 3 tests. A register test calls open, then
// connect, then load; tests that loop over several models build a folder and a CDBOper of their
// own for each one and call openIn directly. The helpers that assert return void because ASSERT_EQ
// can only leave a void function, and it leaves the helper alone, not the test.
class ModelLoadTest : public ::testing::Test {
protected:
    // Builds a database in folder from the shared tables plus the given ones and opens it.
    static void openIn(const TempFolder& folder, synth::Tables tables, CDBOper& oper)
    {
        // emplace adds a shared table only where the name is still free, so a table the test
        // passes in under the same name wins over the shared one.
        for (auto& [name, table] : synth::SharedTables())
            tables.emplace(name, table);
        oper.SetDBPath(synth::BuildDatabase(folder.path(), tables).string());
        ASSERT_EQ(oper.OpenDB("DBServer", DB_ACCESS), 1);
    }

    void open(synth::Tables tables)
    {
        openIn(folder_, std::move(tables), oper_);
        oper_.SetSoftLanguage(&texts_);
    }

    // Sets kind and language before ReadDeviceInf, the order the register tests keep throughout;
    // the load that follows runs against this choice. The version text is not looked at.
    void connect(int kind, int language = LANG_CHINESE)
    {
        oper_.m_nDeviceKind = kind;
        oper_.m_nLanguage = language;
        std::string version;
        ASSERT_EQ(oper_.ReadDeviceInf(version), 1);
    }

    // Count, then load, as the connect does; the load's result.
    int load(int engine, RegisterTables& out)
    {
        int params = 0, bits = 0, monitor = 0, floors = 0;
        // Only params goes on into the load, as the number of records to fill; the load sizes the
        // other lists itself. The result of the count is not checked here, since a function
        // returning int cannot use ASSERT_EQ.
        oper_.CountParamRows(params, bits, monitor, floors);
        return oper_.LoadParamTables(engine, params, out.params, out.bits, out.monitor, out.status, out.floors);
    }

    // Member order matters: destruction runs backwards, so oper_ goes before texts_, whose address
    // it was given, and before folder_, where its database file lies.
    TempFolder folder_;
    // Text n reads "Tn", so a label such as "T72" in a result shows which UI text number the
    // loader picked. 331 entries give "T0" to "T330".
    std::vector<std::string> texts_ = numberedTexts(331);
    CDBOper oper_;
    MessageBoxRecorder boxes_;
};

TEST_F(ModelLoadTest, CountsFollowSerNumAndTheTables)
{
    struct Case {
        const char* word;
        int kind;
        int floors;
    };
    // In the messages of these tests kind 1 is DM_ZUNT0408 and kind 2 is DM_ZUNT0612. Each gets
    // its own database, so neither count can pick up rows of the other model.
    for (const Case& c : {Case{"ZUNT0612", DM_ZUNT0612, 3}, Case{"ZUNT0408", DM_ZUNT0408, 0}}) {
        SCOPED_TRACE(c.word);
        synth::RegisterShape shape;
        shape.word = c.word;
        TempFolder folder;
        CDBOper oper;
        openIn(folder, synth::RegisterModel(shape), oper);
        oper.m_nDeviceKind = c.kind;
        std::string version;
        oper.ReadDeviceInf(version);
        int params = 0, bits = 0, monitor = 0, floors = 0;
        ASSERT_EQ(oper.CountParamRows(params, bits, monitor, floors), 1);
        EXPECT_EQ(params, synth::RegisterRecordCount(shape)) << "the last SerNum, not the number of rows";
        EXPECT_EQ(bits, c.kind == DM_ZUNT0408 ? 77 : 31);
        EXPECT_EQ(monitor, c.kind == DM_ZUNT0408 ? 21 : 34);
        EXPECT_EQ(floors, c.floors) << "40-floor rows only for ZUNT0612";
    }
}

// The motor-only rows have kinds 10, 11, 10, 11 and are followed by a row of kind 0. An async load
// drops the two 11s and a sync load the two 10s, leaving 10, 10, 0 or 11, 11, 0. The SerNum count
// is meant for such a filtered table, so it is two less than the number of rows.
TEST_F(ModelLoadTest, MotorTypeFilterAgainstTheSerNumCount)
{
    const synth::RegisterShape shape;
    open(synth::RegisterModel(shape));
    connect(DM_ZUNT0612);
    // The 31 bit rows lie directly before the motor-only rows, and none of them is filtered out,
    // so this index holds for all three engine values.
    const int motorRowsFrom = synth::kFirstBitRow + 31;
    struct Case {
        int engine;
        std::vector<int> kindsAtMotorRows; // kinds of the records from the first motor-only row on
    };
    const Case cases[] = {
        {ENGINE_ASYNC, {10, 10, 0}},
        {ENGINE_SYNC, {11, 11, 0}},
        {ENGINE_UNKNOWN, {10, 11, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        RegisterTables tables;
        ASSERT_EQ(load(c.engine, tables), 1) << (boxes_.texts().empty() ? "" : boxes_.texts().back());
        // The size is the same for all three engines, because the count and not the table ends an
        // unfiltered walk.
        ASSERT_EQ(tables.params.size(), static_cast<std::size_t>(synth::RegisterRecordCount(shape)));
        // The second condition keeps the index inside the vector should the record count ever
        // shrink.
        for (std::size_t k = 0; k < c.kindsAtMotorRows.size() && motorRowsFrom + k < tables.params.size(); ++k)
            EXPECT_EQ(tables.params[motorRowsFrom + k].Kind, c.kindsAtMotorRows[k]) << "record " << motorRowsFrom + k;
        // With an unknown motor type all four motor-only rows pass. They use up two more of the
        // counted records, so the walk ends two rows early and the closing FF-00 row is not
        // reached. This is accepted without a message.
        if (c.engine == ENGINE_UNKNOWN)
            EXPECT_NE(tables.params.back().FunCode, "FF-00") << "the walk stops at the count, before the last rows";
        else
            EXPECT_EQ(tables.params.back().FunCode, "FF-00");
    }
    EXPECT_TRUE(boxes_.texts().empty());
}

// Checks what one load puts into each list of RegisterTables. English is chosen on purpose: the
// load still delivers Chinese names and options, and only the fault texts follow the language. The
// remaining texts are translated later by ApplyParamLanguage.
TEST_F(ModelLoadTest, RecordsBitRowsMonitorItemsFaultsAndFloorRows)
{
    open(synth::RegisterModel({}));
    connect(DM_ZUNT0612, LANG_ENGLISH);
    RegisterTables t;
    ASSERT_EQ(load(ENGINE_ASYNC, t), 1);

    const strParamRec& first = t.params[0];
    EXPECT_EQ(first.FunCode, "F0-00");
    EXPECT_EQ(first.Name, "参数0") << "parameters are read in Chinese";
    EXPECT_EQ(first.AreaTexts, (TextList{"0:关", "1:开"}));
    EXPECT_EQ(first.CurValue, -1);
    EXPECT_EQ(first.AddrHi, 0x10);
    EXPECT_FLOAT_EQ(first.ValueV, 0.99999f);
    EXPECT_EQ(t.params[synth::kFaultParamRow].AreaTexts, (TextList{"Fault 0", "Fault 1", "Fault 2", "Fault 3"}))
        << "fault texts in the chosen language";
    EXPECT_TRUE(t.params[synth::kHiddenParamRow].AreaTexts.empty());

    ASSERT_EQ(t.bits.size(), 31u);
    const strBitParamRec& bitA = t.bits[0]; // row 70, Kind 3, factory 70.99999
    EXPECT_EQ(bitA.Kind, 3);
    // Cutting 70.99999 off would give 70, so the conversion has to make up for a value stored a
    // hair below its whole number.
    EXPECT_EQ(bitA.FactoryValue, 71);
    // 71 is not below 32, so the flag stays 0. The same value would set it under the kind 1 limit
    // of 100.
    EXPECT_EQ(bitA.bValueForm, 0) << "kind 2: flag 1 only below 32";
    EXPECT_EQ(bitA.GroupLabel, "T72");
    EXPECT_EQ(t.bits[1].GroupLabel, "T73");
    EXPECT_EQ(t.bits[2].GroupLabel, "T74");
    // A bit record carries its own copy of the texts and code of its parameter, so both must agree
    // after the load.
    EXPECT_EQ(bitA.AreaTexts, t.params[synth::kFirstBitRow].AreaTexts);
    EXPECT_EQ(bitA.FunCode, t.params[synth::kFirstBitRow].FunCode);

    ASSERT_EQ(t.monitor.size(), 34u);
    EXPECT_EQ(t.monitor[0].Value, -1);
    EXPECT_EQ(t.monitor[1].Value, 0) << "fault-code item";
    EXPECT_EQ(t.monitor[1].AreaTexts.size(), 4u);
    // The line feed at the end of the cell stays part of the last option; the split does not trim
    // it.
    EXPECT_EQ(t.monitor[2].AreaTexts, (TextList{"0:停止", "1:运行(上\xEF\xBC\x88慢)\n"}));
    // Items 4 and 5 are the two sides of the border. The maximum is 1000 plus the item number, so
    // 0 at item 5 means that its limit was not read.
    EXPECT_FLOAT_EQ(t.monitor[4].MaxV, 1004.0f) << "kind 2: limits on items 0 to 4";
    EXPECT_FLOAT_EQ(t.monitor[5].MaxV, 0.0f);
    EXPECT_EQ(t.status.RowNames, (TextList{"运行", "上行", "下行", "开门", "关门", "门区", "超载", "消防"}));
    EXPECT_EQ(t.status.Field1Texts, (TextList{"S0:自动", "S1:检修"}));
    EXPECT_EQ(t.status.Field2Texts, (TextList{"T0:平层", "T1:满载"}));

    ASSERT_EQ(t.floors.size(), 3u);
    EXPECT_EQ(t.floors[0].Name, "Floor 0");
    EXPECT_EQ(t.floors[0].AreaTexts, (TextList{"A", "B"}));
    EXPECT_EQ(t.floors[0].MinUnit, 0) << "an option row has no decimals";
    EXPECT_EQ(t.floors[1].MinUnit, 2);
}

// Runs the same synthetic model under the other kind, to pin down the places where the loader
// branches on it. Compare the values with those of the kind 2 test above.
TEST_F(ModelLoadTest, Kind1DiffersInLabelsFlagsLimitsAndMonitorOptions)
{
    synth::RegisterShape shape;
    shape.word = "ZUNT0408";
    synth::Tables tables = synth::RegisterModel(shape);
    // 99.5 sits just under the kind 1 limit of 100. It becomes 99 and sets the flag; rounding to
    // the nearest number would give 100 and clear it.
    tables["ZUNT0408_Param"].at(synth::kFirstBitRow, "ValueV") = "99.5";
    open(std::move(tables));
    connect(DM_ZUNT0408);
    RegisterTables t;
    ASSERT_EQ(load(ENGINE_SYNC, t), 1);
    EXPECT_EQ(t.bits[0].FactoryValue, 99);
    EXPECT_EQ(t.bits[0].bValueForm, 1) << "kind 1: flag 1 below 100";
    // The third bit row gets text 81 here and text 74 under kind 2, so the label depends on the
    // kind as well as on the row.
    EXPECT_EQ(t.bits[2].GroupLabel, "T81");
    EXPECT_TRUE(t.monitor[2].AreaTexts.empty()) << "kind 1 monitor options are not read";
    EXPECT_FLOAT_EQ(t.monitor[4].MaxV, 0.0f);
    EXPECT_FLOAT_EQ(t.monitor[5].MaxV, 1005.0f) << "kind 1: limits on items 5 to 9";
    EXPECT_TRUE(t.floors.empty());
}

// Broken tables are refused with a message, and nothing the caller holds changes.
TEST_F(ModelLoadTest, BrokenRegisterModelsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(synth::Tables&)> breakIt;
        int engine;
        // For damage the table builder is not used for: the statement runs once the database is
        // built and open. A null pointer means there is none.
        const char* sqlAfterBuild = nullptr;
    };
    // The lambdas below hold this string by reference, so it has to outlive the cases.
    const std::string param = "ZUNT0612_Param";
    // Each case breaks one thing in an otherwise good model. The count must fit the rows: 200
    // records cannot be filled even when ENGINE_UNKNOWN lets every row pass, and 100 is too few
    // for the async rows. The 34 monitor rows, the 31 bit rows and the FE-01 record at row 40 are
    // also required; turning the first bit row into Kind 0 leaves 30.
    const Case cases[] = {
        {"SerNum larger than the rows",
         [&](synth::Tables& t) { t[param].at(t[param].rows.size() - 1, "SerNum") = "200"; }, ENGINE_UNKNOWN},
        {"SerNum smaller than the rows of a motor type",
         [&](synth::Tables& t) { t[param].at(t[param].rows.size() - 1, "SerNum") = "100"; }, ENGINE_ASYNC},
        {"monitor table of 33 rows", [](synth::Tables& t) { t["ZUNT0612_RealTime"].rows.resize(33); }, ENGINE_ASYNC},
        {"30 bit rows", [&](synth::Tables& t) { t[param].at(synth::kFirstBitRow, "Kind") = "0"; }, ENGINE_ASYNC},
        {"no FE-01", [&](synth::Tables& t) { t[param].at(40, "FunCode") = "FE-02"; }, ENGINE_ASYNC},
        {"a missing column", [](synth::Tables&) {}, ENGINE_ASYNC, "ALTER TABLE ZUNT0612_ErrInf DROP COLUMN ErrInfDef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        synth::Tables tables = synth::RegisterModel({});
        c.breakIt(tables);
        TempFolder folder;
        CDBOper oper;
        openIn(folder, std::move(tables), oper);
        if (c.sqlAfterBuild) {
            ASSERT_EQ(oper.AdoConn()->ExecuteSql(c.sqlAfterBuild), 1);
        }
        oper.m_nDeviceKind = DM_ZUNT0612;
        std::string version;
        oper.ReadDeviceInf(version);
        RegisterTables held;
        // Filled beforehand so that a partly done load would show: a refused one must leave size,
        // names and status texts as they were.
        held.params.resize(2);
        held.params[0].Name = "kept";
        held.status.RowNames = {"kept"};
        // The recorder belongs to the fixture and collects over all cases, also from the local
        // oper. Clearing it before the count makes the expected single message cover count and
        // load together.
        boxes_.clear();
        int params = 0, bits = 0, monitor = 0, floors = 0;
        oper.CountParamRows(params, bits, monitor, floors);
        EXPECT_EQ(
            oper.LoadParamTables(c.engine, params, held.params, held.bits, held.monitor, held.status, held.floors), 0);
        EXPECT_EQ(boxes_.texts().size(), 1u);
        ASSERT_EQ(held.params.size(), 2u);
        EXPECT_EQ(held.params[0].Name, "kept");
        EXPECT_EQ(held.status.RowNames, TextList{"kept"});
        EXPECT_TRUE(held.monitor.empty());
    }
}

// Lays a second language over loaded tables. Language rows pair with records by position after the
// same motor filter, which is why the engine is passed again and a wrong FunCode in row 2 does no
// harm.
TEST_F(ModelLoadTest, OverlayInEnglishAndDefine)
{
    synth::Tables tables = synth::RegisterModel({});
    auto& language = tables["ZUNT0612_Language"];
    language.at(3, "Name") = std::nullopt; // a NULL cell keeps the Chinese name
    language.at(3, "NameDef") = std::nullopt;
    language.at(2, "FunCode") = "WRONG"; // codes play no part
    open(std::move(tables));
    struct Case {
        int language;
        const char* name0;
        const char* group0;
        TextList options0;
        const char* monitor0;
        TextList monitor2;
    };
    const Case cases[] = {
        {LANG_ENGLISH, "Param 0", "Group F0", {"0:Off", "1:On"}, "Monitor 0", {"0:Stop", "1:Run(up)"}},
        {LANG_DEFINE, "DefParam 0", "DefGroup F0", {"0:DOff", "1:DOn"}, "DefMonitor 0", {"0:DStop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        connect(DM_ZUNT0612, c.language);
        // Loaded afresh for each language, because ApplyParamLanguage writes into the tables it is
        // given and the second pass must start from the Chinese texts again.
        RegisterTables t;
        ASSERT_EQ(load(ENGINE_SYNC, t), 1);
        const int count = static_cast<int>(t.params.size());
        ASSERT_EQ(oper_.ApplyParamLanguage(c.language, ENGINE_SYNC, count, static_cast<int>(t.monitor.size()), t.params,
                                           t.bits, t.monitor, t.status),
                  1);
        EXPECT_EQ(t.params[0].Name, c.name0);
        EXPECT_EQ(t.params[0].FunGroup, c.group0);
        EXPECT_EQ(t.params[0].AreaTexts, c.options0);
        // Swaps the last character of the expected first name, so "Param 0" becomes "Param 2" and
        // "DefParam 0" becomes "DefParam 2". This is the row with the wrong code.
        EXPECT_EQ(t.params[2].Name, std::string(c.name0).replace(std::string(c.name0).size() - 1, 1, "2"));
        EXPECT_EQ(t.params[3].Name, "参数3");
        EXPECT_EQ(t.params[synth::kHiddenParamRow].Name, "参数7") << "a hidden row keeps its name";
        EXPECT_NE(t.params[synth::kHiddenParamRow].FunGroup, "F0");
        EXPECT_EQ(t.params[synth::kFaultParamRow].AreaTexts, TextList{}) << "fault list replaced by the split";
        // The bit rows must follow the parameters: they get the translated name and options too,
        // not only the params entry.
        EXPECT_EQ(t.bits[4].Name, t.params[synth::kFirstBitRow + 4].Name);
        EXPECT_EQ(t.bits[4].AreaTexts, c.options0);
        // Records after the motor filter pair with the language rows that survive it.
        const std::size_t afterMotorRows = synth::kFirstBitRow + 31 + 2;
        // Two of the four motor-only rows were dropped, so from here on a record's index is two
        // less than its table row. With the first bit row at 70 this is record 103, which carries
        // code P105 and must get the name of language row 105, not 103.
        EXPECT_EQ(t.params[afterMotorRows].FunCode, "P" + std::to_string(afterMotorRows + 2));
        EXPECT_NE(t.params[afterMotorRows].Name.find(std::to_string(afterMotorRows + 2)), std::string::npos);
        EXPECT_EQ(t.params.back().FunCode, "FF-00");
        // rfind with position 0 tests whether the name starts with the Chinese word, so the last
        // record was left untranslated.
        EXPECT_EQ(t.params.back().Name.rfind("参数", 0), 0u) << "FF-00 ends the walk";
        EXPECT_EQ(t.monitor[0].Name, c.monitor0);
        EXPECT_EQ(t.monitor[2].AreaTexts, c.monitor2);
        if (c.language == LANG_ENGLISH)
            EXPECT_EQ(t.status.RowNames, (TextList{"Run", "Up", "Down", "Open", "Close", "Zone", "Over", "Fire"}));
        else
            EXPECT_TRUE(t.status.RowNames.empty()) << "an empty user-defined cell leaves no status texts";
    }
}

TEST_F(ModelLoadTest, OverlayIsBoundedByTheTablesHeld)
{
    // Counts larger than the tables held: the walk stops at the ends of the vectors.
    open(synth::RegisterModel({}));
    connect(DM_ZUNT0612, LANG_ENGLISH);
    RegisterTables t;
    ASSERT_EQ(load(ENGINE_ASYNC, t), 1);
    // Shortens two of the vectors while both counts are a million, so each list has to stop at its
    // own end. The last entries left, bits[1] and monitor[2], must still be translated.
    t.bits.resize(2);
    t.monitor.resize(3);
    EXPECT_EQ(
        oper_.ApplyParamLanguage(LANG_ENGLISH, ENGINE_ASYNC, 1000000, 1000000, t.params, t.bits, t.monitor, t.status),
        1);
    EXPECT_EQ(t.bits[1].Name, t.params[synth::kFirstBitRow + 1].Name);
    EXPECT_EQ(t.monitor[2].Name, "Monitor 2");
    // Chinese is what the load delivers, so there is nothing to lay over and the result is 0.
    EXPECT_EQ(oper_.ApplyParamLanguage(LANG_CHINESE, ENGINE_ASYNC, 1, 1, t.params, t.bits, t.monitor, t.status), 0);
}

// Kind 3 ---------------------------------------------------------------------------------

struct ExtTables {
    std::vector<strParamRec> params;
    std::vector<strBitParamRec> bits;
    std::vector<strExtRealTimeRec> monitor;
    // Holds nine counters, one for each of the bit kinds 3 to 11; CountSlotOf turns a Kind into
    // its index.
    strExtBitGroup group;
    std::vector<strSysRec> sys;
};

class ExtModelLoadTest : public ModelLoadTest {
protected:
    // The texts are loaded first because the records only hold text numbers, which
    // LoadParamTablesExt looks up in m_ExtLanguageTexts. The two counts are handed out only where
    // the caller passes a pointer, so that it can compare them with the loaded sizes.
    int loadExt(ExtTables& t, int* countedBits = nullptr, int* countedMonitor = nullptr)
    {
        oper_.LoadExtLanguageTexts(2);
        int params = 0, bits = 0, monitor = 0, sys = 0;
        oper_.CountParamRowsExt(params, bits, monitor, sys);
        if (countedBits)
            *countedBits = bits;
        if (countedMonitor)
            *countedMonitor = monitor;
        return oper_.LoadParamTablesExt(params, t.params, t.bits, t.monitor, t.group, t.sys);
    }
};

TEST_F(ExtModelLoadTest, RecordsBitRowsMonitorAndStatusItems)
{
    synth::Tables tables = synth::ExtModel({});
    open(std::move(tables));
    // A Kind cell with a blank and a line feed around its number.
    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("UPDATE ZUNT0920_Param SET Kind = ? WHERE CountNum = 13", {" 16\n"}), 1);
    ExtTables t;
    int bits = 0, monitor = 0;
    ASSERT_EQ(loadExt(t, &bits, &monitor), 1) << (boxes_.texts().empty() ? "" : boxes_.texts().back());
    EXPECT_EQ(t.params.size(), 400u);
    EXPECT_EQ(static_cast<int>(t.bits.size()), bits);
    EXPECT_EQ(static_cast<int>(t.monitor.size()), monitor);

    // Row 1: Kind 1, Id 2, GroupId 2.
    EXPECT_EQ(t.params[1].Name, "文2") << "texts by row position, not by the Id column";
    EXPECT_EQ(t.params[1].FunGroup, "FA文2");
    // Text numbers start at 1. In a list like this the number after the colon is replaced by its
    // text while the option value before it stays, so value 0 with text 5 reads "0:文5".
    EXPECT_EQ(t.params[1].AreaTexts, (TextList{"0:文5", "1:文6"}));
    EXPECT_EQ(t.params[1].MinUnit, 0);
    EXPECT_EQ(t.params[1].UnitName, "");
    EXPECT_EQ(t.params[0].MinUnit, 2) << "Kind 0 reads decimals, limits and unit";
    EXPECT_FLOAT_EQ(t.params[0].MinV, -5.0f);
    // Kind 20 takes its option texts straight from the cell, without a lookup by number. Kind 22
    // puts a title in front of the looked-up texts.
    EXPECT_EQ(t.params[14].AreaTexts, (TextList{"own text", "more"})) << "Kind 20";
    EXPECT_EQ(t.params[15].AreaTexts, (TextList{"TitleOfABCDE", "文8", "文9", "文10"})) << "Kind 22";
    EXPECT_EQ(t.params[16].Kind, 40);
    EXPECT_EQ(t.params[16].MinUnit, 2);
    EXPECT_EQ(t.params[13].Kind, 16);

    // Bit rows: the first is row 2 (Kind 3, factory 2.99999 -> 2).
    EXPECT_EQ(t.bits[0].FactoryValue, 2);
    EXPECT_EQ(t.bits[0].bValueForm, 1);
    EXPECT_EQ(t.bits[0].GroupLabel, "T72");
    EXPECT_EQ(t.bits[0].Id, 3);
    // The division rounds up, giving the number of kind cycles started in 400 rows. The last one
    // may be incomplete, hence the minus 1 below. A cycle of 30 kinds, for instance, would give
    // 429 / 30 = 14 started and 13 full ones.
    const int perCycle = static_cast<int>((400 + synth::kExtKindCycle.size() - 1) / synth::kExtKindCycle.size());
    for (const int kind : {3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const int slot = strExtBitGroup::CountSlotOf(kind);
        EXPECT_GE(t.group.BitCounts[static_cast<std::size_t>(slot)], perCycle - 1) << "Kind " << kind;
    }
    int counted = 0;
    for (const int n : t.group.BitCounts)
        counted += n;
    // With the sum equal to the list size, no bit row is missed or counted twice over the nine
    // slots.
    EXPECT_EQ(counted, static_cast<int>(t.bits.size()));

    // Monitor items: rows 11 (Kind 15), 12 (Kind 16) and 13 (Kind 17 made 16 above).
    EXPECT_EQ(t.monitor[0].Kind, 15);
    EXPECT_EQ(t.monitor[0].AreaTexts, (TextList{"0:文5", "1:文6"}));
    EXPECT_EQ(t.monitor[1].Kind, 16);
    EXPECT_EQ(t.monitor[1].MinUnit, 2);
    EXPECT_TRUE(t.monitor[1].AreaTexts.empty());

    ASSERT_EQ(t.sys.size(), 4u);
    EXPECT_EQ(t.sys[0].Name, "文11");
    EXPECT_EQ(t.sys[0].AreaTexts, (TextList{"文12", "文13", "文14"}));
    EXPECT_EQ(t.sys[0].Value, -1);
    EXPECT_EQ(t.sys[3].Kind, 3);
    EXPECT_TRUE(boxes_.texts().empty());
}

// The synthetic text table has 420 entries, so valid numbers run from 1 to 420; 0 and 421 are the
// nearest bad ones. One bad number anywhere, in a parameter or a status row, refuses the whole
// load with a single message.
TEST_F(ExtModelLoadTest, TextNumbersThatNameNoTextAreRefused)
{
    struct Case {
        const char* what;
        const char* table;
        std::size_t row;
        const char* column;
        const char* value;
    };
    const Case cases[] = {
        {"option text 0", "ZUNT0920_Param", 1, "AreaId", "0:0#"},
        {"option text past the end", "ZUNT0920_Param", 1, "AreaId", "0:421#"},
        {"name past the end", "ZUNT0920_Param", 3, "Id", "421"},
        {"group 0", "ZUNT0920_Param", 3, "GroupId", "0"},
        {"title list ending in a line feed", "ZUNT0920_Param", 15, "AreaId", "8\n"},
        {"status name 0", "ZUNT0920_Sys", 2, "Name", "0"},
        {"status option past the end", "ZUNT0920_Sys", 2, "AreaId", "1#999#"},
        {"identifier 370 missing", "ZUNT0920_Param", 369, "Id", "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        synth::Tables tables = synth::ExtModel({});
        tables[c.table].at(c.row, c.column) = c.value;
        TempFolder folder;
        CDBOper oper;
        openIn(folder, std::move(tables), oper);
        ASSERT_EQ(oper.LoadExtLanguageTexts(2), 1);
        if (std::string(c.what) == "identifier 370 missing")
            oper.m_ExtLanguageTexts.resize(6000, "x"); // so that only the identifier is missing
        int params = 0, bits = 0, monitor = 0, sys = 0;
        oper.CountParamRowsExt(params, bits, monitor, sys);
        ExtTables held;
        held.params.resize(1);
        held.params[0].Name = "kept";
        boxes_.clear();
        EXPECT_EQ(oper.LoadParamTablesExt(params, held.params, held.bits, held.monitor, held.group, held.sys), 0);
        ASSERT_EQ(boxes_.texts().size(), 1u);
        EXPECT_EQ(held.params.size(), 1u);
        EXPECT_EQ(held.params[0].Name, "kept");
        // Shows that rows counted before the bad one was met do not leak into the caller's group.
        EXPECT_EQ(held.group.BitCounts, (std::array<std::int32_t, 9>{})) << "counters untouched";
    }
}

TEST_F(ExtModelLoadTest, TextTableAndCounts)
{
    synth::Tables tables = synth::ExtModel({});
    open(tables);
    // A leftover entry shows that loading replaces the list: 420 texts starting with "Text 1", not
    // 421.
    oper_.m_ExtLanguageTexts = {"old"};
    ASSERT_EQ(oper_.LoadExtLanguageTexts(1), 1);
    EXPECT_EQ(oper_.m_ExtLanguageTexts.size(), 420u);
    EXPECT_EQ(oper_.m_ExtLanguageTexts[0], "Text 1");
    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("DELETE FROM ZUNT0920_Language"), 1);
    EXPECT_EQ(oper_.LoadExtLanguageTexts(2), 0);
    EXPECT_EQ(oper_.m_ExtLanguageTexts.size(), 420u) << "an empty text table keeps the texts";

    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("DELETE FROM ZUNT0920_Param"), 1);
    // Starting at 7 proves that an empty parameter table writes 0 into the count. The status count
    // is 0 as well, although the rows of the status table are still there.
    int params = 7, bits = 0, monitor = 0, sys = 0;
    EXPECT_EQ(oper_.CountParamRowsExt(params, bits, monitor, sys), 0);
    EXPECT_EQ(params, 0);
    EXPECT_EQ(sys, 0);
}

// Waveform channel definitions ---------------------------------------------------------------

TEST_F(ModelLoadTest, WaveChannelsByLanguage)
{
    // No model tables are given: the channel definitions come with the shared tables that openIn
    // adds.
    open({});
    int countA = 0, countB = 0;
    ASSERT_EQ(oper_.CountWaveInf(countA, countB), 1);
    EXPECT_EQ(countA, 6);
    EXPECT_EQ(countB, 3);
    const std::pair<int, const char*> names[] = {
        {LANG_CHINESE, "波形2"}, {LANG_ENGLISH, "Wave 2"}, {LANG_DEFINE, "DefWave 2"}};
    for (const auto& [language, name] : names) {
        std::vector<strWaveInfRec> a, b;
        ASSERT_EQ(oper_.LoadWaveInf(language, countA, countB, a, b), 1);
        ASSERT_EQ(a.size(), 6u);
        EXPECT_EQ(a[2].Name, name);
        EXPECT_EQ(a[2].AddHi, 0x30);
        EXPECT_EQ(a[2].AddLo, 0x12);
        EXPECT_EQ(a[2].MinUnit, 2);
        EXPECT_FLOAT_EQ(a[2].MinV, -2.0f);
        EXPECT_EQ(a[2].Value, -1);
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[1].UnitName, "") << "a NULL unit";
        // The value needs more than 16 bits, so the address must not be narrowed on its way into
        // AddHi.
        EXPECT_EQ(b[2].AddHi, 0x12340002);
    }
    std::vector<strWaveInfRec> a, b;
    EXPECT_EQ(oper_.LoadWaveInf(LANG_CHINESE, 100, 100, a, b), 1) << "counts larger than the tables";
    EXPECT_EQ(a.size(), 6u);

    // Row ids start at 1, so this alters the third row. The loader refuses that AddLo, and keptA
    // must keep its one element.
    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("UPDATE ZUNT0612_WaveInf SET AddLo = 99 WHERE rowid = 3"), 1);
    std::vector<strWaveInfRec> keptA(1), keptB;
    EXPECT_EQ(oper_.LoadWaveInf(LANG_CHINESE, countA, countB, keptA, keptB), 0);
    EXPECT_EQ(keptA.size(), 1u);
    // The recorder was not cleared in this test, so one message in total also proves that the
    // earlier loads, the one with counts of 100 included, reported nothing.
    EXPECT_EQ(boxes_.texts().size(), 1u);
}

// The demo models under res/ ------------------------------------------------------------------

class DemoModelTest : public ::testing::Test {
protected:
    // Builds from the real resource folder and not from synthetic tables. The UI texts come from
    // the database as well, so it must be open before LoadSoftLanguage fills texts_, and only then
    // is their address handed over.
    void SetUp() override
    {
        SeedOptions options;
        options.resourceFolder = (testdb::sourceDir() / "res").string();
        options.databasePath = folder_.file("DB/DBServer.db").string();
        options.adminPassword = "Start123";
        SeedDatabaseBuilder::Build(options);
        oper_.SetDBPath(options.databasePath);
        ASSERT_EQ(oper_.OpenDB("DBServer", DB_ACCESS), 1);
        ASSERT_EQ(oper_.LoadSoftLanguage(LANG_CHINESE, texts_), 1);
        oper_.SetSoftLanguage(&texts_);
    }

    TempFolder folder_;
    std::vector<std::string> texts_;
    CDBOper oper_;
    MessageBoxRecorder boxes_;
};

// A connect always knows the motor type of kinds 1, 2 and 4.
TEST_F(DemoModelTest, EveryRegisterModelLoadsForEachMotorTypeAndLanguage)
{
    for (const int kind : {DM_ZUNT0408, DM_ZUNT0612}) {
        for (const int engine : {ENGINE_ASYNC, ENGINE_SYNC}) {
            for (const int language : {LANG_CHINESE, LANG_ENGLISH, LANG_DEFINE}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " engine " << engine << " language " << language);
                oper_.m_nDeviceKind = kind;
                oper_.m_nLanguage = language;
                std::string version;
                ASSERT_EQ(oper_.ReadDeviceInf(version), 1);
                int params = 0, bits = 0, monitor = 0, floors = 0;
                ASSERT_EQ(oper_.CountParamRows(params, bits, monitor, floors), 1);
                RegisterTables t;
                ASSERT_EQ(oper_.LoadParamTables(engine, params, t.params, t.bits, t.monitor, t.status, t.floors), 1)
                    << (boxes_.texts().empty() ? "" : boxes_.texts().back());
                // The lists must be exactly as long as the separate count announced, which ties
                // CountParamRows and LoadParamTables together for each combination.
                EXPECT_EQ(static_cast<int>(t.params.size()), params);
                EXPECT_EQ(static_cast<int>(t.bits.size()), bits);
                EXPECT_EQ(static_cast<int>(t.monitor.size()), monitor);
                EXPECT_EQ(static_cast<int>(t.floors.size()), floors);
                EXPECT_EQ(t.status.RowNames.size(), 8u);
                // Checks the loaded records against the filter rule itself, so that no row of the
                // other motor type has slipped through.
                for (const strParamRec& record : t.params)
                    EXPECT_TRUE(modelload::PassesMotorFilter(engine, record.Kind)) << record.FunCode;
                if (language != LANG_CHINESE) {
                    // A copy, not a reference, since the overlay changes the record in place and
                    // the names are compared afterwards.
                    const strParamRec chineseFirst = t.params.front();
                    ASSERT_EQ(oper_.ApplyParamLanguage(language, engine, params, monitor, t.params, t.bits, t.monitor,
                                                       t.status),
                              1);
                    EXPECT_EQ(t.params.size(), static_cast<std::size_t>(params));
                    if (language == LANG_ENGLISH) {
                        // Only English has to differ from the Chinese name; for the user-defined
                        // language it is enough that the overlay succeeds and keeps the record
                        // count.
                        EXPECT_NE(t.params.front().Name, chineseFirst.Name);
                        EXPECT_EQ(t.status.RowNames.size(), 8u);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(DemoModelTest, ExtModelAndWaveChannelsLoad)
{
    // The kind 3 counterpart of the test above: texts, count, load, in that order, with no motor
    // type and no overlay step. The wave channels are then read from the same database.
    oper_.m_nDeviceKind = DM_ZUNT0920;
    std::string version;
    ASSERT_EQ(oper_.ReadDeviceInf(version), 1);
    ASSERT_EQ(oper_.LoadExtLanguageTexts(2), 1);
    int params = 0, bits = 0, monitor = 0, sys = 0;
    ASSERT_EQ(oper_.CountParamRowsExt(params, bits, monitor, sys), 1);
    ExtTables t;
    ASSERT_EQ(oper_.LoadParamTablesExt(params, t.params, t.bits, t.monitor, t.group, t.sys), 1)
        << (boxes_.texts().empty() ? "" : boxes_.texts().back());
    EXPECT_EQ(static_cast<int>(t.params.size()), params);
    EXPECT_EQ(static_cast<int>(t.bits.size()), bits);
    EXPECT_EQ(static_cast<int>(t.monitor.size()), monitor);
    EXPECT_EQ(static_cast<int>(t.sys.size()), sys);

    int countA = 0, countB = 0;
    ASSERT_EQ(oper_.CountWaveInf(countA, countB), 1);
    std::vector<strWaveInfRec> a, b;
    ASSERT_EQ(oper_.LoadWaveInf(LANG_ENGLISH, countA, countB, a, b), 1)
        << (boxes_.texts().empty() ? "" : boxes_.texts().back());
    EXPECT_EQ(static_cast<int>(a.size()), countA);
    EXPECT_EQ(static_cast<int>(b.size()), countB);
    EXPECT_TRUE(boxes_.texts().empty());
}

} // namespace
