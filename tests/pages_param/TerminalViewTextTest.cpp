// The terminal view in both UI languages: every text of its lists (cells and column titles), of
// the register models' group boxes and of the kind-3 tree can be read whole inside the page.
// Pictures of each view go to the build's screenshots folder.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QScrollBar>
#include <QTreeWidget>
#include <QStyle>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "widgets/CButX.h"
#include "devicelink/CDeviceComm.h"
#include "pages/CParamDlg.h"
#include "pages/controls/CHeadCtrlX.h"
#include "pages/controls/ClistCtrlX.h"
#include "pages/controls/ListLook.h"
#include "pages/logic/ListTextWrap.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/pages_param/ScriptedParamPrompts.h"
#include "tests/support/Screenshots.h"

namespace {

// The lines a text is drawn in when its room is `width` pixels wide: as the list breaks it.
QStringList LinesOf(const std::string& text, const QFontMetrics& metrics, int width)
{
    const WrappedText wrapped = ListTextWrap::WrapCell(text, width, 0, 0, [&metrics](std::string_view utf8) {
        return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    });
    return QString::fromStdString(wrapped.Text).split(QLatin1Char('\n'));
}

// Empty when the text fits a room of that size: each line it is drawn in as wide as the room at
// most, and all its lines as tall as the room at the font's own line height.
std::string Misfit(const std::string& text, const QFontMetrics& metrics, int width, int height,
                   const QStringList& lines)
{
    std::ostringstream why;
    // Qt cuts a line short where its exact width, not only the rounded one, exceeds the room.
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > width || metrics.elidedText(line, Qt::ElideRight, width) != line)
            why << "'" << line.toStdString() << "' is " << metrics.horizontalAdvance(line) << " px wide in " << width
                << " px; ";
    if (lines.size() * metrics.height() > height)
        why << lines.size() << " lines of " << metrics.height() << " px in " << height << " px; ";
    return why.str().empty() ? std::string() : "\"" + text + "\": " + why.str();
}

// Every cell and column title of the list that cannot be read whole, and whether its columns
// need a scroll bar sideways.
std::vector<std::string> MisfitsOf(const ClistCtrlX& list)
{
    std::vector<std::string> misfits;
    const QFontMetrics cells(list.CellFont());
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int column = 0; column < list.ColumnCount(); ++column) {
            const std::string text = list.GetItemText(row, column);
            // The cell as the list draws it (the grid lines take their pixel); column 0 starts a
            // little further left.
            const QRect cell = list.visualRect(list.model()->index(row, column));
            const int width =
                cell.width() - 2 * ListLook::kTextMargin + (column == 0 ? ListLook::kFirstColumnShift : 0);
            const std::string why = Misfit(text, cells, width, cell.height(), LinesOf(text, cells, width));
            if (!why.empty())
                misfits.push_back("row " + std::to_string(row) + " column " + std::to_string(column) + ": " + why);
        }
    const CHeadCtrlX& header = *list.Header();
    const QFontMetrics titles(header.font());
    for (int column = 0; column < list.ColumnCount(); ++column) {
        const std::string& title = header.Titles().at(static_cast<std::size_t>(column));
        const int width = header.sectionSize(column) - 2 * ListLook::kTextMargin;
        const WrappedText wrapped =
            ListTextWrap::WrapHeader(title, width, header.height(), titles.height(), [&titles](std::string_view utf8) {
                return titles.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
            });
        const std::string why = Misfit(title, titles, width, header.height(),
                                       QString::fromStdString(wrapped.Text).split(QLatin1Char('\n')));
        if (!why.empty())
            misfits.push_back("title " + std::to_string(column) + ": " + why);
    }
    int columns = 0;
    for (int column = 0; column < list.ColumnCount(); ++column)
        columns += list.columnWidth(column);
    const int room = list.width() - 2 * list.frameWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (columns > room)
        misfits.push_back("columns " + std::to_string(columns) + " px wide in " + std::to_string(room) + " px");
    return misfits;
}

// The tree's items whose texts cannot be read whole in its column.
std::vector<std::string> TreeMisfits(const QTreeWidget& tree)
{
    std::vector<std::string> misfits;
    const QFontMetrics metrics(tree.font());
    const int margins = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
    std::vector<const QTreeWidgetItem*> items{tree.topLevelItem(0)};
    for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i)
        items.push_back(tree.topLevelItem(0)->child(i));
    for (const QTreeWidgetItem* item : items) {
        const QRect rect = tree.visualItemRect(item);
        const int needed = metrics.horizontalAdvance(item->text(0)) + margins;
        if (needed > rect.width() || rect.right() >= tree.viewport()->width())
            misfits.push_back(item->text(0).toStdString() + ": " + std::to_string(needed) + " px in "
                              + std::to_string(rect.width()));
    }
    return misfits;
}

class TerminalViewTextTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        page().SetPrompts(&prompts);
    }
    void TearDown() override
    {
        if (window)
            page().SetPrompts(nullptr);
        LoggedInWindowTest::TearDown();
    }

    CParamDlg& page() const { return *window->ParamPage(); }

    // The window started again with the texts of `language`.
    void LogInAgain(int language)
    {
        page().SetPrompts(nullptr);
        window.reset();
        ProcessEvents();
        window = std::make_unique<CKVTDlg_2Dlg>(environment);
        ASSERT_TRUE(shelltest::startLoggedIn(*window, language));
        page().SetPrompts(&prompts);
        boxes.clear();
    }

    // Connects to a controller of that kind, reads the table and shows the terminal view once the
    // worker has refreshed it.
    std::unique_ptr<shelltest::SimulatedController> ShowTerminalView(int kind)
    {
        auto controller = std::make_unique<shelltest::SimulatedController>(kind, kind == 3 ? 33 : 1);
        EXPECT_TRUE(controller->started());
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        EXPECT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
        ProcessEvents();
        page().FunctionButton(CParamDlg::kFnShowTerminal)->click();
        if (kind != 3) {
            EXPECT_TRUE(WaitFor([&] { return !page().MainList()->GetItemText(0, 1).empty(); }));
        }
        return controller;
    }
    // Kind 3: shows the terminal group of the tree's child `ordinal` once the worker has
    // refreshed it: its live column, or for the car panel's terminals, whose live states no page
    // reads, the logic column the refresh fills.
    void ShowTerminalGroup(int ordinal)
    {
        QTreeWidget& tree = *page().Tree();
        ASSERT_NE(tree.topLevelItem(0), nullptr);
        ASSERT_GT(tree.topLevelItem(0)->childCount(), ordinal);
        tree.setCurrentItem(tree.topLevelItem(0)->child(ordinal));
        const int refreshed = ordinal == 4 ? 2 : ordinal == 2 ? 4 : 3;
        EXPECT_TRUE(WaitFor([&] { return !page().MainList()->GetItemText(0, refreshed).empty(); }));
    }

    // Runs `look` with the window in Chinese, then with it started again in English.
    void InBothLanguages(const std::function<void(const QString& language)>& look)
    {
        for (const auto& [language, name] : {std::pair{LANG_CHINESE, "chinese"}, std::pair{LANG_ENGLISH, "english"}}) {
            SCOPED_TRACE(name);
            if (language != LANG_CHINESE) {
                ASSERT_NO_FATAL_FAILURE(LogInAgain(language));
            }
            look(QString::fromLatin1(name));
            if (HasFatalFailure())
                return;
        }
    }
    void Disconnect()
    {
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        ASSERT_FALSE(window->m_bOnline);
    }

    paramtest::ScriptedParamPrompts prompts;
};

} // namespace

TEST_F(TerminalViewTextTest, EveryTextOfTheTerminalViewIsReadWholeInBothLanguages)
{
    InBothLanguages([&](const QString& language) {
        for (const int kind : {1, 2}) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            auto controller = ShowTerminalView(kind);
            testsupport::SaveScreenshot(QStringLiteral("param-terminal-view-kind%1-%2.png").arg(kind).arg(language),
                                        page());
            const ClistCtrlX* lists[] = {page().MainList(), page().SecondList(), page().ThirdList()};
            for (const ClistCtrlX* list : lists) {
                SCOPED_TRACE(list == page().MainList()     ? "first list"
                             : list == page().SecondList() ? "second list"
                                                           : "third list");
                ASSERT_TRUE(list->isVisible());
                EXPECT_GT(list->GetItemCount(), 0);
                EXPECT_TRUE(page().rect().contains(list->geometry()));
                EXPECT_EQ(MisfitsOf(*list), std::vector<std::string>{});
            }
            for (int box = 0; box < 3; ++box) {
                const QGroupBox& group = *page().TerminalBox(box);
                EXPECT_LE(QFontMetrics(group.font()).horizontalAdvance(group.title()), group.width() - 20)
                    << group.title().toStdString();
            }
            ASSERT_NO_FATAL_FAILURE(Disconnect());
        }
    });
}

// Kind 3 shows one group of terminals at a time, chosen in the tree beside the list.
TEST_F(TerminalViewTextTest, EveryTextOfTheKind3TerminalGroupsIsReadWholeInBothLanguages)
{
    InBothLanguages([&](const QString& language) {
        auto controller = ShowTerminalView(3);
        for (int ordinal = 0; ordinal < 5; ++ordinal) {
            SCOPED_TRACE("group " + std::to_string(ordinal));
            ASSERT_NO_FATAL_FAILURE(ShowTerminalGroup(ordinal));
            testsupport::SaveScreenshot(
                QStringLiteral("param-terminal-view-kind3-group%1-%2.png").arg(ordinal).arg(language), page());
            const ClistCtrlX& list = *page().MainList();
            ASSERT_TRUE(list.isVisible());
            EXPECT_GT(list.GetItemCount(), 0);
            EXPECT_TRUE(page().rect().contains(list.geometry()));
            EXPECT_EQ(MisfitsOf(list), std::vector<std::string>{});
            EXPECT_EQ(TreeMisfits(*page().Tree()), std::vector<std::string>{});
        }
        ASSERT_NO_FATAL_FAILURE(Disconnect());
    });
}
