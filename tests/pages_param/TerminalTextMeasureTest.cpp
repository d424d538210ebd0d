// The terminal view's texts come from the connection's tables and the UI language, and measuring
// them all takes long: the page measures them once per connection and language. The parameter
// page's handover (what the main window does at start-up and at a connect) is driven here with a
// kind-2 table of its own, offline.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceTables.h"
#include "app/shell/PageHandovers.h"
#include "pages/CParamDlg.h"
#include "pages/controls/ClistCtrlX.h"
#include "records/DeviceModels.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "widgets/CButX.h"

namespace {

constexpr QRect kPageRect(0, 76, 990, 623);

class TerminalTextMeasureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ZUNT0612 terminal page: 24 inputs, the car-top logic word, 6 outputs.
        const int rows = models::TerminalBitRows(DM_ZUNT0612);
        for (int i = 0; i < rows; ++i) {
            strBitParamRec bit;
            bit.Kind = i < 24 ? 3 : i == 24 ? 5 : 4;
            bit.Name = "X" + std::to_string(i);
            bit.FunCode = "F5-" + std::to_string(i);
            for (int k = 0; k < 20; ++k)
                bit.AreaTexts.push_back(std::to_string(k) + ":function " + std::to_string(k));
            tables.bitParams.push_back(bit);
        }
        tables.realTime.resize(13);
        for (int b = 0; b < 16; ++b) {
            tables.realTime[11].AreaTexts.push_back("Bit" + std::to_string(b) + ":in" + std::to_string(b));
            tables.realTime[12].AreaTexts.push_back("Bit" + std::to_string(b) + ":out" + std::to_string(b));
        }
        longerTexts[kUiTerminalActive] = "<158> with a long state text";

        handover = MakeParamHandover(CKVTDlg_2Dlg::kTabParam);
        handover->TakeTexts(&texts, LANG_CHINESE);
        handover->TakeLayout({990, 623, 26, 165});
        Connect();
        handover->Show(kPageRect);
    }
    void TearDown() override
    {
        handover.reset();
        QCoreApplication::processEvents();
    }

    CParamDlg& page() const { return *static_cast<CParamDlg*>(handover->Page()); }
    void Connect()
    {
        PageConnection connection;
        connection.tables = &tables;
        connection.kind = DM_ZUNT0612;
        handover->TakeConnection(connection);
    }
    // The column widths of the three terminal lists after a click of the terminal button.
    std::vector<int> TerminalColumns()
    {
        page().FunctionButton(CParamDlg::kFnShowTerminal)->click();
        std::vector<int> widths;
        for (const ClistCtrlX* list : {page().MainList(), page().SecondList(), page().ThirdList()})
            for (int c = 0; c < list->ColumnCount(); ++c)
                widths.push_back(list->columnWidth(c));
        return widths;
    }

    platform::MessageBoxRecorder boxes;
    UiTextTable texts = testsupport::PlaceholderUiTexts();
    UiTextTable longerTexts = testsupport::PlaceholderUiTexts();
    DeviceTables tables;
    std::unique_ptr<PageHandover> handover;
};

} // namespace

TEST_F(TerminalTextMeasureTest, TheTextsAreMeasuredAgainOnlyAfterANewConnectionOrLanguage)
{
    const std::vector<int> measured = TerminalColumns();
    ASSERT_FALSE(measured.empty());

    // A name the columns were not measured for, put into the table behind the page's back: what
    // the page does within one connection and language leaves the columns as they were measured.
    tables.bitParams[0].Name = "X0 with a name far longer than any other terminal has";
    EXPECT_EQ(TerminalColumns(), measured) << "the terminal button again";
    page().FunctionButton(CParamDlg::kFnShowParam)->click();
    EXPECT_EQ(TerminalColumns(), measured) << "after the parameter view";
    handover->Show(kPageRect);
    EXPECT_EQ(TerminalColumns(), measured) << "after the page was shown again";
    page().FunctionButton(CParamDlg::kFnRealTime)->click(); // offline: only a message
    EXPECT_EQ(TerminalColumns(), measured) << "after the reading toggle";
    handover->Disconnected(&texts);
    EXPECT_EQ(TerminalColumns(), measured) << "after a disconnect";

    // A new connection measures its texts: the name's column grows.
    Connect();
    const std::vector<int> connected = TerminalColumns();
    ASSERT_EQ(connected.size(), measured.size());
    EXPECT_GT(connected[0], measured[0]);

    // So does a new UI language: the state column takes its longer text.
    handover->TakeTexts(&longerTexts, LANG_ENGLISH);
    const std::vector<int> translated = TerminalColumns();
    ASSERT_EQ(translated.size(), measured.size());
    EXPECT_GT(translated[1], connected[1]);
}
