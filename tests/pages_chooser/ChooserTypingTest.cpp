// The record chooser as the parameter and waveform pages of the logged-in main window open it,
// typed into with real key events while it runs modally: what is stored is what was typed (the
// blanks and line breaks of a comment, a recording name with blanks), a snapshot name with a
// blank is refused with its reason and nothing stored, and a name of blanks alone is no name.
// The main window and its pages still take Enter, Esc and Space away as before.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "datastore/CAdoConn.h"
#include "datastore/CDBOper.h"
#include "pages/CChooseDlg.h"
#include "pages/CDateOperDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CWaveDlg.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/pages_editors/EditorTestKit.h"
#include "tests/pages_param/ScriptedParamPrompts.h"
#include "tests/support/QueryCells.h"
#include "widgets/CButX.h"

namespace {

using Rows = testsupport::CellRows;

// What a user types for one press of OK: the name replaces the name edit's text; the comment
// keys go to the end of the comment, each '\n' a press of Enter.
struct ChooserTry {
    QString name;
    QString commentKeys;
};

// What one try left: the messages it brought, whether the chooser was still open, and what the
// catalogue held right after it.
struct TryOutcome {
    std::vector<std::string> shown;
    bool stillOpen = true;
    Rows catalogue;
};

void TypeName(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void TypeAtEndOfComment(QPlainTextEdit* edit, const QString& keys)
{
    if (keys.isEmpty())
        return;
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    const QStringList lines = keys.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines[i]);
    }
}

class ChooserTypingTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        window->ParamPage()->SetPrompts(&answers);
    }
    void TearDown() override
    {
        if (window)
            window->ParamPage()->SetPrompts(nullptr);
        LoggedInWindowTest::TearDown();
        controller.reset();
    }

    // Connected to a ZUNT0612 controller.
    void Connect()
    {
        controller = std::make_unique<shelltest::SimulatedController>(2);
        ASSERT_TRUE(controller->started());
        Click(window->TabButton(CKVTDlg_2Dlg::kConnectButton));
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        boxes.clear();
    }

    Rows Query(const std::string& sql) { return testsupport::QueryCells(*window->DBOper()->AdoConn(), sql, {}); }

    // Runs `command` (a page's button) while a user plays the tries at the chooser it opens; a
    // chooser still open after the last try is cancelled. `catalogueSql` is read after each try.
    std::vector<TryOutcome> PlayAtChooser(const std::vector<ChooserTry>& tries, const std::string& catalogueSql,
                                          const std::function<void()>& command, QString* commentShown = nullptr)
    {
        std::vector<TryOutcome> outcomes;
        editortest::ModalScript<CChooseDlg> user([&](CChooseDlg& chooser) {
            if (commentShown != nullptr)
                *commentShown = chooser.CommentEdit()->toPlainText();
            for (const ChooserTry& t : tries) {
                if (!chooser.isVisible())
                    break;
                boxes.clear();
                TypeName(chooser.NameEdit(), t.name);
                TypeAtEndOfComment(chooser.CommentEdit(), t.commentKeys);
                QTest::mouseClick(chooser.OkButton(), Qt::LeftButton);
                outcomes.push_back({boxes.texts(), chooser.isVisible(), Query(catalogueSql)});
            }
            if (chooser.isVisible())
                QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton);
        });
        command();
        EXPECT_EQ(user.runs(), 1);
        return outcomes;
    }

    paramtest::ScriptedParamPrompts answers;
    std::unique_ptr<shelltest::SimulatedController> controller;
};

} // namespace

TEST_F(ChooserTypingTest, FromTheParameterPageTheCommentIsStoredAsTypedAndANameWithABlankIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Click(window->TabButton(CKVTDlg_2Dlg::kTabParam));
    boxes.clear();
    const std::string catalogue = "SELECT TableName, Explan FROM ZUNT_ParamAmendSave ORDER BY rowid";
    const std::vector<TryOutcome> outcomes =
        PlayAtChooser({{QStringLiteral("Lift 2"), QStringLiteral("after edits F0-03 2.000\nsecond line")},
                       {QStringLiteral("   "), {}},
                       {QString(), {}},
                       {QStringLiteral("Lift2"), {}}},
                      catalogue, [this] { Click(window->ParamPage()->FunctionButton(CParamDlg::kFnUploadToDb)); });
    ASSERT_EQ(outcomes.size(), 4u);
    const struct {
        const char* what;
        std::vector<std::string> shown;
    } refused[] = {
        {"a blank in the name", {text(kUiRecordNameCharacters)}},
        {"blanks alone", {text(kUiRecordNameCharacters)}},
        {"no name", {text(kUiRecordNameEmpty)}},
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(refused[i].what);
        EXPECT_EQ(outcomes[i].shown, refused[i].shown);
        EXPECT_TRUE(outcomes[i].stillOpen);
        EXPECT_TRUE(outcomes[i].catalogue.empty()) << testing::PrintToString(outcomes[i].catalogue);
    }
    EXPECT_FALSE(outcomes[3].stillOpen) << testing::PrintToString(outcomes[3].shown);
    EXPECT_EQ(Query(catalogue), (Rows{{"ZUNT0612Value_Lift2", "after edits F0-03 2.000\nsecond line"}}));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
    EXPECT_TRUE(Query("SELECT name FROM sqlite_master WHERE name LIKE '%Lift 2%'").empty());
}

TEST_F(ChooserTypingTest, FromTheWaveformPageANameAndACommentWithBlanksAreStoredAsTypedAndBlanksAloneAreNoName)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
    CWaveDlg& page = *window->WavePage();
    CWavePlot& plot = page.Plot();
    plot.ResetTimeAxis();
    for (int k = 1; k <= 20; ++k)
        plot.AddSample(0, {k, 2 * k, 3 * k, 4 * k});
    boxes.clear();
    const std::string catalogue = "SELECT TableName, Explan FROM ZUNT_Wave ORDER BY rowid";
    QString summary;
    const std::vector<TryOutcome> outcomes = PlayAtChooser(
        {{QStringLiteral("   "), {}}, {QStringLiteral("a b-1"), QStringLiteral("\nafter edits F0-03 2.000")}},
        catalogue, [&page, this] { Click(page.FunctionButton(CWaveDlg::kButtonSaveDb)); }, &summary);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].shown, std::vector<std::string>{text(kUiRecordNameEmpty)});
    EXPECT_TRUE(outcomes[0].stillOpen);
    EXPECT_TRUE(outcomes[0].catalogue.empty());
    EXPECT_EQ(outcomes[1].shown, std::vector<std::string>{text(kUiSaved)});
    EXPECT_FALSE(outcomes[1].stillOpen);
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(Query(catalogue), (Rows{{"ZUNT0612Wave_a b-1", summary.toStdString() + "\nafter edits F0-03 2.000"}}));
}

TEST_F(ChooserTypingTest, TheMainWindowAndItsPagesStillTakeEnterEscAndSpaceAway)
{
    Click(window->TabButton(CKVTDlg_2Dlg::kTabData));
    QWidget* page = window->DataPage();
    ASSERT_TRUE(page->isVisible());
    CButX* tab = window->TabButton(CKVTDlg_2Dlg::kTabWave);
    int tabClicks = 0;
    QObject::connect(tab, &QAbstractButton::clicked, [&tabClicks] { ++tabClicks; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        for (QWidget* target : std::initializer_list<QWidget*>{window.get(), page, tab}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
            ProcessEvents();
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(tabClicks, 0);
    }
}
