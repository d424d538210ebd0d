// Editing one value of the parameter page's list against the simulated controller: the value
// typed in the single-parameter editor reaches the device in one write, made while the polling
// worker is held, and the list shows it after the next pass; a refusal shows the device's
// error text and changes nothing; offline or on the monitor list a double-click opens nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceTables.h"
#include "devicelink/CDeviceComm.h"
#include "widgets/CButX.h"
#include "pages/CParamDlg.h"
#include "pages/editors/CShowParamDlg.h"
#include "pages/logic/ValueFormat.h"
#include "pages/logic/edit/TypedValue.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/MessageBoxService.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/pages_editors/EditorTestKit.h"

namespace {

constexpr std::uint8_t kRegWrite = 0x06;
constexpr std::uint8_t kExtWrite = 0x85;
constexpr int kValueColumn = 3;

int Word(const zuntsim::LoggedRequest& r, std::size_t at) { return r.request[at] << 8 | r.request[at + 1]; }

class ValueEditDeviceTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        boxes.clear();
    }

    CParamDlg& page() const { return *window->ParamPage(); }
    ClistCtrlX& list() const { return *page().MainList(); }
    const std::vector<strParamRec>& params() const { return window->Tables()->params; }
    // A copy of the record, taken under the tables' lock: the parameter worker may be writing it.
    strParamRec Record(std::size_t index) const
    {
        const LinkTablesLock tables = HoldTables();
        return params()[index];
    }

    // Connects, shows the parameter page and the group of the first plain number that may be
    // changed at any time; its row in the list.
    std::unique_ptr<shelltest::SimulatedController> ConnectAndShowANumber(int kind, std::size_t& record, int& row)
    {
        auto controller = std::make_unique<shelltest::SimulatedController>(kind, kind == 3 ? 33 : 1);
        EXPECT_TRUE(controller->started());
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        EXPECT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
        ProcessEvents();
        record = params().size();
        for (std::size_t i = 0; i < params().size() && record == params().size(); ++i) {
            const strParamRec rec = Record(i);
            const auto range = edit::RangeOf(rec.Area, 0);
            if (rec.Kind == PK_NUMBER && rec.Operate == OP_ANYTIME && rec.MinUnit == 0 && range
                && range->max > range->min && rec.CurValue >= 0)
                record = i;
        }
        EXPECT_LT(record, params().size());
        EXPECT_TRUE(page().SelectGroup(QString::fromStdString(params()[record].FunGroup)));
        row = -1;
        for (int r = 0; r < list().GetItemCount(); ++r)
            if (list().GetItemText(r, 0) == params()[record].FunCode)
                row = r;
        EXPECT_GE(row, 0);
        EXPECT_TRUE(CDeviceComm::IsThreadRunning());
        return controller;
    }

    // A value within the record's range that differs from the current one.
    int OtherValue(const strParamRec& rec) const
    {
        const edit::RawRange range = *edit::RangeOf(rec.Area, 0);
        return rec.CurValue == range.min ? static_cast<int>(range.min + 1) : static_cast<int>(range.min);
    }

    // Double-clicks the row and types `typed` into the single-parameter editor.
    int EditRow(int row, const std::string& typed)
    {
        editortest::ModalScript<CShowParamDlg> type([typed](CShowParamDlg& dialog) {
            dialog.FirstEdit()->setText(QString::fromStdString(typed));
            dialog.OkButton()->click();
        });
        list().OnNMDblclk(row);
        return type.runs();
    }

    std::vector<zuntsim::LoggedRequest> Writes(zuntsim::SimController& sim, std::uint8_t function) const
    {
        std::vector<zuntsim::LoggedRequest> writes;
        for (const zuntsim::LoggedRequest& r : sim.requestLog())
            if (r.function() == function)
                writes.push_back(r);
        return writes;
    }
};

} // namespace

TEST_F(ValueEditDeviceTest, AnEditedValueIsWrittenOnceBetweenTheWorkersExchangesAndShownAfterThePass)
{
    for (const int kind : {2, 3}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::size_t record = 0;
        int row = 0;
        auto controller = ConnectAndShowANumber(kind, record, row);
        ASSERT_GE(row, 0);
        const strParamRec rec = Record(record);
        const int value = OtherValue(rec);
        controller->sim().clearLog();

        ASSERT_EQ(EditRow(row, std::to_string(value)), 1);

        const std::vector<zuntsim::LoggedRequest> writes = Writes(controller->sim(), kind == 3 ? kExtWrite : kRegWrite);
        ASSERT_EQ(writes.size(), 1u) << "one write, no repeat";
        if (kind == 3) {
            EXPECT_EQ(Word(writes[0], 2), rec.Id);
            EXPECT_EQ(Word(writes[0], 4), value);
        } else {
            EXPECT_EQ(Word(writes[0], 2), rec.AddrHi << 8 | rec.AddrLo);
            EXPECT_EQ(Word(writes[0], 4), value);
        }
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());

        // The worker's exchanges and the write do not overlap: the exchange before it was
        // answered before the write came, the next came after the write's answer.
        const std::size_t before = controller->sim().requestLog().size();
        WaitFor([&] { return controller->sim().requestLog().size() >= before + 4; }, std::chrono::seconds(5));
        const std::vector<zuntsim::LoggedRequest> log = controller->sim().requestLog();
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].sequence != writes[0].sequence)
                continue;
            ASSERT_TRUE(log[i].replyWritten.has_value());
            if (i > 0) {
                ASSERT_TRUE(log[i - 1].replyWritten.has_value());
                EXPECT_LE(*log[i - 1].replyWritten, log[i].received);
            }
            ASSERT_LT(i + 1, log.size()) << "the worker goes on after the write";
            EXPECT_GE(log[i + 1].received, *log[i].replyWritten);
        }

        // The next pass reads the new value back: shown in red, as it differs from the value
        // taken at the upload.
        const std::string shown = ValueFormat::NumberText(value, 0);
        ASSERT_TRUE(WaitFor([&] { return list().GetItemText(row, kValueColumn).rfind(shown, 0) == 0; }))
            << list().GetItemText(row, kValueColumn);
        EXPECT_EQ(list().Content().Colors().CellText(kValueColumn, row), kMarkRed);
        EXPECT_EQ(params()[record].RefValue, rec.RefValue);

        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
        ASSERT_FALSE(window->m_bOnline);
    }
}

TEST_F(ValueEditDeviceTest, ARefusedWriteShowsTheDevicesErrorAndLeavesTheValue)
{
    std::size_t record = 0;
    int row = 0;
    auto controller = ConnectAndShowANumber(2, record, row);
    ASSERT_GE(row, 0);
    const strParamRec rec = Record(record);
    ASSERT_TRUE(WaitFor([&] { return !list().GetItemText(row, kValueColumn).empty(); }));
    const std::string before = list().GetItemText(row, kValueColumn);
    controller->sim().injectFault(zuntsim::Fault::deviceError(3, 11).onlyFunction(kRegWrite));

    ASSERT_EQ(EditRow(row, std::to_string(OtherValue(rec))), 1);

    const std::vector<std::string> shown = boxes.texts();
    ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    EXPECT_NE(shown[0].find(text(kUiRegisterNoError + 3)), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(text(kUiDeviceRefused)), std::string::npos) << shown[0];
    EXPECT_TRUE(window->m_bOnline);
    EXPECT_TRUE(CDeviceComm::IsThreadRunning()) << "the worker runs on";
    const std::size_t from = controller->sim().requestLog().size();
    WaitFor([&] { return controller->sim().requestLog().size() >= from + 3; }, std::chrono::seconds(5));
    ProcessEvents();
    EXPECT_EQ(list().GetItemText(row, kValueColumn), before);
    EXPECT_EQ(Record(record).CurValue, rec.CurValue);
}

TEST_F(ValueEditDeviceTest, ATypedValueOutsideTheRangeIsRefusedAndNothingIsSent)
{
    std::size_t record = 0;
    int row = 0;
    auto controller = ConnectAndShowANumber(2, record, row);
    ASSERT_GE(row, 0);
    const edit::RawRange range = *edit::RangeOf(params()[record].Area, 0);
    controller->sim().clearLog();
    int tries = 0;
    editortest::ModalScript<CShowParamDlg> type([&](CShowParamDlg& dialog) {
        if (++tries == 1) {
            dialog.FirstEdit()->setText(QString::number(range.max + 1));
            dialog.OkButton()->click(); // refused; the editor stays open
            EXPECT_TRUE(dialog.isVisible());
            return;
        }
        dialog.CancelButton()->click();
    });
    list().OnNMDblclk(row);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiValueOutOfRange)});
    EXPECT_TRUE(Writes(controller->sim(), kRegWrite).empty());
}

TEST_F(ValueEditDeviceTest, OfflineOrOnTheMonitorListADoubleClickOpensNothing)
{
    std::size_t record = 0;
    int row = 0;
    auto controller = ConnectAndShowANumber(2, record, row);
    ASSERT_GE(row, 0);
    editortest::ModalScript<CShowParamDlg> any([](CShowParamDlg& dialog) { dialog.CancelButton()->click(); });
    list().m_bOnline = false;
    list().OnNMDblclk(row);
    list().m_bOnline = true;
    list().m_nEditView = 0;
    list().OnNMDblclk(row);
    EXPECT_EQ(any.runs(), 0);
    EXPECT_TRUE(boxes.texts().empty());
}
