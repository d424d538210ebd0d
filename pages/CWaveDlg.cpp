/*
 * Drives the waveform page, on which channels chosen from a definition table are recorded,
 * plotted, scaled and read off with a cursor. A Run binds the channels, sets up the timing, clears
 * the plot and starts the wave worker of the connected protocol object; its samples come back as
 * posted messages, are reduced to one raw value per channel and are appended to the plot. The
 * channel records and the timing record are shared with the plot by address, so scaling changes
 * them first and then redraws. The page tracks two device kinds, the connected one and the one
 * whose channels it shows, because an unsaved recording survives a new connection. A loaded
 * recording grows into view on a timer, and code that changes the plot ends that growth first.
 */
#include "pages/CWaveDlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>

#include "widgets/CButX.h"
#include "widgets/CPicDraw.h"
#include "widgets/CShowOnlyDlg.h"
#include "widgets/DialogFonts.h"
#include "records/DeviceModels.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CShowTimeDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/ProgressBoxPlacement.h"
#include "pages/logic/wave/WaveScaling.h"
#include "pages/label/CStaX.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/WindowMessages.h"

namespace {

// Milliseconds StopWaveThread waits between the end of the worker and the removal of the queued
// wave messages.
constexpr int kStopSettleMs = 10;

// The function buttons' looks: normal and highlighted.
const CButXLook kNormalLook{QColor(220, 220, 220), QColor(236, 240, 243), 1, QColor(0, 0, 0)};
const CButXLook kHighlightLook{QColor(150, 150, 150), QColor(219, 224, 228), 2, QColor(255, 0, 0)};

// The function buttons' texts, in the order of their numbers.
constexpr std::array<UiTextId, CWaveDlg::kFunctionButtons> kFunctionTexts{
    kUiWaveExportTxt,        kUiWaveImportTxt, kUiRestoreScaling, kUiWaveSaveToDatabase,
    kUiWaveLoadFromDatabase, kUiRecordingMode, kUiResetAndClear};

// The channel-choice group boxes below the plot, left edges.
constexpr std::array<int, CWaveDlg::kChannels> kChoiceGroupLeft{218, 403, 588, 773};
// The boxes' left edges are 185 apart, so this width leaves a gap of 10 pixels: the first box
// covers x 218 to 392 and the next starts at 403.
constexpr int kChoiceGroupWidth = 175;

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

QColor ToQColor(WaveColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

WaveColor ToWaveColor(const QColor& color)
{
    // QColor gives its components as int in the range 0 to 255, so the narrowing casts lose
    // nothing.
    return MakeWaveColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                         static_cast<std::uint8_t>(color.blue()));
}

// A rectangle given by its inclusive corners.
QRect Span(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// The default colour chooser. A cancelled dialog returns an invalid QColor, which becomes nullopt
// so that OnBnClickedColor leaves the channel's colour alone.
std::optional<QColor> AskColor(const QColor& initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace

// Members are initialised in the order of their declaration, so m_pOwnStorage must stay declared
// ahead of m_pStorage, which takes its raw pointer.
CWaveDlg::CWaveDlg(QWidget* parent)
    : TabPage(parent), m_ChooseColor(AskColor), m_pOwnStorage(std::make_unique<QtPageStorageDialogs>()),
      m_pStorage(m_pOwnStorage.get())
{
    setFont(ShellDlgFont());
    // Without tracking, Qt sends mouse moves only while a button is held down, and the value
    // cursor could not follow a free mouse.
    setMouseTracking(true);

    // The colours must be in the records before CreateControls, which reads them for the labels
    // and colour buttons.
    for (int c = 0; c < kChannels; ++c)
        m_Channels[static_cast<std::size_t>(c)].Color = kDefaultChannelColors[static_cast<std::size_t>(c)];
    m_Plot.SetOwner(Handle());
    // The plot gets the addresses of the page's own channel and timing records, the same objects
    // that Run, the scaling and the time shift change in place.
    m_Plot.SetRecords(&m_Channels, &m_Timing);

    CreateControls();
    m_pProgress = std::make_unique<CShowOnlyDlg>();
    m_pProgress->m_nViewMode = CShowOnlyDlg::kProgress;
    m_pProgress->UpdateView();
    m_pProgress->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_pTimeDlg = new CShowTimeDlg(this);
    // Last, because it writes into the controls made above. LayoutControls runs it again once the
    // language table is there.
    SetTexts();
}

// Ends only a worker that this page started. That worker was handed the address of m_ExtWave, a
// member of the page, so it has to be gone before the members are destroyed.
CWaveDlg::~CWaveDlg()
{
    if (m_bWorkerRunning)
        StopWaveThread();
}

// ---- controls -------------------------------------------------------------------------------

void CWaveDlg::CreateControls()
{
    const auto makeLabel = [this](ColorRef text) {
        auto* label = new CStaX(this);
        label->SetStaFont();
        label->SetColors(text, kWhite);
        label->SetParentBrush(kWhite); // the page's white brush
        return label;
    };
    const auto makeButton = [this](const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };

    m_grpData = new QGroupBox(this);
    m_grpScale = new QGroupBox(this);
    m_grpTime = new QGroupBox(this);
    // The array counts from 0 but the buttons' numbers from 1, so button number n lies at index n
    // - 1. The connections below go through FunctionButton, which does this conversion.
    for (int b = 0; b < kFunctionButtons; ++b) {
        auto* button = new CButX(this);
        button->SetLook(kNormalLook);
        button->setFocusPolicy(Qt::NoFocus);
        m_btnFunction[static_cast<std::size_t>(b)] = button;
    }
    connect(FunctionButton(kButtonExport), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedExportTxt);
    connect(FunctionButton(kButtonImport), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedImportTxt);
    connect(FunctionButton(kButtonSaveDb), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedSaveToDb);
    connect(FunctionButton(kButtonLoadDb), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedLoadFromDb);
    connect(FunctionButton(kButtonRestore), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedRestoreScale);
    connect(FunctionButton(kButtonRecordMode), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedRecordMode);
    connect(FunctionButton(kButtonReset), &QPushButton::clicked, this, &CWaveDlg::OnBnClickedReset);

    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const ColorRef color = m_Channels[i].Color;
        m_grpChoice[i] = new QGroupBox(this);
        m_cboChannel[i] = new QComboBox(this);
        m_cboChannel[i]->setFocusPolicy(Qt::NoFocus);
        // QComboBox emits activated only for a choice made by the user. The setCurrentIndex calls
        // in FillCombos, in the binding code and in OnChannelChosen itself therefore do not come
        // back into OnChannelChosen.
        connect(m_cboChannel[i], &QComboBox::activated, this, [this, c](int item) { OnChannelChosen(c, item); });
        m_btnColor[i] = new CButX(this);
        m_btnColor[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_btnColor[i], &QPushButton::clicked, this, [this, c] { OnBnClickedColor(c); });
        m_staTitle[i] = makeLabel(color);
        m_staCursorValue[i] = makeLabel(color);
        m_staScaleName[i] = makeLabel(color);
        m_staZoom[i] = makeLabel(color);
        m_staZoom[i]->SetParentBrush(std::nullopt); // the page shows through
        m_btnScale[wave::kScaleUp][i] = makeButton(QString::fromUtf8("∧"));
        m_btnScale[wave::kScaleDown][i] = makeButton(QString::fromUtf8("∨"));
        m_btnScale[wave::kZoomIn][i] = makeButton(QStringLiteral("+"));
        m_btnScale[wave::kZoomOut][i] = makeButton(QString::fromUtf8("―"));
        // The four mode constants serve both as row index into m_btnScale and as the argument of
        // ScaleChannel, so they must stay consecutive, with kScaleUp lowest and kZoomOut highest.
        for (int mode = wave::kScaleUp; mode <= wave::kZoomOut; ++mode)
            connect(m_btnScale[static_cast<std::size_t>(mode)][i], &QPushButton::clicked, this,
                    [this, mode, c] { ScaleChannel(mode, c); });
        for (CStaX*& label : m_staValueAxis[i]) {
            label = makeLabel(color);
            label->setAlignment(Qt::AlignCenter);
        }
        // Comes after the channel's labels and colour button exist, since it recolours all of
        // them; it also gives the colour button its first look.
        SetChannelColor(c, color);
    }
    for (CStaX*& label : m_staTimeAxis) {
        label = makeLabel(kBlack);
        label->setAlignment(Qt::AlignCenter);
    }
    m_staCursorTime = makeLabel(kBlack);
    m_staInterval = makeLabel(kBlack);
    m_staShift = new QLabel(this);
    m_btnShiftLeft = makeButton(QStringLiteral("<<"));
    m_btnShiftRight = makeButton(QStringLiteral(">>"));
    m_btnIntervalUp = makeButton(QStringLiteral("+"));
    m_btnIntervalDown = makeButton(QString::fromUtf8("－"));
    connect(m_btnShiftLeft, &QPushButton::clicked, this, &CWaveDlg::OnBnClickedShiftLeft);
    connect(m_btnShiftRight, &QPushButton::clicked, this, &CWaveDlg::OnBnClickedShiftRight);
    connect(m_btnIntervalUp, &QPushButton::clicked, this, &CWaveDlg::OnBnClickedIntervalUp);
    connect(m_btnIntervalDown, &QPushButton::clicked, this, &CWaveDlg::OnBnClickedIntervalDown);
    m_btnRun = makeButton({});
    m_btnStop = makeButton({});
    // Run and Stop are enabled in turn: OnBnClickedRun swaps them, EndRecording swaps them back.
    m_btnStop->setEnabled(false);
    connect(m_btnRun, &QPushButton::clicked, this, &CWaveDlg::OnBnClickedRun);
    connect(m_btnStop, &QPushButton::clicked, this, &CWaveDlg::OnBnClickedStop);

    // The group boxes lie behind the controls they frame.
    for (QGroupBox* group : {m_grpData, m_grpScale, m_grpTime})
        group->lower();
    for (QGroupBox* group : m_grpChoice)
        group->lower();
}

// Writes the texts of the current language into the controls. This also replaces the channel names
// in the titles and the cursor readings with bare captions, so a caller that wants to keep them
// has to put them back, as LayoutControls does through KeepUnsavedRecording.
void CWaveDlg::SetTexts()
{
    for (int b = 0; b < kFunctionButtons; ++b)
        m_btnFunction[static_cast<std::size_t>(b)]->setText(
            QtUiText(m_pSoftLanguage, kFunctionTexts[static_cast<std::size_t>(b)]));
    m_btnRun->setText(QtUiText(m_pSoftLanguage, kUiRun));
    m_btnStop->setText(QtUiText(m_pSoftLanguage, kUiStop));
    m_grpData->setTitle(QtUiText(m_pSoftLanguage, kUiChannelDataGroup));
    m_grpScale->setTitle(QtUiText(m_pSoftLanguage, kUiChannelScalingGroup));
    m_grpTime->setTitle(QtUiText(m_pSoftLanguage, kUiTimeAxisGroup));
    m_staShift->setText(QtUiText(m_pSoftLanguage, kUiShift));
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        m_grpChoice[i]->setTitle(ChannelText(c, ""));
        m_staTitle[i]->setText(ChannelText(c, ":"));
        m_staScaleName[i]->setText(ChannelText(c, ":"));
        m_staZoom[i]->setText(QtUiText(m_pSoftLanguage, kUiZoom));
    }
    ClearCursorReadout();
    SetIntervalLabel();
}

void CWaveDlg::ClearCursorReadout()
{
    for (CStaX* label : m_staCursorValue)
        label->setText(QStringLiteral("       Value: "));
    m_staCursorTime->setText(QStringLiteral("        ") + QtUiText(m_pSoftLanguage, kUiTime) + QStringLiteral(":"));
}

QString CWaveDlg::ChannelText(int channel, const char* suffix) const
{
    // Channel 0 with the suffix ":" gives the language's channel word followed by " 1:". The
    // number is filled into its own small literal, so a percent sign in the language text is never
    // taken for a placeholder.
    return QtUiText(m_pSoftLanguage, kUiChannel) + QStringLiteral(" %1").arg(channel + 1) + QString::fromUtf8(suffix);
}

QComboBox* CWaveDlg::ChannelCombo(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_cboChannel[static_cast<std::size_t>(channel)] : nullptr;
}

// Takes the button's number, counted from 1, and gives null for a number outside 1 to
// kFunctionButtons.
CButX* CWaveDlg::FunctionButton(int number) const
{
    return number >= 1 && number <= kFunctionButtons ? m_btnFunction[static_cast<std::size_t>(number - 1)] : nullptr;
}

CButX* CWaveDlg::ColorButton(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_btnColor[static_cast<std::size_t>(channel)] : nullptr;
}

QPushButton* CWaveDlg::ScaleButton(int mode, int channel) const
{
    // The mode picks the row and the channel the column; either one out of range gives null
    // instead of an index past the array.
    if (mode < wave::kScaleUp || mode > wave::kZoomOut || channel < 0 || channel >= kChannels)
        return nullptr;
    return m_btnScale[static_cast<std::size_t>(mode)][static_cast<std::size_t>(channel)];
}

CStaX* CWaveDlg::ValueAxisLabel(int channel, int index) const
{
    if (channel < 0 || channel >= kChannels || index < 0 || index >= wave::kValueLabelCount)
        return nullptr;
    return m_staValueAxis[static_cast<std::size_t>(channel)][static_cast<std::size_t>(index)];
}

CStaX* CWaveDlg::TimeAxisLabel(int index) const
{
    return index >= 0 && index < wave::kTimeLabelCount ? m_staTimeAxis[static_cast<std::size_t>(index)] : nullptr;
}

CStaX* CWaveDlg::ChannelTitle(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_staTitle[static_cast<std::size_t>(channel)] : nullptr;
}

CStaX* CWaveDlg::CursorValueLabel(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_staCursorValue[static_cast<std::size_t>(channel)] : nullptr;
}

void CWaveDlg::ShowText(UiTextId text) const { platform::showMessage(UiText(m_pSoftLanguage, text)); }

// Shows a text as it is given, while ShowText looks its text up in the language table.
void CWaveDlg::ShowPlainText(const char* text) const
{
    platform::messageBoxes().show({text, platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}

// ---- layout and reset -----------------------------------------------------------------------

void CWaveDlg::LayoutControls()
{
    // Taken before SetTexts, which blanks the cursor labels; KeepUnsavedRecording writes these
    // readings back at the end.
    const CursorReadout readout = TakeCursorReadout();
    // The texts arrive after the login, long after the page was made.
    SetTexts();
    const int th = m_nTabHeight;
    const int tw = m_nTabWidth;
    // The button row is cut into six slots. On a page 960 wide a slot is 160, the first button
    // covers x 2 to 159 and the second 160 to 319, as Span takes inclusive corners.
    const int s = width() / 6;

    // The function buttons in one row below the tab bar.
    for (int k = 0; k < 5; ++k)
        m_btnFunction[static_cast<std::size_t>(k)]->setGeometry(Span(k == 0 ? 2 : k * s, 5, (k + 1) * s - 1, th + 5));
    CButX* mode = FunctionButton(kButtonRecordMode);
    CButX* reset = FunctionButton(kButtonReset);
    if (models::UsesExtendedProtocol(m_nDeviceModel)) {
        // The last slot holds both: recording mode and reset share it.
        const int middle = 5 * s + (s - 4) / 2;
        // At a page width of 960 the middle is 878, so recording mode covers x 801 to 877 and
        // reset 879 to 956.
        mode->setGeometry(Span(5 * s + 1, 5, middle - 1, th + 5));
        reset->setGeometry(Span(middle + 1, 5, 6 * s - 4, th + 5));
        mode->show();
    } else if (!models::IsKnown(m_nDeviceModel) || models::UsesRegisterProtocol(m_nDeviceModel)) {
        mode->hide();
        reset->setGeometry(Span(5 * s, 5, 6 * s - 4, th + 5));
    }

    // Left panel: the values under the cursor.
    m_grpData->setGeometry(Span(7, th + 13, tw + 8, th + 180));
    // Each channel takes 32 pixels, a title line and a value line. With four channels y ends at th
    // + 158, where the time label goes, still inside the box that ends at th + 180.
    int y = th + 30;
    for (int c = 0; c < kChannels; ++c) {
        m_staTitle[static_cast<std::size_t>(c)]->setGeometry(Span(17, y, tw + 5, y + 14));
        m_staCursorValue[static_cast<std::size_t>(c)]->setGeometry(Span(17, y + 15, tw + 5, y + 31));
        y += 32;
    }
    m_staCursorTime->setGeometry(Span(17, y, tw + 5, y + 19));

    // The channels' scaling.
    m_grpScale->setGeometry(Span(7, th + 184, tw + 8, th + 439));
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        // A channel takes two button rows, 26 apart, and channels follow each other every 61
        // pixels. The fourth one has its rows at th + 392 and th + 418; the lower ends at th +
        // 438, one pixel inside the group box.
        const int nameRow = th + 209 + 61 * c;
        const int zoomRow = nameRow + 26;
        m_staScaleName[i]->setGeometry(Span(13, nameRow + 2, 73, nameRow + 18));
        m_btnScale[wave::kScaleUp][i]->setGeometry(QRect(81, nameRow, 39, 21));
        m_btnScale[wave::kScaleDown][i]->setGeometry(QRect(128, nameRow, 39, 21));
        m_staZoom[i]->setGeometry(Span(13, zoomRow + 2, 73, zoomRow + 18));
        m_btnScale[wave::kZoomIn][i]->setGeometry(QRect(81, zoomRow, 39, 21));
        m_btnScale[wave::kZoomOut][i]->setGeometry(QRect(128, zoomRow, 39, 21));
    }

    // The time axis, Run and Stop.
    m_grpTime->setGeometry(Span(7, th + 443, tw + 8, th + 545));
    m_staShift->setGeometry(Span(12, th + 458, 132, th + 474));
    m_btnShiftLeft->setGeometry(Span(22, th + 475, 84, th + 497));
    m_btnShiftRight->setGeometry(Span(95, th + 475, 157, th + 497));
    m_staInterval->setGeometry(Span(12, th + 502, 132, th + 517));
    m_btnIntervalUp->setGeometry(Span(22, th + 519, 84, th + 541));
    m_btnIntervalDown->setGeometry(Span(95, th + 519, 157, th + 541));
    m_btnRun->setGeometry(Span(20, th + 561, 83, th + 591));
    m_btnStop->setGeometry(Span(97, th + 561, 160, th + 591));

    // The channel choice below the plot.
    for (int c = 0; c < kChannels; ++c) {
        // From here on the positions are fixed page coordinates, like those of the plot, and do
        // not move with the tab height as the left panel does.
        const std::size_t i = static_cast<std::size_t>(c);
        const int left = kChoiceGroupLeft[i];
        const int right = left + kChoiceGroupWidth - 1;
        m_grpChoice[i]->setGeometry(Span(left, 570, right, 610));
        m_cboChannel[i]->setGeometry(Span(left + 9, 582, right - 32, 603));
        m_btnColor[i]->setGeometry(Span(right - 27, 585, right - 3, 606));
    }

    // The value axes beside the plot and the time axis below it.
    for (int c = 0; c < kChannels; ++c) {
        // The first two channels have their axis left of the plot, the others right of it. Two
        // channels share a side, one label above and one below each grid line, 16 pixels apart.
        const int left = c < 2 ? 178 : 938;
        const bool upper = c % 2 == 0; // channels 1 and 3 above their grid lines
        for (int i = 0; i < wave::kValueLabelCount; ++i) {
            // The first five labels follow the grid at steps of 100; the label at index 5 is
            // pulled up instead of taking the next step. For channel 1 the tops are 37, 137, 237,
            // 337 and 437, then 524 rather than 537.
            const int top = i < 5 ? (upper ? 37 : 53) + 100 * i : (upper ? 524 : 540);
            m_staValueAxis[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]->setGeometry(
                Span(left, top, left + 45, top + 13));
        }
    }
    for (int i = 0; i < wave::kTimeLabelCount; ++i)
        m_staTimeAxis[static_cast<std::size_t>(i)]->setGeometry(QRect(218 + 100 * i, 555, 40, 14));

    // Another tab or a new connection must not take a recording the user has not kept.
    if (HoldsUnsavedRecording())
        KeepUnsavedRecording(readout);
    else
        ResetPage();
}

// Carries the user's choice in the combo boxes over to the connected kind's definitions and
// rebinds every channel record. Run passes true to have the page reset on the way; the recording
// mode passes false, because it has cleared the plot itself and sets its own timing.
void CWaveDlg::BindChosenChannelsToConnectedKind(bool resetPage)
{
    // Read before ResetPage, whose FillCombos puts every box back to its default choice.
    std::array<int, kChannels> chosen{};
    for (int c = 0; c < kChannels; ++c)
        chosen[static_cast<std::size_t>(c)] = m_cboChannel[static_cast<std::size_t>(c)]->currentIndex();
    if (resetPage)
        ResetPage();
    const std::span<const strWaveInfRec> definitions = Definitions();
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const int item = chosen[i];
        m_cboChannel[i]->setCurrentIndex(item);
        // Item 0 is the "NULL" entry, so item n stands for definition n - 1. A choice the
        // connected kind's table does not reach turns the channel off.
        if (item > 0 && static_cast<std::size_t>(item) <= definitions.size())
            wave::BindDefinition(m_Channels[i], c, item - 1, definitions[static_cast<std::size_t>(item - 1)],
                                 m_nDeviceModel);
        else
            m_Channels[i].bEnabled = 0;
        SetValueAxisLabels(c);
    }
    // From here Mode goes by the connected kind, and ShowsRecordingOfAnotherKind is false.
    m_nShownModel = m_nDeviceModel;
    SetChannelTitles();
}

// Run sets the flag before the first sample has come, so the flag alone does not prove a
// recording; the plot must hold data too.
bool CWaveDlg::HoldsUnsavedRecording() const { return m_bRecordingUnsaved && m_Plot.HasAnyData(); }

// True when nothing would be lost or when the user answers Yes; any other answer means the
// recording stays.
bool CWaveDlg::MayDropUnsavedRecording() const
{
    if (!HoldsUnsavedRecording())
        return true;
    return platform::messageBoxes().show({UiText(m_pSoftLanguage, kUiCloseWithUnsavedRecording),
                                          platform::MsgCaption::Application, platform::MsgButtons::YesNo, this})
           == platform::MsgAnswer::Yes;
}

CWaveDlg::CursorReadout CWaveDlg::TakeCursorReadout() const
{
    CursorReadout readout;
    for (int c = 0; c < kChannels; ++c)
        readout.values[static_cast<std::size_t>(c)] = m_staCursorValue[static_cast<std::size_t>(c)]->text();
    readout.time = m_staCursorTime->text();
    return readout;
}

// m_nShownModel is the kind whose channels and timing are on the page. It lags behind
// m_nDeviceModel when an unsaved recording was kept through a change of the connected kind.
bool CWaveDlg::ShowsRecordingOfAnotherKind() const { return m_Plot.HasAnyData() && m_nShownModel != m_nDeviceModel; }

void CWaveDlg::SetChannelTitles()
{
    for (int c = 0; c < kChannels; ++c) {
        const strChannelRec& channel = m_Channels[static_cast<std::size_t>(c)];
        m_staTitle[static_cast<std::size_t>(c)]->setText(
            ChannelText(c, ": ")
            + (channel.bEnabled != 0 ? QString::fromStdString(channel.Name) : QStringLiteral("NULL")));
    }
}

// The counterpart of ResetPage for a layout pass that must not lose a recording. It rebuilds
// everything SetTexts has overwritten, from the unchanged records and the saved readings.
void CWaveDlg::KeepUnsavedRecording(const CursorReadout& readout)
{
    EndGrowth();
    // The recording's channels, samples and timing stay as they are; only the choice for the
    // next Run follows the connected kind.
    if (ShowsRecordingOfAnotherKind())
        FillCombos();
    // SetTexts left only the bare captions; the names come back from the channel records, not from
    // the combo boxes, which may already list another kind's definitions.
    SetChannelTitles();
    for (int c = 0; c < kChannels; ++c) {
        SetValueAxisLabels(c);
        m_staCursorValue[static_cast<std::size_t>(c)]->setText(readout.values[static_cast<std::size_t>(c)]);
    }
    m_staCursorTime->setText(readout.time);
    SetIntervalLabel();
    SetTimeAxisLabels();
    RedrawPlot();
    update();
}

// Gives the definitions of the connected kind as a view into the main window's table, without
// copying them. The view is empty without a table, with a count of zero or less, or for an unknown
// kind. It must not be held while the table may change size.
std::span<const strWaveInfRec> CWaveDlg::Definitions() const
{
    const bool ext = models::UsesExtendedProtocol(m_nDeviceModel);
    const std::vector<strWaveInfRec>* table = ext ? m_pExtWaveInf : m_pWaveInf;
    const int count = ext ? m_nExtWaveInfCount : std::min(m_nWaveInfCount, kRegisterDefinitions);
    if (table == nullptr || count <= 0 || (!ext && !models::IsKnown(m_nDeviceModel)))
        return {};
    // The separately kept count may exceed the table, and span::first must not go past its end: a
    // count of 20 with 12 entries gives 12.
    return std::span<const strWaveInfRec>(*table).first(std::min(static_cast<std::size_t>(count), table->size()));
}

// The recording mode of what the page shows; axis labels and cursor times go by it, so a kept
// recording is still read in its own units.
std::optional<wave::RecordingMode> CWaveDlg::Mode() const { return wave::ModeOf(m_nShownModel, m_bCacheMode); }

// The mode the next Run would use, by the connected kind. It can differ from Mode only while the
// page shows another kind.
std::optional<wave::RecordingMode> CWaveDlg::RunMode() const { return wave::ModeOf(m_nDeviceModel, m_bCacheMode); }

// Puts the page into its starting state for the connected kind and drops the samples and the
// unsaved mark. It asks nothing, so a caller that must keep a recording has to check beforehand,
// as LayoutControls does.
void CWaveDlg::ResetPage()
{
    EndGrowth();
    const std::span<const strWaveInfRec> definitions = Definitions();
    for (int c = 0; c < kChannels; ++c) {
        strChannelRec& channel = m_Channels[static_cast<std::size_t>(c)];
        // Channel c starts with definition c, and FillCombos selects the matching item c + 1. With
        // only three definitions the fourth channel is turned off and its box shows "NULL".
        if (static_cast<std::size_t>(c) < definitions.size())
            wave::BindDefinition(channel, c, c, definitions[static_cast<std::size_t>(c)], m_nDeviceModel);
        else
            channel.bEnabled = 0;
    }
    FillCombos();
    for (int c = 0; c < kChannels; ++c)
        SetValueAxisLabels(c);
    // This and the cache flag must be set before Mode is asked below, since its answer depends on
    // both.
    m_nShownModel = m_nDeviceModel;
    // A reset records in real time again, kind 3 included.
    m_bCacheMode = false;
    if (const std::optional<wave::RecordingMode> mode = Mode()) {
        m_Timing = wave::DefaultTiming(*mode, 0);
        m_nInterval = 1;
        SetIntervalLabel();
    }
    SetTimeAxisLabels();
    // Makes the next paint build the grid picture again, with the painter the page has by then.
    m_bBackgroundReady = false;
    m_bValueView = false;
    m_bRecordingUnsaved = false;
    HideCursorLine();
    // The readings were of the samples that go now.
    ClearCursorReadout();
    m_Plot.ClearData();
    m_Plot.ResetWorkBitmap();
    update();
}

// Rebuilds the boxes as "NULL" followed by the definitions, so that item n is definition n - 1,
// and selects each channel's default. The user's choice is lost, which is why
// BindChosenChannelsToConnectedKind saves it first.
void CWaveDlg::FillCombos()
{
    const std::span<const strWaveInfRec> definitions = Definitions();
    for (int c = 0; c < kChannels; ++c) {
        QComboBox* combo = m_cboChannel[static_cast<std::size_t>(c)];
        combo->clear();
        combo->addItem(QStringLiteral("NULL"));
        for (const strWaveInfRec& definition : definitions)
            combo->addItem(QString::fromStdString(definition.Name));
        combo->setCurrentIndex(static_cast<std::size_t>(c) < definitions.size() ? c + 1 : 0);
    }
}

void CWaveDlg::SetValueAxisLabels(int channel)
{
    const std::size_t i = static_cast<std::size_t>(channel);
    const auto labels = wave::ValueLabels(m_Channels[i]);
    // Without labels for this channel the texts already shown stay.
    if (!labels)
        return;
    for (int j = 0; j < wave::kValueLabelCount; ++j)
        m_staValueAxis[i][static_cast<std::size_t>(j)]->setText(
            QString::fromStdString((*labels)[static_cast<std::size_t>(j)]));
}

void CWaveDlg::SetTimeAxisLabels()
{
    const std::optional<wave::RecordingMode> mode = Mode();
    if (!mode)
        return;
    const auto labels = wave::TimeLabels(m_Timing, *mode);
    for (int i = 0; i < wave::kTimeLabelCount; ++i)
        m_staTimeAxis[static_cast<std::size_t>(i)]->setText(
            QString::fromStdString(labels[static_cast<std::size_t>(i)]));
}

void CWaveDlg::SetIntervalLabel()
{
    // While no positive pixel time is set, the label is made from 100; the timing record itself is
    // not touched.
    const std::int64_t pixelTime = m_Timing.PixelTime > 0 ? m_Timing.PixelTime : 100;
    m_staInterval->setText(QtUiText(m_pSoftLanguage, kUiInterval) + QStringLiteral(": ")
                           + QString::fromStdString(wave::IntervalText(pixelTime)));
}

void CWaveDlg::SetChannelColor(int channel, WaveColor color)
{
    // The colour lives in the channel record; the labels and the button only follow it. That is
    // why the constructor and OnBnClickedColor need to settle just this one value.
    const std::size_t i = static_cast<std::size_t>(channel);
    m_Channels[i].Color = color;
    for (CStaX* label : m_staValueAxis[i])
        label->SetColors(color, kWhite);
    for (CStaX* label : {m_staTitle[i], m_staCursorValue[i], m_staScaleName[i], m_staZoom[i]})
        label->SetColors(color, kWhite);
    // A flat field of the channel's colour.
    m_btnColor[i]->SetLook({ToQColor(color), ToQColor(color), 0, m_btnColor[i]->m_crText});
}

// Takes the button's number counted from 1 and resets all other buttons, so at most one is
// highlighted.
void CWaveDlg::HighlightButton(int number)
{
    m_nHighlighted = number;
    for (int b = 1; b <= kFunctionButtons; ++b)
        FunctionButton(b)->SetLook(b == number ? kHighlightLook : kNormalLook);
    update();
}

// Switches what must stay still during a recording: scaling, time axis, channel choice and
// function buttons. The colour buttons stay usable, and Run and Stop are switched by their own
// handlers.
void CWaveDlg::EnableControls(bool enabled)
{
    for (const auto& row : m_btnScale)
        for (QPushButton* button : row)
            button->setEnabled(enabled);
    for (QPushButton* button : {m_btnShiftLeft, m_btnShiftRight, m_btnIntervalUp, m_btnIntervalDown})
        button->setEnabled(enabled);
    for (QComboBox* combo : m_cboChannel)
        combo->setEnabled(enabled);
    for (CButX* button : m_btnFunction)
        button->setEnabled(enabled);
}

// The common last step of scaling, zooming and shifting. Growth ends first, so that no later timer
// tick draws a partly grown curve over the new picture, and the cursor line goes because its
// position belonged to the old one.
void CWaveDlg::RedrawPlot()
{
    EndGrowth();
    m_Plot.RedrawAll();
    HideCursorLine();
    UpdatePlot();
}

// Removes only the line. The value view stays on, so the next mouse move inside the plot shows the
// line again.
void CWaveDlg::HideCursorLine()
{
    m_bCursorShown = false;
    m_nCursorX.reset();
}

void CWaveDlg::UpdatePlot()
{
    update(QRect(CWavePlot::kOriginX, CWavePlot::kOriginY, CWavePlot::kWidth, CWavePlot::kHeight));
}

// ---- growth of a loaded recording -----------------------------------------------------------

void CWaveDlg::StartGrowth()
{
    // The growth takes its length from the plot's loaded columns, so the loaded recording is drawn
    // before it starts.
    m_Plot.DrawLoaded();
    m_Growth.Start(m_Plot.LoadedColumns(), platform::currentClock().now());
    m_Plot.GrowLoaded(m_Growth.Shown());
    update();
    // The first step may already complete the growth, for example with nothing to show; then no
    // timer is needed.
    if (m_Plot.Growing())
        m_tmGrowth.start(static_cast<int>(m_GrowthFrame.count()), Qt::PreciseTimer, this);
    else
        m_tmGrowth.stop();
}

void CWaveDlg::AdvanceGrowthFrame()
{
    if (m_Plot.Growing()) {
        // The growth is advanced by the clock's time and not by counting ticks, so a late tick
        // does not put it behind.
        m_Plot.GrowLoaded(m_Growth.Advance(platform::currentClock().now()));
        UpdatePlot();
    }
    // Asked again because the step above may have been the last one.
    if (!m_Plot.Growing())
        m_tmGrowth.stop();
}

// Completes a running growth at once, so that the whole recording is drawn. It may be called at
// any time: stopping an idle timer does nothing, and without growth the plot is left alone.
void CWaveDlg::EndGrowth()
{
    m_tmGrowth.stop();
    if (m_Plot.Growing()) {
        m_Growth.Finish();
        m_Plot.FinishGrowth();
        UpdatePlot();
    }
}

void CWaveDlg::timerEvent(QTimerEvent* event)
{
    // The page shares its timer events with the base class, so every other timer id is passed on.
    if (event->timerId() == m_tmGrowth.timerId())
        AdvanceGrowthFrame();
    else
        TabPage::timerEvent(event);
}

void CWaveDlg::hideEvent(QHideEvent* event)
{
    // A hidden page needs no animation; when it is shown again the recording is there in full.
    EndGrowth();
    TabPage::hideEvent(event);
}

// ---- channel choice -------------------------------------------------------------------------

void CWaveDlg::OnChannelChosen(int channel, int item)
{
    if (channel < 0 || channel >= kChannels)
        return;
    const std::size_t i = static_cast<std::size_t>(channel);
    const std::span<const strWaveInfRec> definitions = Definitions();
    // A recording of another kind keeps its channels: the choice is bound at the next Run.
    if (ShowsRecordingOfAnotherKind()) {
        // Only the box is corrected here. The channel record still describes the kept samples and
        // must not change.
        if (item > 0 && ChosenInAnotherBox(channel, item)) {
            ShowText(kUiChannelTaken);
            m_cboChannel[i]->setCurrentIndex(0);
        }
        return;
    }
    strChannelRec& record = m_Channels[i];
    // Item 0 is "NULL" and an item past the table has no definition; both turn the channel off.
    if (item <= 0 || static_cast<std::size_t>(item) > definitions.size()) {
        record.bEnabled = 0;
        m_cboChannel[i]->setCurrentIndex(0);
        SetValueAxisLabels(channel);
        return;
    }
    // One definition may feed only one channel. The box that was just changed gives way and falls
    // back to "NULL"; the other keeps its choice.
    if (ChosenInAnotherBox(channel, item)) {
        ShowText(kUiChannelTaken);
        m_cboChannel[i]->setCurrentIndex(0);
        record.bEnabled = 0;
        SetValueAxisLabels(channel);
        return;
    }
    wave::BindDefinition(record, channel, item - 1, definitions[static_cast<std::size_t>(item - 1)], m_nDeviceModel);
    SetValueAxisLabels(channel);
}

// Several boxes may stand on "NULL" together, so callers rule out item 0 before asking.
bool CWaveDlg::ChosenInAnotherBox(int channel, int item) const
{
    for (int other = 0; other < kChannels; ++other)
        if (other != channel && m_cboChannel[static_cast<std::size_t>(other)]->currentIndex() == item)
            return true;
    return false;
}

// ---- run and stop ---------------------------------------------------------------------------

void CWaveDlg::OnBnClickedRun()
{
    if (!m_bOnline || !RunMode()) {
        ShowText(kUiConnectionNotOpen);
        return;
    }
    EndGrowth();
    // The channels may still be those of a kept recording of another kind (its samples shown,
    // or cleared since by a recording mode chosen): they are bound anew before a Run.
    if (m_nShownModel != m_nDeviceModel)
        BindChosenChannelsToConnectedKind(true);
    // Asked only now: the reset in the binding above turns cache mode off, which can change the
    // answer.
    const std::optional<wave::RecordingMode> mode = RunMode();
    m_btnRun->setEnabled(false);
    m_btnStop->setEnabled(true);
    m_nInterval = 1;
    m_nSampleCount = 0;
    // Set before any sample exists; HoldsUnsavedRecording also asks the plot for data, so a Run
    // that records nothing leaves nothing to protect.
    m_bRecordingUnsaved = true;
    m_nShownModel = m_nDeviceModel;
    m_Plot.ResetWorkBitmap();

    // Only cache mode keeps the delay, which OnBnClickedRecordMode left in the timing record. It
    // is read out first because DefaultTiming replaces the whole record.
    const int delay = *mode == wave::RecordingMode::ExtCache ? m_Timing.Delay : 0;
    m_Timing = wave::DefaultTiming(*mode, delay);
    SetIntervalLabel();
    // The delay is the progress's total; without one there is no progress to show.
    m_pProgress->m_nTotal = m_Timing.Delay;
    if (*mode == wave::RecordingMode::ExtCache && m_Timing.Delay != 0)
        ShowProgress();
    // Before the worker starts, so that its first message already comes to this page.
    CDeviceComm::SetNotifyWnd(Handle());

    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        strChannelRec& channel = m_Channels[i];
        const bool chosen = m_cboChannel[i]->currentIndex() != 0;
        QString title = ChannelText(c, ": ");
        if (chosen) {
            title += QString::fromStdString(channel.Name);
            // The worker is given m_ExtWave by address, so the codes must be in place before
            // StartWaveThread.
            m_ExtWave.ChannelCode(c) = channel.Addr;
        } else {
            title += QStringLiteral("NULL");
            channel.bEnabled = 0;
        }
        m_bShow[i] = chosen;
        m_staTitle[i]->setText(title);
    }

    m_Plot.SetRecords(&m_Channels, &m_Timing);
    m_Plot.ResetTimeAxis();
    m_Plot.ClearData();
    SetTimeAxisLabels();
    m_bValueView = false;
    HideCursorLine();
    // Locked before the worker starts, so that neither the channels nor the scaling change under a
    // running recording.
    EnableControls(false);
    update();

    if (!StartWaveThread()) {
        // Another worker holds the line, or the tables are too short: nothing records.
        HideProgress();
        EnableControls(true);
        m_btnRun->setEnabled(true);
        m_btnStop->setEnabled(false);
        return;
    }
    // Two separate facts: the worker is this page's own to stop, and arriving samples are to be
    // taken. The samples are queued messages, handled only after this handler returns, so setting
    // the flags after the start loses none.
    m_bWorkerRunning = true;
    m_bSampling = true;
}

// Hands the worker everything it needs in one request. The delay and m_ExtWave must already be set
// for this Run, and m_ExtWave must stay alive while the worker runs. False means that no worker
// was started.
bool CWaveDlg::StartWaveThread()
{
    // The register protocol samples the channel definitions; the extended protocol takes the
    // page's record and its recording mode.
    const bool extended = models::UsesExtendedProtocol(m_nDeviceModel);
    if (m_pComm == nullptr || (!extended && m_pWaveInf == nullptr))
        return false;
    WaveWorkerRequest request;
    if (m_pWaveInf != nullptr)
        request.WaveInf = *m_pWaveInf;
    request.Cache = m_bCacheMode;
    request.Delay = m_Timing.Delay;
    request.PageRecord = &m_ExtWave;
    request.Kind = m_nDeviceModel;
    request.StationAddr = m_nAddress;
    return m_pComm->StartWaveWorker(request) != nullptr;
}

void CWaveDlg::StopWaveThread()
{
    // The order matters: ask the worker to stop, wait until it has ended, then release it. The
    // queue is cleared only afterwards, since a worker still running could post another sample
    // behind the clearing. A worker that has already ended skips these steps, but its messages are
    // still removed.
    if (CDeviceComm::IsThreadRunning()) {
        CDeviceComm::StopThread();
        CDeviceComm::WaitThreadEnd();
        CDeviceComm::EndThread();
    }
    m_bWorkerRunning = false;
    platform::sleepMs(kStopSettleMs);
    // Every queued wave message goes, wherever it stands in the queue; nothing else does.
    RemovePosted({platform::WM_WAVE_DATA, platform::WM_WAVE_DATA_EXT});
}

void CWaveDlg::EndRecording()
{
    m_btnStop->setEnabled(false);
    m_btnRun->setEnabled(true);
    // The end time comes from the number of samples, and only while sampling, so a repeated call
    // does not overwrite it. This must stay ahead of the line that clears m_bSampling.
    if (m_bSampling)
        m_Timing.EndTime = wave::LastSampleTime(m_Timing, m_nSampleCount);
    EnableControls(true);
    m_bSampling = false;
    HideProgress();
}

void CWaveDlg::OnBnClickedStop()
{
    // Only this page's own worker is stopped; another page's is not this page's to end.
    if (m_bWorkerRunning)
        StopWaveThread();
    EndRecording();
}

void CWaveDlg::OnLinkLost()
{
    // The worker has ended by itself; what is left of it goes, with any data still queued.
    if (m_bWorkerRunning)
        StopWaveThread();
    EndRecording();
}

void CWaveDlg::ShowProgress()
{
    // Sets the box back to zero before it is shown, so it does not appear with the state of an
    // earlier recording.
    m_pProgress->OnProgress(0, 0);
    ProgressBoxPlacement::PlaceAsBar(*m_pProgress);
    m_pProgress->show();
    m_pProgress->raise();
}

void CWaveDlg::HideProgress() { m_pProgress->hide(); }

// ---- data messages --------------------------------------------------------------------------

void CWaveDlg::AppendSample(int delay, const std::array<std::int32_t, kChannels>& raw)
{
    // Counted for EndRecording, which derives the recording's end time from it.
    ++m_nSampleCount;
    m_Plot.AddSample(delay, raw);
    m_Plot.ScrollRealTime();
    UpdatePlot();
}

platform::LResult CWaveDlg::OnWaveData(platform::WParam wParam, platform::LParam lParam)
{
    CRegisterComm* comm = m_pRegComm;
    // A sample is taken only if it comes from this page's register object, that object is the
    // connected one, and a recording is running. Anything left over from another link or an ended
    // recording is dropped.
    if (comm == nullptr || comm != m_pComm || lParam != reinterpret_cast<platform::LParam>(comm) || !m_bSampling)
        return 0;
    // The values of exactly the pass that posted this message.
    WaveSampleQueue::Values values{};
    if (!comm->TakeWaveSample(wParam, values))
        return 0;
    std::array<std::int32_t, kChannels> raw{};
    for (std::size_t c = 0; c < raw.size(); ++c) {
        // The pass delivers values by definition index, and each channel picks its own: a channel
        // bound to index 5 takes values[5]. A channel that is off or has an index out of range
        // keeps 0, so the raw array always has a value for every channel.
        const int index = m_Channels[c].WaveInfIndex;
        if (m_Channels[c].bEnabled == 1 && index >= 0 && index < static_cast<int>(values.size()))
            raw[c] = values[static_cast<std::size_t>(index)];
    }
    AppendSample(0, raw);
    return 0;
}

platform::LResult CWaveDlg::OnWaveDataExt(platform::WParam wParam, platform::LParam lParam)
{
    CExtComm* comm = m_pExtComm;
    if (comm == nullptr || comm != m_pComm || lParam != reinterpret_cast<platform::LParam>(comm) || !m_bSampling)
        return 0;
    strExtWaveData wave;
    if (!comm->TakeWaveSample(wParam, wave))
        return 0;
    std::array<std::int32_t, kChannels> raw{};
    // Here the values are asked for by channel number, since the worker was given one code per
    // channel, not by definition index as in OnWaveData.
    for (int c = 0; c < kChannels; ++c)
        raw[static_cast<std::size_t>(c)] = wave.ChannelValue(c);
    // In real time every message is a sample; the remaining count and the value check below matter
    // only when a cache is read out.
    if (!m_bCacheMode) {
        AppendSample(0, raw);
        return 0;
    }
    if (wave.Remaining() == -1) {
        // The device has handed out its whole cache, also when it never held a sample.
        StopWaveThread();
        EndRecording();
        return 0;
    }
    // No samples yet: the message only reports how much remains, and the progress box shows it.
    if (wave.HasValues() == 0) {
        m_pProgress->OnProgress(CShowOnlyDlg::kRemainingCount, wave.Remaining());
        return 0;
    }
    // The first sample ends the waiting; for later ones, hiding a hidden box does nothing.
    HideProgress();
    AppendSample(comm->m_nWaveDelay, raw);
    return 0;
}

platform::LResult CWaveDlg::OnPlotScrolled(platform::WParam, platform::LParam)
{
    SetTimeAxisLabels();
    return 0;
}

platform::LResult CWaveDlg::OnCursorValues(platform::WParam, platform::LParam lParam)
{
    // The message carries only a pointer to the reading, so the sender must keep the reading alive
    // until this handler has returned.
    const auto* reading = reinterpret_cast<const wave::CursorReading*>(lParam);
    const std::optional<wave::RecordingMode> mode = Mode();
    if (reading == nullptr || !mode)
        return 0;
    const QString prefix = QtUiText(m_pSoftLanguage, kUiAtCursor) + QStringLiteral(": ");
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        m_staCursorValue[i]->setText(
            prefix + QString::fromStdString(wave::CursorValueText(reading->Values[i], m_Channels[i])));
    }
    m_staCursorTime->setText(prefix + QString::fromStdString(wave::CursorTimeText(reading->Time, *mode)));
    return 0;
}

platform::LResult CWaveDlg::OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    switch (id) {
    case platform::WM_WAVE_DATA:
        return OnWaveData(wParam, lParam);
    case platform::WM_WAVE_DATA_EXT:
        return OnWaveDataExt(wParam, lParam);
    case platform::WM_PLOT_SCROLLED:
        return OnPlotScrolled(wParam, lParam);
    case platform::WM_PLOT_CURSOR:
        return OnCursorValues(wParam, lParam);
    case platform::WM_WAVE_LOADED:
        return OnWaveLoaded(wParam, lParam);
    default:
        return 0;
    }
}

// ---- function buttons -----------------------------------------------------------------------

void CWaveDlg::OnBnClickedReset()
{
    // Offline the page and its recording stay as they are and only the highlight moves.
    if (m_bOnline)
        ResetPage();
    HighlightButton(kButtonReset);
}

void CWaveDlg::OnBnClickedRecordMode()
{
    HighlightButton(kButtonRecordMode);
    // Cancelling leaves the recording, the mode and the timing untouched; only the highlight has
    // moved.
    if (m_pTimeDlg->DoModal() != IDOK)
        return;
    EndGrowth();
    m_bValueView = false;
    HideCursorLine();
    // Stored before the rebinding below, which is called with false because a full ResetPage would
    // turn the chosen cache mode off again.
    m_bCacheMode = m_pTimeDlg->m_bCacheMode;
    m_Plot.ClearData();
    // A kept recording of another kind has gone: the page is the connected kind's again.
    if (m_nShownModel != m_nDeviceModel)
        BindChosenChannelsToConnectedKind(false);
    m_nInterval = 1;
    m_nSampleCount = 0;
    m_Plot.ResetWorkBitmap();
    // The next Run in cache mode takes its delay from this record, so the dialog's value is kept
    // here and nowhere else on the page.
    m_Timing = wave::DefaultTiming(m_bCacheMode ? wave::RecordingMode::ExtCache : wave::RecordingMode::ExtRealTime,
                                   m_pTimeDlg->m_nDelay);
    SetIntervalLabel();
    SetTimeAxisLabels();
    update();
}

// ---- scaling, window and colours ------------------------------------------------------------

void CWaveDlg::ScaleChannel(int mode, int channel)
{
    if (channel < 0 || channel >= kChannels)
        return;
    // False means the scaling could not be changed, so neither labels nor plot need redrawing.
    if (!wave::ScaleChannel(m_Channels[static_cast<std::size_t>(channel)], mode))
        return;
    SetValueAxisLabels(channel);
    RedrawPlot();
}

void CWaveDlg::OnBnClickedRestoreScale()
{
    HighlightButton(kButtonRestore);
    for (int c = 0; c < kChannels; ++c) {
        strChannelRec& channel = m_Channels[static_cast<std::size_t>(c)];
        // Only the shown range is set back, from the limits in the channel record; the samples are
        // not changed.
        channel.ShowMax = channel.MaxV;
        channel.ShowMin = channel.MinV;
        SetValueAxisLabels(c);
    }
    // The time axis back to one sample per column, and its labels with it.
    if (m_nInterval != 1 && m_Timing.TimeUnit > 0) {
        m_nInterval = 1;
        wave::ApplyInterval(m_Timing, m_nInterval);
        SetTimeAxisLabels();
        SetIntervalLabel();
    }
    RedrawPlot();
}

void CWaveDlg::OnBnClickedShiftLeft()
{
    // The button names the way the curve moves: to the left, which brings later time into view.
    // The data check comes first, so an empty plot leaves the timing unshifted.
    if (!m_Plot.HasAnyData() || !wave::ShiftLater(m_Timing))
        return;
    SetTimeAxisLabels();
    RedrawPlot();
}

void CWaveDlg::OnBnClickedShiftRight()
{
    // The reverse of OnBnClickedShiftLeft: the curve moves right and earlier time comes into view.
    if (!m_Plot.HasAnyData() || !wave::ShiftEarlier(m_Timing))
        return;
    SetTimeAxisLabels();
    RedrawPlot();
}

void CWaveDlg::OnBnClickedIntervalUp()
{
    // Without a positive time unit no timing has been set up, and there is nothing to stretch.
    if (m_Timing.TimeUnit <= 0)
        return;
    // The interval counts samples per column: at 3, one column covers three samples. The record's
    // timing is worked out again from it, then labels and plot follow.
    ++m_nInterval;
    wave::ApplyInterval(m_Timing, m_nInterval);
    SetTimeAxisLabels();
    RedrawPlot();
    SetIntervalLabel();
}

void CWaveDlg::OnBnClickedIntervalDown()
{
    // One sample per column is the closest view, so at an interval of 1 the button does nothing.
    if (m_nInterval - 1 < 1 || m_Timing.TimeUnit <= 0)
        return;
    --m_nInterval;
    wave::ApplyInterval(m_Timing, m_nInterval);
    SetTimeAxisLabels();
    RedrawPlot();
    SetIntervalLabel();
}

void CWaveDlg::OnBnClickedColor(int channel)
{
    if (channel < 0 || channel >= kChannels)
        return;
    // An empty chooser counts as a cancelled dialog.
    const std::optional<QColor> chosen =
        m_ChooseColor ? m_ChooseColor(ToQColor(m_Channels[static_cast<std::size_t>(channel)].Color), this)
                      : std::nullopt;
    if (chosen)
        SetChannelColor(channel, ToWaveColor(*chosen));
    setFocus();
}

// ---- context menu and value cursor ----------------------------------------------------------

bool CWaveDlg::InsidePlot(const QPoint& point) const
{
    // The top pixel row does not belong to the area, while the leftmost column does; the right and
    // bottom edges are the last pixels inside.
    return point.x() >= CWavePlot::kOriginX && point.x() <= CWavePlot::kOriginX + CWavePlot::kWidth - 1
           && point.y() >= CWavePlot::kOriginY + 1 && point.y() <= CWavePlot::kOriginY + CWavePlot::kHeight - 1;
}

void CWaveDlg::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The menu has its own fixed rectangle inside the page instead of InsidePlot, and it stays
    // closed during a recording, when channels must not be hidden or the value view switched.
    if (event->button() == Qt::RightButton && !m_bSampling && at.x() >= 234 && at.x() <= 932 && at.y() >= 51
        && at.y() <= 549)
        ShowContextMenu(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void CWaveDlg::ShowContextMenu(const QPoint& at)
{
    QMenu menu(this);
    for (int c = 0; c < kChannels; ++c) {
        // The text ids and the command numbers both count up by channel from their first one, so
        // each set must stay consecutive.
        QAction* action = menu.addAction(QtUiText(m_pSoftLanguage, kUiShowChannel1 + c));
        action->setCheckable(true);
        action->setChecked(m_bShow[static_cast<std::size_t>(c)]);
        action->setData(kMenuShowChannel1 + c);
    }
    QAction* values = menu.addAction(QtUiText(m_pSoftLanguage, kUiViewValues));
    values->setCheckable(true);
    values->setChecked(m_bValueView);
    values->setData(kMenuViewValues);
    // A menu closed without a choice gives null, and nothing happens.
    if (const QAction* chosen = menu.exec(at))
        OnMenuCommand(chosen->data().toInt());
}

void CWaveDlg::OnMenuCommand(int item)
{
    if (item >= kMenuShowChannel1 && item < kMenuShowChannel1 + kChannels) {
        const int c = item - kMenuShowChannel1;
        const std::size_t i = static_cast<std::size_t>(c);
        if (!m_Plot.HasChannelData(c))
            return;
        // Flips the channel's visibility, but a channel that is not enabled always ends up hidden.
        m_bShow[i] = m_Channels[i].bEnabled == 1 && !m_bShow[i];
        EndGrowth();
        m_Plot.RedrawShown(m_bShow);
        HideCursorLine();
        UpdatePlot();
        return;
    }
    if (item == kMenuViewValues && m_Plot.HasAnyData()) {
        if (m_bValueView) {
            m_bValueView = false;
            HideCursorLine();
            update();
        } else {
            // Nothing is drawn yet; the line appears with the next mouse move inside the plot.
            m_bValueView = true;
        }
    }
}

void CWaveDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bValueView) {
        const QPoint at = event->position().toPoint();
        if (InsidePlot(at)) {
            const bool shown = m_Plot.OnCursorMove(at.x(), m_bShow);
            // Once the line has been shown the flag stays set until HideCursorLine, even if a
            // later position gives no reading.
            if (!m_bCursorShown)
                m_bCursorShown = shown;
            m_nCursorX = at.x();
        } else {
            HideCursorLine();
        }
        update(QRect(CWavePlot::kOriginX, CWavePlot::kOriginY, CWavePlot::kWidth, CWavePlot::kHeight + 1));
    }
    QWidget::mouseMoveEvent(event);
}

// ---- painting -------------------------------------------------------------------------------

void CWaveDlg::paintEvent(QPaintEvent*)
{
    // The grid is drawn once and reused until ResetPage asks for it again. Without a painter the
    // background is plain black.
    if (!m_bBackgroundReady) {
        QImage grid(CWavePlot::kWidth, CWavePlot::kHeight, QImage::Format_RGB32);
        grid.fill(Qt::black);
        if (m_pPicDraw != nullptr) {
            QPainter painter(&grid);
            m_pPicDraw->DrawWaveGrid(painter, 0, 0, CWavePlot::kWidth, CWavePlot::kHeight);
        }
        m_Plot.SetBackground(grid);
        m_bBackgroundReady = true;
    }
    QPainter painter(this);
    // The cursor position is passed on only while the value view is on; otherwise the plot is
    // painted without a line.
    m_Plot.Paint(painter, m_bValueView ? m_nCursorX : std::nullopt);
}
