// The waveform page without a device: its channels and choice boxes per kind, the channel
// choice, the scaling, window, interval and restore buttons with their labels, the colour
// buttons (through a chooser in place of the colour dialog), the context menu and the value
// cursor over samples put into its plot, the storage buttons without a recording, and the
// recording-mode dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "pages/CShowTimeDlg.h"
#include "pages/CChooseDlg.h"
#include "pages/CWaveDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/logic/wave/WaveScaling.h"
#include "pages/label/CStaX.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/pages_wave/WavePageSetUp.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/Screenshots.h"
#include "widgets/CButX.h"
#include "widgets/CPicDraw.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"

namespace {

std::string Text(const QLabel* label) { return label->text().toStdString(); }

class WavePageTest : public ::testing::Test {
protected:
    void SetUp() override { page = wavetest::NewPage(registerDefinitions, extDefinitions); }

    void Show(int kind, bool online = true)
    {
        page->m_nDeviceModel = kind;
        page->m_bOnline = online;
        page->show();
        page->LayoutControls();
    }

    // Samples in the plot as a recording leaves them, all channels shown: the k-th sample's raw
    // value is k on every channel.
    void Record(int samples)
    {
        CWavePlot& plot = page->Plot();
        plot.ResetTimeAxis();
        for (int k = 1; k <= samples; ++k)
            plot.AddSample(0, {k, k, k, k});
        for (int c = 0; c < kWaveChannelCount; ++c)
            if (!page->DisplayFlags()[static_cast<std::size_t>(c)]
                && page->Channels()[static_cast<std::size_t>(c)].bEnabled)
                page->OnMenuCommand(CWaveDlg::kMenuShowChannel1 + c);
    }

    std::vector<std::string> AxisLabels(int channel) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < wave::kValueLabelCount; ++i)
            texts.push_back(Text(page->ValueAxisLabel(channel, i)));
        return texts;
    }

    platform::MessageBoxRecorder boxes;
    std::vector<strWaveInfRec> registerDefinitions = wavetest::Definitions(8);
    std::vector<strWaveInfRec> extDefinitions = wavetest::Definitions(8);
    std::unique_ptr<CWaveDlg> page;
};

TEST_F(WavePageTest, ANewPageHasFourChannelsOffInTheirColours)
{
    for (int c = 0; c < kWaveChannelCount; ++c) {
        EXPECT_EQ(page->Channels()[static_cast<std::size_t>(c)].bEnabled, 0);
        EXPECT_EQ(page->Channels()[static_cast<std::size_t>(c)].Color,
                  kDefaultChannelColors[static_cast<std::size_t>(c)]);
    }
    EXPECT_EQ(page->Channels()[0].Color, MakeWaveColor(255, 0, 0));
    EXPECT_EQ(page->Channels()[2].Color, MakeWaveColor(0, 255, 255));

    // Before any connection: the boxes offer nothing to choose, and Run says why.
    Show(DM_NONE, false);
    EXPECT_EQ(page->ChannelCombo(0)->count(), 1);
    EXPECT_EQ(AxisLabels(0), std::vector<std::string>(6, "0"));
    page->RunButton()->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<46>"});
    EXPECT_FALSE(page->m_bSampling);
    EXPECT_TRUE(page->RunButton()->isEnabled());
}

TEST_F(WavePageTest, TheChoiceBoxesOfferTheDefinitionsTheWorkerReads)
{
    struct Case {
        int kind;
        int offered;
        bool modeButton;
    };
    for (const Case c : {Case{DM_ZUNT0408, 5, false}, Case{DM_ZUNT0612, 5, false}, Case{DM_ZUNT0612_40FLOOR, 5, false},
                         Case{DM_ZUNT0920, 8, true}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Show(c.kind);
        for (int ch = 0; ch < kWaveChannelCount; ++ch) {
            QComboBox* combo = page->ChannelCombo(ch);
            ASSERT_EQ(combo->count(), 1 + c.offered);
            EXPECT_EQ(combo->itemText(0), QStringLiteral("NULL"));
            EXPECT_EQ(combo->currentIndex(), ch + 1);
            EXPECT_EQ(page->Channels()[static_cast<std::size_t>(ch)].bEnabled, 1);
            EXPECT_EQ(page->Channels()[static_cast<std::size_t>(ch)].WaveInfIndex, ch);
        }
        EXPECT_EQ(page->Channels()[1].AddLo, 0x11);
        EXPECT_EQ(page->FunctionButton(CWaveDlg::kButtonRecordMode)->isVisible(), c.modeButton);
        // Every function button lies inside the page.
        for (int b = 1; b <= CWaveDlg::kFunctionButtons; ++b) {
            if (page->FunctionButton(b)->isVisible()) {
                EXPECT_LE(page->FunctionButton(b)->geometry().right(), page->width() - 1) << "button " << b;
            }
        }
    }
    // A table with fewer rows binds only the channels that have one.
    registerDefinitions.resize(2);
    page->m_nWaveInfCount = 2;
    Show(DM_ZUNT0612);
    EXPECT_EQ(page->Channels()[1].bEnabled, 1);
    EXPECT_EQ(page->Channels()[2].bEnabled, 0);
    EXPECT_EQ(page->ChannelCombo(2)->currentIndex(), 0);
    EXPECT_EQ(page->ChannelCombo(2)->count(), 3);
}

TEST_F(WavePageTest, ChoosingAChannel)
{
    Show(DM_ZUNT0612);
    // "NULL" turns the channel off and its labels to 0.
    page->OnChannelChosen(1, 0);
    EXPECT_EQ(page->Channels()[1].bEnabled, 0);
    EXPECT_EQ(AxisLabels(1), std::vector<std::string>(6, "0"));

    // A definition another channel shows is refused, and the later channel goes off.
    page->ChannelCombo(2)->setCurrentIndex(1);
    page->OnChannelChosen(2, 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<288>"});
    EXPECT_EQ(page->ChannelCombo(2)->currentIndex(), 0);
    EXPECT_EQ(page->Channels()[2].bEnabled, 0);

    // A free definition binds the channel; choosing it again undoes a zoom.
    page->ChannelCombo(1)->setCurrentIndex(5);
    page->OnChannelChosen(1, 5);
    EXPECT_EQ(page->Channels()[1].WaveInfIndex, 4);
    EXPECT_EQ(AxisLabels(1), (std::vector<std::string>{"500", "400", "300", "200", "100", "0"}));
    page->ScaleChannel(wave::kZoomIn, 1);
    EXPECT_EQ(AxisLabels(1), (std::vector<std::string>{"400", "340", "280", "220", "160", "100"}));
    page->OnChannelChosen(1, 5);
    EXPECT_EQ(AxisLabels(1)[0], "500");
    // An item the box does not hold is "NULL".
    page->OnChannelChosen(1, 42);
    EXPECT_EQ(page->Channels()[1].bEnabled, 0);
}

TEST_F(WavePageTest, ScalingButtonsMoveOneChannelAndRestoreBringsEverythingBack)
{
    Show(DM_ZUNT0612);
    page->ScaleButton(wave::kZoomIn, 0)->click();  // 0..100 -> 20..80
    page->ScaleButton(wave::kScaleUp, 0)->click(); // -> 8..68
    EXPECT_EQ(AxisLabels(0), (std::vector<std::string>{"68", "56", "44", "32", "20", "8"}));
    EXPECT_EQ(AxisLabels(1)[0], "200.0") << "the other channels keep their ranges";

    page->IntervalUpButton()->click();
    page->IntervalUpButton()->click();
    EXPECT_EQ(page->IntervalFactor(), 3);
    EXPECT_EQ(Text(page->IntervalLabel()), "<287>: 300ms");
    EXPECT_EQ(Text(page->TimeAxisLabel(1)), "30.0s");

    page->FunctionButton(CWaveDlg::kButtonRestore)->click();
    EXPECT_EQ(page->HighlightedButton(), CWaveDlg::kButtonRestore);
    EXPECT_EQ(AxisLabels(0), (std::vector<std::string>{"100", "80", "60", "40", "20", "0"}));
    // The time axis is back at one sample per column, and its labels say so.
    EXPECT_EQ(page->IntervalFactor(), 1);
    EXPECT_EQ(page->Timing().PixelTime, 100);
    EXPECT_EQ(page->Timing().DivisionTime, 10000);
    EXPECT_EQ(Text(page->IntervalLabel()), "<287>: 100ms");
    EXPECT_EQ(Text(page->TimeAxisLabel(1)), "10.0s");

    // Interval down at factor 1 changes nothing, not even the labels.
    const std::string before = Text(page->TimeAxisLabel(7));
    page->OnBnClickedIntervalDown();
    EXPECT_EQ(page->IntervalFactor(), 1);
    EXPECT_EQ(Text(page->TimeAxisLabel(7)), before);
}

TEST_F(WavePageTest, TheTimeWindowMovesOnlyOverSamples)
{
    Show(DM_ZUNT0612);
    page->ShiftLeftButton()->click();
    EXPECT_EQ(page->Timing().ViewStart, 100) << "no samples: nothing moves";
    Record(1500);
    page->ShiftLeftButton()->click();
    EXPECT_EQ(page->Timing().ViewStart, 10100);
    EXPECT_EQ(Text(page->TimeAxisLabel(0)), "10.1s");
    page->OnBnClickedShiftRight();
    page->OnBnClickedShiftRight();
    EXPECT_EQ(page->Timing().ViewStart, 100);
}

TEST_F(WavePageTest, AColourChoiceColoursTheChannelsLabelsAndButton)
{
    Show(DM_ZUNT0612);
    std::optional<QColor> answer = QColor(10, 20, 30);
    QColor offered;
    page->SetColorChooser([&](const QColor& initial, QWidget*) {
        offered = initial;
        return answer;
    });
    page->ColorButton(2)->click();
    EXPECT_EQ(offered, QColor(0, 255, 255));
    const WaveColor chosen = MakeWaveColor(10, 20, 30);
    EXPECT_EQ(page->Channels()[2].Color, chosen);
    EXPECT_EQ(page->ValueAxisLabel(2, 3)->TextColor(), chosen);
    EXPECT_EQ(page->ChannelTitle(2)->TextColor(), chosen);
    EXPECT_EQ(page->CursorValueLabel(2)->TextColor(), chosen);
    EXPECT_EQ(page->ColorButton(2)->m_crBase, QColor(10, 20, 30));
    EXPECT_EQ(page->ColorButton(2)->m_nColorStep, 0);
    EXPECT_EQ(page->Channels()[1].Color, MakeWaveColor(0, 255, 0));

    answer.reset(); // cancelled
    page->ColorButton(2)->click();
    EXPECT_EQ(page->Channels()[2].Color, chosen);
}

TEST_F(WavePageTest, TheContextMenuShowsChannelsAndTheValueCursorReadsThem)
{
    Show(DM_ZUNT0612);
    // Without samples the menu's items do nothing.
    page->OnMenuCommand(CWaveDlg::kMenuViewValues);
    EXPECT_FALSE(page->m_bValueView);

    Record(10);
    ASSERT_TRUE(page->DisplayFlags()[0]);
    page->OnMenuCommand(CWaveDlg::kMenuShowChannel1 + 1); // channel 2 hidden
    EXPECT_FALSE(page->DisplayFlags()[1]);
    page->OnMenuCommand(CWaveDlg::kMenuViewValues);
    ASSERT_TRUE(page->m_bValueView);

    // Column 4 of the plot: the fifth sample.
    QTest::mouseMove(page.get(), QPoint(CWavePlot::kOriginX + 4, 300));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->CursorShown());
    EXPECT_EQ(Text(page->CursorValueLabel(0)), "<280>: 5u0");
    EXPECT_EQ(Text(page->CursorValueLabel(1)), "<280>: Null") << "hidden";
    EXPECT_EQ(Text(page->CursorValueLabel(3)), "<280>: 0.5u3") << "one decimal: the scaled value";
    EXPECT_EQ(Text(page->CursorTimeLabel()), "<280>: 0.50s");

    // Past the last sample but inside the planned span: no values; past the span: nothing new.
    QTest::mouseMove(page.get(), QPoint(CWavePlot::kOriginX + 40, 300));
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(page->CursorValueLabel(0)), "<280>: Null");
    EXPECT_EQ(Text(page->CursorTimeLabel()), "<280>: 4.10s");

    // Outside the plot the cursor goes; the view-values item switches the mode off.
    QTest::mouseMove(page.get(), QPoint(205, 100));
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->CursorShown());
    page->OnMenuCommand(CWaveDlg::kMenuViewValues);
    EXPECT_FALSE(page->m_bValueView);

    // A channel that is off cannot be shown.
    page->OnChannelChosen(3, 0);
    page->OnMenuCommand(CWaveDlg::kMenuShowChannel1 + 3);
    page->OnMenuCommand(CWaveDlg::kMenuShowChannel1 + 3);
    EXPECT_FALSE(page->DisplayFlags()[3]);
}

TEST_F(WavePageTest, ARedrawTakesTheCursorLineAwayAndTheNextCursorReadsTheTimeUnderIt)
{
    CPicDraw grid; // the plot as the program shows it
    grid.LoadResources();
    page->m_pPicDraw = &grid;
    // The white pixels of page column x over the plot: the cursor line's.
    const auto cursorLine = [&](int x) {
        const QImage shot = page->grab().toImage();
        int white = 0;
        for (int y = CWavePlot::kOriginY; y < CWavePlot::kOriginY + CWavePlot::kHeight; ++y)
            white += shot.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        return white;
    };
    const auto moveTo = [&](int column) {
        QTest::mouseMove(page.get(), QPoint(CWavePlot::kOriginX + column, 300));
        QCoreApplication::processEvents();
    };
    const auto click = [](auto* button) { return [button] { button->click(); }; };
    // Each redraw comes after the cursor stood on column 197; the next cursor stands on column
    // 250 and reads the time that column x stands for now, x * PixelTime + ViewStart, and
    // channel 1 the sample there (the k-th sample reads k).
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<void()> redraw;
        const char* timeBefore;
        const char* timeAfter;
        const char* valueAfter;
    };
    const auto intervalUp = click(page->IntervalUpButton());
    const auto later = click(page->ShiftLeftButton());
    // clang-format off
    const Case cases[] = {
        {"interval up",       {}, intervalUp,
         "<280>: 19.80s", "<280>: 50.20s", "<280>: 502u0"},
        {"interval down",     [&] { intervalUp(); intervalUp(); }, [&] { page->OnBnClickedIntervalDown(); },
         "<280>: 59.40s", "<280>: 50.20s", "<280>: 502u0"},
        {"window later",      {}, later,
         "<280>: 19.80s", "<280>: 35.10s", "<280>: 351u0"},
        {"window earlier",    [&] { later(); later(); }, [&] { page->OnBnClickedShiftRight(); },
         "<280>: 39.80s", "<280>: 35.10s", "<280>: 351u0"},
        {"restore",           intervalUp, click(page->FunctionButton(CWaveDlg::kButtonRestore)),
         "<280>: 39.60s", "<280>: 25.10s", "<280>: 251u0"},
        {"zoom",              {}, click(page->ScaleButton(wave::kZoomIn, 0)),
         "<280>: 19.80s", "<280>: 25.10s", "<280>: 251u0"},
        {"a channel hidden",  {}, [&] { page->OnMenuCommand(CWaveDlg::kMenuShowChannel1 + 1); },
         "<280>: 19.80s", "<280>: 25.10s", "<280>: 251u0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(DM_ZUNT0612);
        Record(1500);
        if (c.before)
            c.before();
        page->OnMenuCommand(CWaveDlg::kMenuViewValues);
        QTest::mouseMove(page.get(), QPoint(205, 100)); // from beside the plot
        moveTo(197);
        ASSERT_TRUE(page->CursorShown());
        ASSERT_EQ(Text(page->CursorTimeLabel()), c.timeBefore);
        ASSERT_GT(cursorLine(CWavePlot::kOriginX + 197), 400);
        const bool pictures = std::string(c.what) == "interval up";
        if (pictures)
            testsupport::SaveScreenshot(QStringLiteral("wave-cursor-before-interval.png"), *page);

        c.redraw();
        // The redrawn plot has no cursor line, and the page knows it; the readout keeps what it
        // read last, as when the cursor leaves the plot.
        EXPECT_EQ(cursorLine(CWavePlot::kOriginX + 197), 0);
        EXPECT_FALSE(page->CursorShown());
        EXPECT_TRUE(page->m_bValueView);
        EXPECT_EQ(Text(page->CursorTimeLabel()), c.timeBefore);
        if (pictures)
            testsupport::SaveScreenshot(QStringLiteral("wave-cursor-after-interval.png"), *page);

        moveTo(250);
        EXPECT_TRUE(page->CursorShown());
        EXPECT_EQ(Text(page->CursorTimeLabel()), c.timeAfter);
        EXPECT_EQ(Text(page->CursorValueLabel(0)), c.valueAfter);
        EXPECT_GT(cursorLine(CWavePlot::kOriginX + 250), 400);
        EXPECT_EQ(cursorLine(CWavePlot::kOriginX + 197), 0);
        if (pictures)
            testsupport::SaveScreenshot(QStringLiteral("wave-cursor-moved-after-interval.png"), *page);
    }
}

TEST_F(WavePageTest, TheContextMenuOpensOnThePlotOnlyWhileNotRecording)
{
    Show(DM_ZUNT0612);
    Record(10);
    page->OnMenuCommand(CWaveDlg::kMenuShowChannel1 + 2); // channel 3 hidden
    // Whatever menu opens is read and closed at once.
    std::vector<std::pair<QString, bool>> items;
    int menus = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menus;
            items.clear();
            for (const QAction* action : menu->actions())
                items.emplace_back(action->text(), action->isChecked());
            menu->close();
        }
    });
    closer.start(5);
    const auto rightClick = [&](QPoint at) {
        QTest::mouseClick(page.get(), Qt::RightButton, {}, at);
        QTest::qWait(30);
    };

    rightClick(QPoint(500, 300));
    ASSERT_EQ(menus, 1);
    EXPECT_EQ(items, (std::vector<std::pair<QString, bool>>{
                         {"<307>", true}, {"<308>", true}, {"<309>", false}, {"<310>", true}, {"<311>", false}}));
    rightClick(QPoint(100, 300)); // beside the plot
    EXPECT_EQ(menus, 1);
    page->m_bSampling = true;
    rightClick(QPoint(500, 300));
    EXPECT_EQ(menus, 1);
    page->m_bSampling = false;
}

TEST_F(WavePageTest, StorageButtonsLightTheirButtonAndWithoutSamplesAskForNothing)
{
    // Dialogs that are cancelled, and a chooser that is never needed.
    class Cancelled : public PageStorageDialogs {
    public:
        QString SaveFile(QWidget*, const FileRequest&) override { return {}; }
        QString OpenFile(QWidget*, const FileRequest&) override { return {}; }
        int RunChooser(CChooseDlg&) override { return IDCANCEL; }
    } cancelled;
    page->SetStorageDialogs(&cancelled);
    Show(DM_ZUNT0612);
    struct Case {
        int button;
        std::vector<std::string> shown;
    } cases[] = {{CWaveDlg::kButtonExport, {"<289>"}},
                 {CWaveDlg::kButtonImport, {}},
                 {CWaveDlg::kButtonSaveDb, {"<289>"}},
                 {CWaveDlg::kButtonLoadDb, {}}};
    for (const Case& c : cases) {
        boxes.clear();
        page->FunctionButton(c.button)->click();
        EXPECT_EQ(boxes.texts(), c.shown) << c.button;
        EXPECT_EQ(page->HighlightedButton(), c.button);
        EXPECT_EQ(page->FunctionButton(c.button)->m_crText, QColor(255, 0, 0));
        EXPECT_EQ(page->FunctionButton(CWaveDlg::kButtonReset)->m_crText, QColor(0, 0, 0));
    }
    page->SetStorageDialogs(nullptr);
}

TEST_F(WavePageTest, TheRecordingModeDialogAndTheTimeAxisItChooses)
{
    Show(DM_ZUNT0920);
    CShowTimeDlg& dialog = *page->RecordModeDialog();
    struct Step {
        const char* typed;
        const char* seconds;
        bool refused;
    };
    // Each opening starts in real time with delay 0; the delay counts only in cache mode.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.RealTimeRadio()->isChecked());
        EXPECT_FALSE(dialog.DelayEdit()->isEnabled());
        dialog.CacheRadio()->click();
        EXPECT_TRUE(dialog.DelayEdit()->isEnabled());
        for (const Step& s : {Step{"25", "2.5s", false}, Step{"400", "40.0s", false}, Step{"401", "4.0s", true}}) {
            boxes.clear();
            dialog.DelayEdit()->clear();
            QTest::keyClicks(dialog.DelayEdit(), QString::fromLatin1(s.typed));
            EXPECT_EQ(dialog.SecondsLabel()->text(), QString::fromLatin1(s.seconds)) << s.typed;
            EXPECT_EQ(boxes.texts().empty(), !s.refused) << s.typed;
        }
        boxes.clear();
        dialog.OkButton()->click(); // 401 still in the edit: refused, the dialog stays
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{CShowTimeDlg::kRangeText});
        EXPECT_TRUE(dialog.isVisible());
        dialog.DelayEdit()->clear();
        QTest::keyClicks(dialog.DelayEdit(), QStringLiteral("25"));
        dialog.OkButton()->click();
    });
    page->OnBnClickedRecordMode();
    EXPECT_EQ(page->HighlightedButton(), CWaveDlg::kButtonRecordMode);
    ASSERT_TRUE(page->CacheMode());
    EXPECT_EQ(page->Timing().Delay, 25);
    EXPECT_EQ(page->Timing().ViewStart, 2502);
    EXPECT_EQ(page->Timing().ViewEnd, 3900);
    EXPECT_EQ(Text(page->TimeAxisLabel(1)), "2700ms");

    // Real time chosen after a typed delay: the delay is ignored.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.RealTimeRadio()->isChecked());
        EXPECT_EQ(dialog.DelayEdit()->text(), QStringLiteral("0"));
        dialog.CacheRadio()->click();
        dialog.DelayEdit()->clear();
        QTest::keyClicks(dialog.DelayEdit(), QStringLiteral("999"));
        dialog.RealTimeRadio()->click();
        dialog.OkButton()->click();
    });
    page->OnBnClickedRecordMode();
    EXPECT_FALSE(page->CacheMode());
    EXPECT_EQ(page->Timing().Delay, 0);
    EXPECT_EQ(page->Timing().TimeUnit, 40);
    EXPECT_EQ(Text(page->TimeAxisLabel(1)), "4.00s");

    // Cancel changes nothing.
    QTimer::singleShot(0, [&] {
        dialog.CacheRadio()->click();
        dialog.CancelButton()->click();
    });
    page->OnBnClickedRecordMode();
    EXPECT_FALSE(page->CacheMode());
}

} // namespace
