/*
 * Drives a ClistCtrlX through its list kinds and checks columns, row and header heights, cell
 * texts, colour marks, selection contrast, mouse input and header painting. The fixture gives each
 * test its own list, already set to the parameter-group style. Parameter tests call
 * FillGroupParams first, which lays out the rows, and then FillParamList where current values
 * matter. Results are read either from the Qt model or from a grabbed picture, where pixels near a
 * pen colour are counted inside a cell's rectangle. The list reads its wording through a pointer
 * to the fixture's texts, so a test that rewrites those texts sets the style again and refills the
 * rows.
 */
#include <cmath>
#include <cstdlib>

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "pages/logic/ListKinds.h"
#include "pages/controls/CHeadCtrlX.h"
#include "pages/controls/ClistCtrlX.h"
#include "pages/controls/ListLook.h"
#include "tests/support/Screenshots.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

// The placeholder texts, with the column titles and change modes these pictures show worded as the
// program words them.
std::vector<std::string> UiTexts()
{
    std::vector<std::string> t = testsupport::PlaceholderUiTexts();
    // The titles of the seven parameter columns, from here to the change mode, are compared
    // literally in the column test, so a new wording has to be made in both places.
    t[kUiColumnFunCode] = "功能码";
    t[kUiColumnName] = "名称";
    t[kUiColumnRange] = "设定范围";
    t[kUiColumnCurrentValue] = "当前值";
    t[kUiColumnMinUnit] = "单位";
    t[kUiColumnFactoryValue] = "出厂值";
    t[kUiColumnChangeMode] = "更改方式";
    t[kUiColumnGroup] = "Group";
    t[kUiColumnState] = "State";
    t[kUiColumnLogic] = "Logic";
    t[kUiColumnItem] = "Item";
    t[kUiOperateAnytime] = "任意更改";
    t[kUiOperateStopped] = "停机更改";
    t[kUiOperateReadOnly] = "只读";
    t[kUiNoOption] = "?";
    return t;
}

// Four records of group F0, coded F0-00 to F0-03, one for each look the tests need: at the factory
// value, off the factory value, edited, and read-only. MinUnit is the number of decimals of the
// raw integer, so the factory ValueV of 50.0 corresponds to a raw 5000.
std::vector<strParamRec> Group()
{
    std::vector<strParamRec> table(4);
    const char* names[] = {"Maximum output frequency of the inverter", "Run command source", "Acceleration time",
                           "Deceleration"};
    for (int i = 0; i < 4; ++i) {
        table[i].FunGroup = "F0";
        table[i].FunCode = "F0-0" + std::to_string(i);
        table[i].Name = names[i];
        table[i].Area = "0~600";
        table[i].MinUnit = 2;
        table[i].ValueV = 50.0f;
        table[i].UnitName = "Hz";
    }
    // An option record: its raw value picks a text, so the current 2 shows "2:Serial link" while
    // the factory value is option 0.
    table[1].Kind = PK_OPTION;
    table[1].MinUnit = 0;
    table[1].ValueV = 0;
    table[1].AreaTexts = {"0:Keypad", "1:Terminal", "2:Serial link"};
    table[0].CurValue = table[0].RefValue = 5000; // factory: black
    table[1].CurValue = table[1].RefValue = 2;    // differs from the factory: blue
    // The mark depends on CurValue differing from RefValue, here 1234 against 5000. The other
    // three records keep the two equal, so this row alone turns red.
    table[2].CurValue = 1234;                     // edited on the PC: red
    table[2].RefValue = 5000;
    table[3].Operate = OP_READONLY;
    table[3].CurValue = table[3].RefValue = 5000;
    return table;
}

// Counts the pixels close to one colour inside a rectangle of the picture (text is drawn
// smoothed, so its edges only come near the pen colour).
int CountPixels(const QImage& image, const QRect& rect, const QColor& color, int tolerance = 0)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Points outside the picture are skipped, so a rectangle that misses the picture
            // counts 0. An expected count of 0 therefore means something only for a cell that is
            // really in view.
            if (!image.rect().contains(x, y))
                continue;
            const QColor p(image.pixel(x, y));
            if (std::abs(p.red() - color.red()) <= tolerance && std::abs(p.green() - color.green()) <= tolerance
                && std::abs(p.blue() - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Applied to each channel separately: for blue ink (0, 0, 255) a pixel of (60, 60, 195) still
// counts. Black, red and blue stay apart at this width, since red needs a red channel of at least
// 195 and black one of at most 60.
constexpr int kInk = 60; // tolerance for text pixels

class ClistCtrlXTest : public ::testing::Test {
protected:
    ClistCtrlXTest()
    {
        // Has to come before SetListStyle, which takes the column titles from these texts.
        list.m_pSoftLanguage = &texts;
        list.m_nDeviceKind = DM_ZUNT0612;
        list.ConfigureAsPageList(3);
        list.SetListStyle(ListKinds::kParamGroup);
        // Wide enough for the seven parameter columns, 715 pixels together, and high enough for
        // the header and four rows of 28, so that the cells examined lie inside the picture.
        list.resize(840, 220);
    }
    QImage Picture()
    {
        // The list is shown and pending events are run first, so that column widths, row heights
        // and the header height have settled before the picture is taken.
        list.show();
        QCoreApplication::processEvents();
        return list.grab().toImage();
    }
    QRect CellRect(int row, int column)
    {
        // visualRect answers in viewport coordinates, but Picture grabs the whole list with its
        // header. Without the shift the pixel checks would look too high by the header's height.
        return list.visualRect(list.model()->index(row, column)).translated(list.viewport()->pos());
    }

    // Declared before the list because the list holds a pointer to it: members are destroyed in
    // reverse order, so the texts outlive their reader.
    std::vector<std::string> texts = UiTexts();
    ClistCtrlX list;
};

} // namespace

TEST_F(ClistCtrlXTest, SwitchingListKindsLeavesExactlyTheNewColumns)
{
    // Goes to eight columns first, so that the return to seven has to remove one and replace the
    // rest.
    ASSERT_TRUE(list.SetListStyle(ListKinds::kExtTerminalGroup));
    EXPECT_EQ(list.ColumnCount(), 8);
    ASSERT_TRUE(list.SetListStyle(ListKinds::kParamGroup));
    EXPECT_EQ(list.ColumnCount(), 7);
    EXPECT_EQ(list.model()->columnCount(), 7);
    EXPECT_EQ(list.Header()->Titles(),
              (std::vector<std::string>{"功能码", "名称", "设定范围", "当前值", "单位", "出厂值", "更改方式"}));
    const int widths[] = {70, 150, 120, 120, 60, 120, 75};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(list.columnWidth(c), widths[c]) << c;

    // A refused kind number must leave the columns of the style in force.
    EXPECT_FALSE(list.SetListStyle(7));
    EXPECT_EQ(list.ColumnCount(), 7);
}

TEST_F(ClistCtrlXTest, RowAndHeaderHeights)
{
    list.FillGroupParams(Group(), "F0");
    // Called for its effect only: the heights are read after the list has been laid out.
    Picture();
    EXPECT_EQ(list.rowHeight(0), 28);
    // The factor 1.5 is cut to a whole pixel, so a plain height of 25 gives 37.
    EXPECT_EQ(list.Header()->height(), static_cast<int>(list.Header()->PlainHeight() * 1.5f));

    ClistCtrlX plain;
    const int own = plain.verticalHeader()->defaultSectionSize();
    // A height of 0 keeps the default row height that the list already had.
    plain.SetRowHeigt(0);
    EXPECT_EQ(plain.verticalHeader()->defaultSectionSize(), own);
}

TEST_F(ClistCtrlXTest, GroupFillAndRefreshShowTextsAndMarks)
{
    auto table = Group();
    list.FillGroupParams(table, "F0");
    EXPECT_EQ(list.m_nEditView, 1);
    EXPECT_EQ(list.m_GroupView.FirstIndex, 0);
    list.FillParamList(std::span<const strParamRec>(table));
    ASSERT_EQ(list.model()->rowCount(), 4);
    EXPECT_EQ(list.model()->index(0, 3).data().toString(), "50.00");
    EXPECT_EQ(list.model()->index(1, 3).data().toString(), "2:Serial link");
    // The range cell of the read-only record shows "Null" instead of its Area text.
    EXPECT_EQ(list.model()->index(3, 2).data().toString(), "Null");

    const QImage image = Picture();
    testsupport::SaveScreenshot(QStringLiteral("list-group-marks.png"), list);
    EXPECT_GT(CountPixels(image, CellRect(0, 3), Qt::black, kInk), 0);
    EXPECT_GT(CountPixels(image, CellRect(1, 3), QColor(0, 0, 255), kInk), 0);
    EXPECT_GT(CountPixels(image, CellRect(2, 3), QColor(255, 0, 0), kInk), 0);
    EXPECT_EQ(CountPixels(image, CellRect(0, 3), QColor(255, 0, 0), kInk), 0);
}

namespace {

// The contrast of two colours by the web readability rules (WCAG 2): the ratio of their relative
// luminances, each plus 0.05, the lighter over the darker.
double WcagContrast(const QColor& a, const QColor& b)
{
    // Each channel is scaled to 0..1, made linear, then weighted. White comes to 1 and black to 0,
    // so contrasts run from 1 for equal colours to 1.05 / 0.05 = 21.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// The text colour drawn in a cell on a plain background: the pixel that stands out most from it.
QColor InkOn(const QImage& image, const QRect& cell, const QColor& background)
{
    // Starts at a contrast of 1, so a cell with no ink returns the background itself and fails the
    // 4.5 check. Smoothed edges lie between background and pen and lose to the full pen colour.
    QColor ink = background;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.rect().contains(x, y)
                && WcagContrast(QColor(image.pixel(x, y)), background) > WcagContrast(ink, background))
                ink = QColor(image.pixel(x, y));
    return ink;
}

} // namespace

TEST_F(ClistCtrlXTest, ASelectedRowKeepsItsRedMarkReadableOnTheSelectionColour)
{
    auto table = Group();
    list.FillGroupParams(table, "F0");
    list.FillParamList(std::span<const strParamRec>(table));
    list.selectRow(2);
    // Kept so that the two screenshots at the end show the platform's selection colour again.
    const QPalette original = list.palette();
    // The platform's own selection colour, and others desktops use: mid and dark blues, a light
    // blue, and a red one.
    const QColor platform = list.palette().color(QPalette::Active, QPalette::Highlight);
    for (const QColor& selection : {platform, QColor(48, 140, 198), QColor(0, 120, 215), QColor(10, 36, 106),
                                    QColor(153, 201, 239), QColor(200, 0, 0)}) {
        SCOPED_TRACE(selection.name().toStdString());
        QPalette palette = list.palette();
        palette.setColor(QPalette::Active, QPalette::Highlight, selection);
        list.setPalette(palette);
        const QImage image = Picture();
        // With no tolerance, this proves that the row is painted in exactly the chosen colour, so
        // the contrast below is measured against the real background.
        EXPECT_GT(CountPixels(image, CellRect(2, 0), selection), 0);
        const QColor ink = InkOn(image, CellRect(2, 3), selection);
        EXPECT_GE(WcagContrast(ink, selection), 4.5) << ink.name().toStdString();
        // The ink may be a lighter or darker shade than the pure mark, but red has to stay its
        // strongest channel.
        EXPECT_GT(ink.red(), ink.green()) << "still red: " << ink.name().toStdString();
        EXPECT_GT(ink.red(), ink.blue()) << "still red: " << ink.name().toStdString();
        // The rows not selected keep the pure mark.
        EXPECT_GT(CountPixels(image, CellRect(1, 3), QColor(0, 0, 255), kInk), 0);
    }
    // A selection colour the red mark reads on already (black, 5.3:1) leaves it as it is.
    QPalette palette = list.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 0));
    list.setPalette(palette);
    EXPECT_GT(CountPixels(Picture(), CellRect(2, 3), QColor(255, 0, 0), kInk), 0);

    // As the user sees it, in both languages.
    list.setPalette(original);
    const char* chineseNames[] = {"最大输出频率", "运行命令通道", "加速时间", "减速时间"};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].Name = chineseNames[i];
    list.DeleteAllItems();
    list.FillGroupParams(table, "F0");
    list.FillParamList(std::span<const strParamRec>(table));
    list.selectRow(2);
    testsupport::SaveScreenshot(QStringLiteral("list-selected-row_zh.png"), list);
    const std::pair<int, const char*> english[] = {
        {kUiColumnFunCode, "Code"},        {kUiColumnName, "Name"},
        {kUiColumnRange, "Range"},         {kUiColumnCurrentValue, "Current value"},
        {kUiColumnMinUnit, "Unit"},        {kUiColumnFactoryValue, "Factory value"},
        {kUiColumnChangeMode, "Change"},   {kUiOperateAnytime, "Any time"},
        {kUiOperateReadOnly, "Read only"},
    };
    // Written into the vector the list points to. The cells and titles already made do not follow
    // by themselves, hence the new style and the refill below.
    for (const auto& [index, text] : english)
        texts[static_cast<std::size_t>(index)] = text;
    table = Group();
    list.DeleteAllItems();
    list.SetListStyle(ListKinds::kParamGroup);
    list.FillGroupParams(table, "F0");
    list.FillParamList(std::span<const strParamRec>(table));
    list.selectRow(2);
    testsupport::SaveScreenshot(QStringLiteral("list-selected-row_en.png"), list);
}

TEST_F(ClistCtrlXTest, RepeatedPollingKeepsTheListAndItsMarksTheSameSize)
{
    auto table = Group();
    list.FillGroupParams(table, "F0");
    for (int pass = 0; pass < 200; ++pass) {
        // The last pass stores 1000 + 199 = 1199, which two decimals turn into the "11.99" checked
        // below.
        table[2].CurValue = 1000 + pass;
        list.FillParamList(std::span<const strParamRec>(table));
    }
    EXPECT_EQ(list.model()->rowCount(), 4);
    // One colour entry per row: a poll has to replace the entry of its cell. Adding one each time
    // would leave 4 × 200 = 800.
    EXPECT_EQ(list.Content().Colors().CellTextCount(), 4u);
    EXPECT_EQ(list.model()->index(2, 3).data().toString(), "11.99");

    list.DeleteAllItems();
    EXPECT_EQ(list.model()->rowCount(), 0);
    // The marks must go with the rows, or they would colour whatever is filled in next at the same
    // places.
    EXPECT_EQ(list.Content().Colors().CellTextCount(), 0u);
}

TEST_F(ClistCtrlXTest, LongCellTextIsBrokenInsideItsCell)
{
    auto table = Group();
    table[1].Name = "最大输出频率 变频器的最大输出频率设定值";
    list.FillGroupParams(table, "F0");
    // Column 1 is 150 pixels wide: the long names need two lines, and both show (the Chinese
    // one's second line ends in an ellipsis).
    const QImage image = Picture();
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        const QRect name = CellRect(row, 1);
        const QRect upper(name.left(), name.top(), name.width(), name.height() / 2);
        // The row is split into an upper and a lower band of about 14 pixels each, and ink in both
        // stands for two lines of text.
        const QRect lower(name.left(), name.top() + name.height() / 2, name.width(), name.height() / 2);
        EXPECT_GT(CountPixels(image, upper, Qt::black, kInk), 0);
        EXPECT_GT(CountPixels(image, lower, Qt::black, kInk), 0);
    }
    testsupport::SaveScreenshot(QStringLiteral("list-wrapped-cells.png"), list);
}

TEST_F(ClistCtrlXTest, MonitorListAndHeaderClicks)
{
    list.SetListStyle(ListKinds::kMonitor);
    list.m_nDeviceKind = DM_ZUNT0920;
    std::vector<strExtRealTimeRec> items(2);
    items[0].Name = "运行速度";
    items[0].MinUnit = 2;
    items[0].Value = 175;
    items[0].UnitName = "m/s";
    items[1].Name = "输出电流";
    items[1].Value = 12;
    items[1].UnitName = "A";
    std::vector<strSysRec> status(1);
    status[0].Name = "状态";
    // With this kind the value picks a text from AreaTexts: value 1 shows the second one.
    status[0].Kind = 1;
    status[0].AreaTexts = {"停机", "运行"};
    status[0].Value = 1;
    // Creates the rows, real-time items first and status entries after them, so the single status
    // entry lands in row 2. UpdateStateValues then gets the same lists in the same order to write
    // the values.
    list.InsertStateItems(items, status, {}, strStatusWordText{});
    int door = 0;
    list.UpdateStateValues(items, status, {}, strStatusWordText{}, strRealTimeExtra{}, door);
    EXPECT_EQ(list.m_nEditView, 0);
    EXPECT_EQ(list.m_nStateRowCount, 3);
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), "1.75 m/s");
    EXPECT_EQ(list.model()->index(2, 1).data().toString(), "运行");
    list.resize(260, 200);
    Picture();
    testsupport::SaveScreenshot(QStringLiteral("list-monitor.png"), list);

    QSignalSpy spy(&list, &ClistCtrlX::RowDoubleClicked);

    // Left in viewport coordinates, without the shift CellRect makes, because the mouse events go
    // to the viewport.
    const QRect cell = list.visualRect(list.model()->index(1, 0));
    // A click, then the second press followed by the double-click event, as a window
    // system delivers them.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    // Exactly one signal for the whole sequence: the single click and the extra press must not
    // report a double click. The assertion also guards the access to the first signal below.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);

    // Ten pixels inside the section, away from its border, where a header takes a press as the
    // start of a resize.
    const int x = list.Header()->sectionViewportPosition(1) + 10;
    QTest::mouseClick(list.Header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(list.m_nClickedColumn, 1);
}

TEST_F(ClistCtrlXTest, AHeaderTitleBrokenIntoLinesIsReadWhole)
{
    // The English titles of the narrow columns are broken at their blank; the header grows
    // to both lines, and a header whose titles all fit keeps its factored height.
    struct Case {
        const char* name;
        const char* funCode;
        const char* changeMode;
        bool grows;
    };
    const Case cases[] = {
        {"titles that fit", "功能码", "修改方式", false},
        {"titles on two lines", "Function code", "Change mode", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts[kUiColumnFunCode] = c.funCode;
        texts[kUiColumnChangeMode] = c.changeMode;
        list.SetListStyle(ListKinds::kParamGroup);
        list.FillGroupParams(Group(), "F0");
        const QImage image = Picture();
        CHeadCtrlX* header = list.Header();
        const int factored = static_cast<int>(header->PlainHeight() * 1.5f);
        const int lineHeight = QFontMetrics(header->font()).height();
        if (c.grows) {
            // A lower bound only: room for two lines of the header's font and 2 pixels more.
            EXPECT_GE(header->height(), 2 * lineHeight + 2);
        } else {
            EXPECT_EQ(header->height(), factored);
        }
        // The rows start below the header, and no title's ink touches the header's lower edge.
        EXPECT_EQ(list.viewport()->geometry().top(), header->geometry().bottom() + 1);
        const QRect header0 = header->geometry();
        // The first and last columns are the two whose titles the cases change.
        for (int column : {0, 6}) {
            const int left = header0.left() + header->sectionViewportPosition(column);
            // A strip one pixel high along the header's lowest line, drawn in by 2 pixels on each
            // side to keep clear of the section borders.
            const QRect bottomRow(left + 2, header0.bottom(), header->sectionSize(column) - 4, 1);
            EXPECT_EQ(CountPixels(image, bottomRow, QColor(0, 0, 0), kInk), 0) << "column " << column;
        }
        testsupport::SaveScreenshot(QStringLiteral("list-header-%1.png").arg(c.grows ? "wrapped" : "fits"), list);
    }
}

TEST_F(ClistCtrlXTest, HeaderPaintsGreyBeyondTheLastColumn)
{
    list.SetListStyle(ListKinds::kMonitor);
    list.resize(400, 120);
    const QImage image = Picture();
    const QRect header = list.Header()->geometry();
    // Starts 240 pixels in, to the right of the monitor style's columns, and ends well within the
    // 400 of the list. Wider monitor columns would reach into it and the check would need a new
    // start.
    const QRect beyond(header.left() + 240, header.top() + 2, 100, header.height() - 4);
    // With tolerance 0 and the full area expected, a single pixel of another colour fails the
    // test.
    EXPECT_EQ(CountPixels(image, beyond, QColor(200, 200, 200)), beyond.width() * beyond.height());
}
