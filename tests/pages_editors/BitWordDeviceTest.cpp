// The bit-word editor against the simulated controller: a word changed with the mouse in the
// editor reaches the device as one register write of the new word.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <memory>

#include "EditorTestKit.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceTables.h"
#include "pages/CParamDlg.h"
#include "pages/editors/CShowBitDlg.h"
#include "pages/controls/ClistCtrlX.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/support/WireFrames.h"
#include "widgets/CButX.h"

namespace {

constexpr std::uint8_t kRegWrite = 0x06;
constexpr std::uint16_t kElevatorFunctions = 0xF607; // F6-07 of a ZUNT0612, a bit word

class BitWordDeviceTest : public shelltest::LoggedInWindowTest {
protected:
    CParamDlg& page() const { return *window->ParamPage(); }
    ClistCtrlX& list() const { return *page().MainList(); }

    // The row of `code` in the parameter page's list, its group shown; -1 when it is not there.
    int ShowRowOf(const std::string& code)
    {
        for (const strParamRec& rec : window->Tables()->params)
            if (rec.FunCode == code && page().SelectGroup(QString::fromStdString(rec.FunGroup)))
                for (int row = 0; row < list().GetItemCount(); ++row)
                    if (list().GetItemText(row, 0) == code)
                        return row;
        return -1;
    }
};

} // namespace

TEST_F(BitWordDeviceTest, OneClickOnAClearBoxWritesTheWordWithThatBitSet)
{
    shelltest::SimulatedController controller(2);
    ASSERT_TRUE(controller.started());
    controller.sim().registers().set(kElevatorFunctions, 16);
    window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
    ProcessEvents();
    ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
    window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
    ProcessEvents();
    const int row = ShowRowOf("F6-07");
    ASSERT_GE(row, 0);
    controller.sim().clearLog();

    editortest::ModalScript<CShowBitDlg> tickBit0([](CShowBitDlg& dialog) {
        editortest::clickBox(dialog.BitBox(0));
        dialog.OkButton()->click();
    });
    list().OnNMDblclk(row);
    ASSERT_EQ(tickBit0.runs(), 1);

    std::vector<testsupport::Bytes> writes;
    for (const zuntsim::LoggedRequest& r : controller.sim().requestLog())
        if (r.function() == kRegWrite)
            writes.push_back(r.request);
    EXPECT_EQ(writes, std::vector<testsupport::Bytes>{testsupport::withCrc({0x01, 0x06, 0xF6, 0x07, 0x00, 0x11})});
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}
