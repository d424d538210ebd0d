// The TXT parameter file: what is written for each model and motor type, what the readers
// accept and refuse, and that a refused file changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "records/Enums.h"
#include "records/Records.h"
#include "fileexchange/CTxtDataIO.h"
#include "FileExchangeTestSupport.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/LocalTime.h"

using platform::MessageBoxRecorder;

namespace {

// The defaults give a record that may change at any time and has no decimals. Files of models 1, 2
// and 4 find their record by FunCode, those of model 3 by Id, so a model 3 test has to pass an id
// while its function code may stay empty.
strParamRec param(std::string funCode, int kind, int value, int minUnit = 0, int operate = OP_ANYTIME, int id = 0)
{
    strParamRec record;
    record.FunCode = std::move(funCode);
    record.Kind = kind;
    record.CurValue = value;
    record.MinUnit = minUnit;
    record.Operate = operate;
    record.Id = id;
    return record;
}

// Month, day, hour, minute and second all have one digit, so the expected "2026_03_07" and
// "09_05_03" also prove the padding with zeros.
std::tm fixedTime() { return testsupport::LocalTime(2026, 3, 7, 9, 5, 3); }

// Replaces the clock before anything is written; otherwise the "Data:" and "Time:" lines would
// differ on each run and no whole file could be compared.
CTxtDataIO fixedClockIO()
{
    CTxtDataIO io;
    io.SetLocalTimeSource(fixedTime);
    return io;
}

// Returns the file byte for byte, carriage returns included. A failed write is recorded against
// the calling test, but the text is still returned, so the caller's own comparison runs as well.
std::string written(int model, int engine, const std::vector<strParamRec>& records, const std::string& text = "V1.00")
{
    CTxtDataIO io = fixedClockIO();
    std::ostringstream out;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a string can't do.
    EXPECT_TRUE(io.WriteParamTxt(model, engine, text, records, out));
    return out.str();
}

// The record lines of a written file (line 11 up to "End").
std::vector<std::string> recordLines(const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream in(file);
    std::string line;
    // Lines count from 1. The ten lines skipped are signature, blank, model word, text, motor
    // type, blank, date, time, blank and column heading.
    for (int n = 1; std::getline(in, line); ++n) {
        // getline removes only the line feed, so the carriage return of each CRLF is still at the
        // end of the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (n > 10 && line != "End")
            lines.push_back(line);
    }
    return lines;
}

const std::string kHeadModel2 = "Quellan Param Date Inf Table\r\n\r\nZUNT0612\r\nV1.00\r\n";

} // namespace

// Compares the whole file, so a change to any blank, line end or heading shows here. The value
// goes out as the raw number: 123 with two decimals is written "123,2", not "1.23". The last field
// is the operate code, 1 for OP_STOPPED and 0 for OP_ANYTIME. A value of -1 is written like any
// other.
TEST(TxtParamFile, WritesHeaderRecordLinesAndEndWithoutLineEnd)
{
    const std::string file = written(DM_ZUNT0612, ENGINE_SYNC,
                                     {param("F0-00", PK_NUMBER, 123, 2, OP_STOPPED), param("F0-01", PK_OPTION, -1)});
    EXPECT_EQ(file, kHeadModel2
                        + "2:Sync motor\r\n\r\nData: 2026_03_07\r\nTime: 09_05_03\r\n\r\n"
                          "//FunCode  Value  UintNum  \r\nF0-00,123,2,1\r\nF0-01,-1,0,0\r\nEnd");
}

TEST(TxtParamFile, MotorTypeAndModelChooseTheRecordsWritten)
{
    // One record of each kind, each with its own value, so a line that is wrongly present or
    // absent can be told at once.
    const std::vector<strParamRec> records{
        param("A", PK_NUMBER, 1),       param("H", PK_HIDDEN, 2),        param("NA", PK_NUMBER_ASYNC, 3),
        param("NS", PK_NUMBER_SYNC, 4), param("OA", PK_OPTION_ASYNC, 5), param("OS", PK_OPTION_SYNC, 6),
    };
    struct Case {
        int engine;
        std::vector<std::string> lines;
    };
    // An unknown motor type keeps the rows of both types; a known one drops the other type's
    // numbers and options. The hidden record "H" is in none of the lists, and the plain number "A"
    // is in all three.
    for (const Case& c : {Case{ENGINE_UNKNOWN, {"A,1,0,0", "NA,3,0,0", "NS,4,0,0", "OA,5,0,0", "OS,6,0,0"}},
                          Case{ENGINE_ASYNC, {"A,1,0,0", "NA,3,0,0", "OA,5,0,0"}},
                          Case{ENGINE_SYNC, {"A,1,0,0", "NS,4,0,0", "OS,6,0,0"}}}) {
        SCOPED_TRACE(c.engine);
        for (const int model : {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0612_40FLOOR})
            EXPECT_EQ(recordLines(written(model, c.engine, records)), c.lines);
    }

    // Model 3: read-only and hidden records are left out whatever the motor type; a
    // withheld value is written as protected.
    std::vector<strParamRec> ext{param("", PK_NUMBER, 10, 1, OP_ANYTIME, 67),
                                 param("", PK_NUMBER, 11, 0, OP_READONLY, 68),
                                 param("", PK_HIDDEN, 12, 0, OP_ANYTIME, 69), param("", 11, -1, 0, OP_STOPPED, 70),
                                 param("", PK_NUMBER, 99, 3, OP_ANYTIME, 224)};
    // Record 224 holds the value 99 and three decimals, yet its line is "224,1,0,0": the mark goes
    // to the Pwd field, and neither value nor decimals reach the file.
    ext[4].bNotAvailable = 1;
    const std::string file = written(DM_ZUNT0920, ENGINE_ASYNC, ext);
    EXPECT_NE(file.find("\r\n//ID   Pwd   Value   UintNum  \r\n"), std::string::npos);
    EXPECT_EQ(recordLines(file), (std::vector<std::string>{"67,0,10,1", "70,0,-1,0", "224,1,0,0"}));
}

// The signature must match in full: another case of the first letter, a trailing blank, the wave
// file's signature and an empty line are each refused. The reader may fill its output arguments
// only after this check, because callers keep what they had when it returns false.
TEST(TxtParamFile, HeadRefusesAnythingButTheExactSignature)
{
    for (const char* first :
         {"quellan Param Date Inf Table", "Quellan Param Date Inf Table ", "Quellan Wave Date Inf Table", ""}) {
        SCOPED_TRACE(first);
        MessageBoxRecorder boxes;
        // The lines after the signature are well formed, so the refusal can come only from the
        // first line.
        std::istringstream in(std::string(first) + "\r\n\r\nZUNT0612\r\nV1\r\n1:x\r\n");
        int model = 0, engine = 0;
        std::string text = "unchanged";
        CTxtDataIO io;
        EXPECT_FALSE(io.ReadParamTxtHead(model, engine, text, in));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Title Err"}));
        EXPECT_EQ(boxes.requests()[0].caption, platform::MsgCaption::None);
        EXPECT_EQ(model, 0);
        EXPECT_EQ(engine, 0);
        EXPECT_EQ(text, "unchanged");
    }
}

// A file that ends within its first five lines is refused without a word of the reader's own,
// and says so to a caller that asks; nothing is changed.
TEST(TxtParamFile, AHeadCutShortIsRefusedAndSaysSo)
{
    const std::string head = "Quellan Param Date Inf Table\r\n\r\nZUNT0612\r\nV1\r\n1:Engine Asynchronous motor";
    // The offsets cut the text after the signature without its line end (28), after that line end
    // (30), after the model word (40), after "V1" (44) and after its line end (46), where the
    // motor line would begin. A complete fourth line is therefore still not enough.
    const std::size_t lineEnds[] = {28, 30, 40, 44, 46}; // within or after lines 1 to 4
    for (const std::size_t end : lineEnds) {
        SCOPED_TRACE(end);
        MessageBoxRecorder boxes;
        std::istringstream in(head.substr(0, end));
        int model = 0, engine = 0;
        std::string text = "unchanged";
        // Starts as false, so the true expected below must have been set by the reader. The whole
        // file further down starts from true for the same reason: there the reader has to clear
        // the flag.
        bool cutShort = false;
        CTxtDataIO io;
        EXPECT_FALSE(io.ReadParamTxtHead(model, engine, text, in, &cutShort));
        EXPECT_TRUE(cutShort);
        EXPECT_TRUE(boxes.texts().empty());
        EXPECT_EQ(model, 0);
        EXPECT_EQ(engine, 0);
        EXPECT_EQ(text, "unchanged");
    }
    std::istringstream whole(head);
    int model = 0, engine = 0;
    std::string text;
    bool cutShort = true;
    CTxtDataIO io;
    EXPECT_TRUE(io.ReadParamTxtHead(model, engine, text, whole, &cutShort)) << "the motor line needs no line end";
    EXPECT_FALSE(cutShort);
}

// Two words, ZUNT0816 and ZUNT0920, give model 3. Only the first character of the motor line
// counts: "2" and "2:Sync motor" both give 2, while "3:Other" and an empty line give 0. A model
// word in another case or with a trailing blank gives model 0, but the head is still accepted, so
// a caller can't take success as proof of a known model.
TEST(TxtParamFile, HeadMapsModelWordsAndMotorCharacters)
{
    struct Case {
        std::string word;
        std::string motor;
        int model;
        int engine;
    };
    for (const Case& c :
         {Case{"ZUNT0408", "0:Engine NULL", 1, 0}, Case{"ZUNT0612", "1:Engine Asynchronous motor", 2, 1},
          Case{"ZUNT0816", "2:Sync motor", 3, 2}, Case{"ZUNT0920", "2", 3, 2}, Case{"ZUNT0612_40Floor", "1", 4, 1},
          Case{"zunt0408", "3:Other", 0, 0}, Case{"ZUNT0408 ", "", 0, 0}}) {
        SCOPED_TRACE(c.word);
        // Bare line feeds here, CRLF in the tests above: the head reader takes both.
        std::istringstream in("Quellan Param Date Inf Table\n\n" + c.word + "\nfree text, kept\n" + c.motor + "\n");
        int model = 0, engine = 0;
        std::string text;
        CTxtDataIO io;
        ASSERT_TRUE(io.ReadParamTxtHead(model, engine, text, in));
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(engine, c.engine);
        EXPECT_EQ(text, "free text, kept");
    }
}

TEST(TxtParamFile, BodyReadsKeysAndValuesOnlyAsFarAsEnd)
{
    std::vector<strParamRec> records{param("F0-00", PK_NUMBER, 1), param("F0-01", PK_NUMBER, 2),
                                     param("F0-02", PK_NUMBER, 3), param("F0-03", PK_NUMBER, 4)};
    // Bare LF line ends; fields after the value are not read; blanks around a value and its
    // sign are; a later line wins; -1 (never read) stands; lines without a key, unknown keys
    // and lines after "End" change nothing.
    std::istringstream in("\n\n\n\n//FunCode\n"
                          "F0-00,77,9,9\n"
                          "F0-01, +65535 ,\n"
                          "F0-02,10,0,0\n"
                          "F0-02,-1,0,0\n"
                          "no key here\n"
                          ",abc,\n"
                          "F9-99,1000,0,0\n"
                          "End\n"
                          "F0-03,55,0,0\n");
    CTxtDataIO io;
    ASSERT_TRUE(io.ReadParamTxtBody(DM_ZUNT0408, ENGINE_UNKNOWN, records, in));
    EXPECT_EQ(records[0].CurValue, 77);
    // The line carries 9 as its decimals, but the record keeps its own 0: only the value is taken
    // from the file.
    EXPECT_EQ(records[0].MinUnit, 0);
    // 65535 is the largest value a parameter word holds, so it must still be accepted.
    EXPECT_EQ(records[1].CurValue, 65535);
    EXPECT_EQ(records[2].CurValue, -1);
    EXPECT_EQ(records[3].CurValue, 4);
}

// A value that no parameter word holds would reach the controller cut to 16 bits: the whole
// file is refused, the message names its first such line (counted from the file's first
// line), and nothing changes.
TEST(TxtParamFile, AValueThatIsNoParameterWordRefusesTheFile)
{
    // An empty text table, for which the expected message is the same as for no table at all. It
    // is declared ahead of the loop because the reader object holds only a pointer to it.
    const std::vector<std::string> texts = {};
    // The accepted range is 0 to 65535 and -1, so 65536, -2 and -5 are refused, as are letters,
    // fractions, an empty value and a number too long for an integer. "F0-05,5" fails because no
    // comma closes the value. The check doesn't depend on the line being used: an unknown code
    // (F9-99) and a protected model 3 line ("6,1,x,0") are refused as well.
    struct Case {
        int model;
        std::string badLine;
    };
    // clang-format off
    const Case cases[] = {
        {DM_ZUNT0408, "F0-05,99999,0,1"}, {DM_ZUNT0408, "F0-06,-5,2,1"}, {DM_ZUNT0408, "F0-05,abc,0,1"},
        {DM_ZUNT0612, "F0-05,65536,0,1"}, {DM_ZUNT0612, "F0-05,12x,0,1"}, {DM_ZUNT0612, "F0-05,1.5,0,1"},
        {DM_ZUNT0612, "F0-05,,0,1"}, {DM_ZUNT0612, "F0-05,5"}, {DM_ZUNT0612, "F9-99,-2,0,0"},
        {DM_ZUNT0612_40FLOOR, "F0-05,99999999999999999999,0,1"},
        {DM_ZUNT0920, "6,0,65536,2"}, {DM_ZUNT0920, "6,0,70000,2"}, {DM_ZUNT0920, "6,0,-5,2"},
        {DM_ZUNT0920, "6,0,abc,2"}, {DM_ZUNT0920, "6,1,x,0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badLine);
        std::vector<strParamRec> records{param("F0-05", PK_NUMBER, 800, 0, OP_STOPPED, 6),
                                         param("F0-06", PK_NUMBER, 5000, 2, OP_STOPPED, 7)};
        // Valid for the second record, which holds 5000. If values were stored while reading, the
        // good line ahead of the bad one would leave 4000 there; the reader must check the whole
        // file before it changes a record.
        const std::string good = c.model == DM_ZUNT0920 ? "7,0,4000,2" : "F0-06,4000,2,1";
        std::istringstream in("\r\n\r\n\r\n\r\n//x\r\n" + good + "\r\n" + c.badLine + "\r\n" + good + "\r\nEnd");
        MessageBoxRecorder boxes;
        CTxtDataIO io;
        io.m_pSoftLanguage = &texts;
        EXPECT_FALSE(io.ReadParamTxtBody(c.model, ENGINE_UNKNOWN, records, in));
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], UiText(nullptr, kUiParamFileBadValue) + "\nline 12: " + c.badLine);
        EXPECT_EQ(records[0].CurValue, 800);
        EXPECT_EQ(records[1].CurValue, 5000);
    }
}

// The second field of a model 3 line marks a protected value, and the mark outlasts later lines.
// Record 67 is first marked with 500 and then given 600 without a mark: it ends as withheld with
// value 0, neither 500 nor 600. This differs from the other models' files, where the later line
// wins.
TEST(TxtParamFile, BodyOfModel3KeepsAProtectedMark)
{
    std::vector<strParamRec> records{param("", PK_NUMBER, 1, 0, OP_ANYTIME, 67),
                                     param("", PK_NUMBER, 2, 0, OP_ANYTIME, 69),
                                     param("", PK_NUMBER, 3, 0, OP_ANYTIME, 73)};
    records[2].bNotAvailable = 1;
    std::istringstream in("\r\n\r\n\r\n\r\n//ID\r\n"
                          "67,1,500,0\r\n"
                          "67,0,600,0\r\n"
                          "69,0,700,1\r\n"
                          "73,0,800,0\r\n"
                          "End");
    CTxtDataIO io;
    ASSERT_TRUE(io.ReadParamTxtBody(DM_ZUNT0920, ENGINE_UNKNOWN, records, in));
    EXPECT_EQ(records[0].CurValue, 0);
    EXPECT_EQ(records[0].bNotAvailable, 1);
    EXPECT_EQ(records[1].CurValue, 700);
    EXPECT_EQ(records[1].bNotAvailable, 0);
    EXPECT_EQ(records[2].CurValue, 3) << "a record already withheld keeps its value";
    EXPECT_EQ(records[2].bNotAvailable, 1);
}

TEST(TxtParamFile, AFileWithoutEndChangesNothing)
{
    for (const int model : {DM_ZUNT0612, DM_ZUNT0920}) {
        SCOPED_TRACE(model);
        std::vector<strParamRec> records{param("F0-00", PK_NUMBER, 1, 0, OP_ANYTIME, 67)};
        // Its last line is cut as well: the file's end is what the message tells.
        std::istringstream in("\r\n\r\n\r\n\r\n//x\r\nF0-00,5,0,0\r\n67,0,5,0\r\nF0-01,1");
        MessageBoxRecorder boxes;
        CTxtDataIO io;
        EXPECT_FALSE(io.ReadParamTxtBody(model, ENGINE_UNKNOWN, records, in));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(nullptr, kUiParamFileCutShort)});
        EXPECT_EQ(records[0].CurValue, 1);
        EXPECT_EQ(records[0].bNotAvailable, 0);
    }
}

TEST(TxtParamFile, WriteThenReadGivesTheValuesBackForEveryModel)
{
    for (const int model : {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0920, DM_ZUNT0612_40FLOOR}) {
        SCOPED_TRACE(model);
        // The values are the ends of the accepted range and -1. The third record is of a
        // synchronous kind, so it reaches the file only because ENGINE_SYNC is written.
        std::vector<strParamRec> source{param("F0-00", PK_NUMBER, 0, 0, OP_ANYTIME, 1),
                                        param("F0-01", PK_OPTION, 65535, 2, OP_STOPPED, 2),
                                        param("F1-00", PK_NUMBER_SYNC, -1, 1, OP_ANYTIME, 3)};
        // Only the model 3 line has a field for the protected mark; with the other models it
        // couldn't come back.
        source[1].bNotAvailable = model == DM_ZUNT0920 ? 1 : 0;
        CTxtDataIO io;
        std::stringstream file;
        ASSERT_TRUE(io.WriteParamTxt(model, ENGINE_SYNC, "Ver 2.3", source, file));

        std::vector<strParamRec> target = source;
        for (strParamRec& record : target) {
            // 42 is in none of the source records, so a record the reader missed can't pass as
            // read.
            record.CurValue = 42;
            record.bNotAvailable = 0;
        }
        int readModel = 0, engine = 0;
        std::string text;
        // Head and body are read from the same stream and in this order, as the body reader relies
        // on the position the head reader leaves.
        ASSERT_TRUE(io.ReadParamTxtHead(readModel, engine, text, file));
        EXPECT_EQ(readModel, model);
        EXPECT_EQ(engine, ENGINE_SYNC);
        EXPECT_EQ(text, "Ver 2.3");
        ASSERT_TRUE(io.ReadParamTxtBody(readModel, engine, target, file));
        for (std::size_t i = 0; i < source.size(); ++i) {
            const bool withheld = source[i].bNotAvailable != 0;
            EXPECT_EQ(target[i].CurValue, withheld ? 0 : source[i].CurValue) << i;
            EXPECT_EQ(target[i].bNotAvailable, source[i].bNotAvailable) << i;
        }
    }
}

// A table that holds both motor types' rows (the data page's) carries the shared codes twice:
// the file's value goes to the row of the file's own motor type, whichever comes first.
TEST(TxtParamFile, ASharedCodeFillsTheRowOfTheFilesMotorType)
{
    // With ENGINE_ASYNC the file holds 1, 3 and 5, which fill rows 0, 2 and 4; with ENGINE_SYNC it
    // holds 2, 4 and 5 for rows 1, 3 and 4. The rows of the other type stay at -1. A search by
    // code alone would put the synchronous values into rows 0 and 2.
    const std::vector<strParamRec> both{param("F1-00", PK_OPTION_ASYNC, 1), param("F1-00", PK_OPTION_SYNC, 2),
                                        param("F1-06", PK_NUMBER_ASYNC, 3), param("F1-06", PK_NUMBER_SYNC, 4),
                                        param("F1-12", PK_NUMBER, 5)};
    struct Case {
        int engine;
        std::vector<int> read; // the values of `both` after reading into a table of -1
    };
    // Motor type 0 writes both rows of a code and reads as before: the later line stands in
    // the first row.
    const Case cases[] = {
        {ENGINE_ASYNC, {1, -1, 3, -1, 5}}, {ENGINE_SYNC, {-1, 2, -1, 4, 5}}, {ENGINE_UNKNOWN, {2, -1, 4, -1, 5}}};
    for (const int model : {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0612_40FLOOR})
        for (const Case& c : cases) {
            SCOPED_TRACE("model " + std::to_string(model) + ", motor " + std::to_string(c.engine));
            CTxtDataIO io;
            std::stringstream file;
            ASSERT_TRUE(io.WriteParamTxt(model, c.engine, "V", both, file));
            int readModel = 0, engine = 0;
            std::string text;
            ASSERT_TRUE(io.ReadParamTxtHead(readModel, engine, text, file));
            // The motor type from the head decides which row the body reader fills, so the rest
            // means nothing if it is wrong.
            ASSERT_EQ(engine, c.engine);
            EXPECT_EQ(fxtest::valuesReadInto(
                          both, [&](auto& target) { return io.ReadParamTxtBody(readModel, engine, target, file); }),
                      c.read);
        }
}

TEST(TxtParamFile, LineBreaksInTheTextBecomeSpacesAndTheFileReadsBack)
{
    const std::vector<strParamRec> source{param("F0-00", PK_NUMBER, 7), param("F0-01", PK_NUMBER, 8)};
    for (const std::string text : {"two\r\nlines", "two\nlines", "two\rlines", "two\r\n\r\nlines"}) {
        SCOPED_TRACE(text);
        CTxtDataIO io;
        std::stringstream file;
        ASSERT_TRUE(io.WriteParamTxt(DM_ZUNT0612, ENGINE_SYNC, text, source, file));

        int model = 0, engine = 0;
        std::string readText;
        ASSERT_TRUE(io.ReadParamTxtHead(model, engine, readText, file));
        EXPECT_EQ(model, DM_ZUNT0612);
        EXPECT_EQ(engine, ENGINE_SYNC) << "the motor type stays on its line";
        EXPECT_EQ(readText, "two lines");
        std::vector<strParamRec> target{param("F0-00", PK_NUMBER, 0), param("F0-01", PK_NUMBER, 0)};
        ASSERT_TRUE(io.ReadParamTxtBody(model, engine, target, file));
        EXPECT_EQ(target[0].CurValue, 7);
        EXPECT_EQ(target[1].CurValue, 8);
    }
}

// A break at the start, in the middle or at the end of a code would split its record line in two.
// The codes have to be checked before the first output, since not even the header may be written.
TEST(TxtParamFile, AFunctionCodeWithALineBreakWritesNothing)
{
    for (const std::string funCode : {"F0-\r\n00", "F0-00\n", "\rF0-00"}) {
        CTxtDataIO io;
        std::ostringstream out;
        EXPECT_FALSE(io.WriteParamTxt(DM_ZUNT0612, ENGINE_ASYNC, "V", {param(funCode, PK_NUMBER, 1)}, out));
        EXPECT_TRUE(out.str().empty());
    }
    // Model 3 writes the parameter number, not the function code.
    CTxtDataIO io;
    std::ostringstream out;
    EXPECT_TRUE(
        io.WriteParamTxt(DM_ZUNT0920, ENGINE_ASYNC, "V", {param("F0-\n00", PK_NUMBER, 1, 0, OP_ANYTIME, 5)}, out));
}

TEST(TxtParamFile, AFailedWriteIsReported)
{
    CTxtDataIO io;
    // On Linux this device opens normally, but writes to it fail for lack of space. A text this
    // short can stay in the stream's buffer, so the writer has to flush before it judges the
    // stream, or it would report success.
    std::ofstream full("/dev/full", std::ios::binary);
    ASSERT_TRUE(full.is_open());
    EXPECT_FALSE(io.WriteParamTxt(DM_ZUNT0612, ENGINE_ASYNC, "V", {param("F0-00", PK_NUMBER, 1)}, full));

    std::ostringstream out;
    EXPECT_FALSE(io.WriteParamTxt(7, ENGINE_ASYNC, "V", {param("F0-00", PK_NUMBER, 1)}, out));
    EXPECT_TRUE(out.str().empty()) << "an unknown model writes nothing";
}
