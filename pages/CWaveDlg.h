#pragma once
// The waveform page: up to four device values (channels) chosen from the connected model's
// wave definitions, recorded in real time (kinds 1, 2, 4 at 100 ms, kind 3 at 40 ms) or from a
// kind-3 device's high-speed cache after a delay, and drawn across the 700 x 500 plot. Beside
// the plot the value axes of the channels, below it the time axis; on the left the values
// under the cursor, the per-channel up, down and zoom buttons, the time window's shift and
// interval buttons, and Run and Stop. Every sample a worker pass took is taken exactly once.
// A loaded recording grows across the plot a slice per frame; a reset, a run, a new load or
// leaving the page ends the growth.
#include <QBasicTimer>
#include <QColor>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pages/CWavePlot.h"
#include "pages/TabPage.h"
#include "pages/logic/wave/WaveGrowth.h"
#include "pages/logic/wave/WaveTimeAxis.h"
#include "records/Records.h"
#include "records/WaveRecords.h"
#include "records/UiTextCatalogue.h"

class CButX;
class CDBOper;
class CDeviceComm;
class CExtComm;
class CPicDraw;
class CRegisterComm;
class CShowOnlyDlg;
class CShowTimeDlg;
class CStaX;
class CTxtDataIO;
class PageStorageDialogs;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CWaveDlg : public TabPage {
    Q_OBJECT
public:
    static constexpr int kChannels = kWaveChannelCount;
    // The register worker refreshes the first five definitions of kinds 1, 2 and 4.
    static constexpr int kRegisterDefinitions = 5;

    // The function buttons, numbered as the highlighted-button field counts them.
    enum FunctionButton : int {
        kButtonExport = 1,
        kButtonImport,
        kButtonRestore,
        kButtonSaveDb,
        kButtonLoadDb,
        kButtonRecordMode,
        kButtonReset,
    };
    static constexpr int kFunctionButtons = 7;
    // The context menu's items.
    enum MenuItem : int {
        kMenuShowChannel1 = 32776, // to 32779
        kMenuViewValues = 32780,
    };

    explicit CWaveDlg(QWidget* parent = nullptr);
    ~CWaveDlg() override;

    // --- called by the main window
    // Places every control and resets channels, time axis and samples; a recording that was
    // neither saved to the database nor exported stays on the page until the next Run.
    void LayoutControls();
    // Stop button; also before the main window shows another page, connects or disconnects.
    void OnBnClickedStop();

    // --- handlers (public for the main window's and the tests' calls)
    void OnBnClickedRun();
    void OnChannelChosen(int channel, int item);
    void OnBnClickedRecordMode();
    void OnBnClickedReset();
    void OnBnClickedRestoreScale();
    // The recording to and from a TXT wave file and the database.
    void OnBnClickedExportTxt();
    void OnBnClickedImportTxt();
    void OnBnClickedSaveToDb();
    void OnBnClickedLoadFromDb();
    // Replaces the file dialogs and the chooser's modal run (tests answer from a script).
    void SetStorageDialogs(PageStorageDialogs* dialogs);
    // Mode wave::kScaleUp .. wave::kZoomOut, channel 0 to 3.
    void ScaleChannel(int mode, int channel);
    void OnBnClickedShiftLeft();  // the window one division later
    void OnBnClickedShiftRight(); // one division earlier
    void OnBnClickedIntervalUp();
    void OnBnClickedIntervalDown();
    void OnBnClickedColor(int channel);
    // A context-menu item, as if chosen from the menu.
    void OnMenuCommand(int item);
    platform::LResult OnWaveData(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnWaveDataExt(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnCursorValues(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnPlotScrolled(platform::WParam wParam, platform::LParam lParam);
    // A recording was loaded: its channels' combos, display flags and value labels.
    platform::LResult OnWaveLoaded(platform::WParam wParam, platform::LParam lParam);

    // The next frame of a loaded recording's growth, as its timer runs it.
    void AdvanceGrowthFrame();
    bool Growing() const { return m_Plot.Growing(); }
    // The time between two frames of the growth (tests shorten it).
    void SetGrowthFrameInterval(std::chrono::milliseconds interval) { m_GrowthFrame = interval; }

    // The colour dialog; tests put a chooser of their own in its place. Nothing: cancelled.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    void SetColorChooser(ColorChooser chooser) { m_ChooseColor = std::move(chooser); }

    // --- what tests and the main window look at
    const WaveChannels& Channels() const { return m_Channels; }
    const strWaveTiming& Timing() const { return m_Timing; }
    const CWavePlot& Plot() const { return m_Plot; }
    CWavePlot& Plot() { return m_Plot; }
    std::int64_t SampleCount() const { return m_nSampleCount; }
    int IntervalFactor() const { return m_nInterval; }
    bool CacheMode() const { return m_bCacheMode; }
    bool CursorShown() const { return m_bCursorShown; }
    const CWavePlot::ChannelFlags& DisplayFlags() const { return m_bShow; }
    CShowOnlyDlg* ProgressDialog() const { return m_pProgress.get(); }
    CShowTimeDlg* RecordModeDialog() const { return m_pTimeDlg; }
    QPushButton* RunButton() const { return m_btnRun; }
    QPushButton* StopButton() const { return m_btnStop; }
    QComboBox* ChannelCombo(int channel) const;
    CButX* FunctionButton(int number) const;
    CButX* ColorButton(int channel) const;
    QPushButton* ScaleButton(int mode, int channel) const;
    QPushButton* ShiftLeftButton() const { return m_btnShiftLeft; }
    QPushButton* IntervalUpButton() const { return m_btnIntervalUp; }
    CStaX* ValueAxisLabel(int channel, int index) const;
    CStaX* TimeAxisLabel(int index) const;
    CStaX* ChannelTitle(int channel) const;
    CStaX* CursorValueLabel(int channel) const;
    CStaX* CursorTimeLabel() const { return m_staCursorTime; }
    CStaX* IntervalLabel() const { return m_staInterval; }
    int HighlightedButton() const { return m_nHighlighted; }
    // A recording made here that was neither saved to the database nor exported.
    bool HoldsUnsavedRecording() const;
    // The model the recording on the page belongs to: the one it was recorded on or loaded
    // from, which a kept recording keeps across a connect to another kind.
    int ShownModel() const { return m_nShownModel; }
    // Before the program closes: true when nothing unsaved would go, or the user lets it go.
    bool MayDropUnsavedRecording() const;

    // --- fields the main window writes
    bool m_bValueView = false;
    bool m_bSampling = false;
    int m_nDeviceModel = DM_NONE;
    int m_nAddress = 1;
    std::string m_strVersion;
    CRegisterComm* m_pRegComm = nullptr;
    CExtComm* m_pExtComm = nullptr;
    // The protocol object of the connected kind (one of the two above), chosen at connect: the
    // wave worker starts through it; each data handler takes the samples of its own protocol.
    CDeviceComm* m_pComm = nullptr;
    CPicDraw* m_pPicDraw = nullptr;
    CDBOper* m_pDBOper = nullptr;
    CTxtDataIO* m_pTxtIO = nullptr;
    std::vector<strWaveInfRec>* m_pWaveInf = nullptr;
    int m_nWaveInfCount = 0;
    std::vector<strWaveInfRec>* m_pExtWaveInf = nullptr;
    int m_nExtWaveInfCount = 0;
    const UiTextTable* m_pSoftLanguage = nullptr;
    int m_nTabHeight = 0;
    int m_nTabWidth = 0;

protected:
    platform::LResult OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam) override;
    // A lost link ends the recording with the samples taken.
    void OnLinkLost() override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Leaving the page ends a growth: the recording is shown whole.
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void SetTexts();
    void ShowText(UiTextId text) const;
    void ShowPlainText(const char* text) const;
    QString ChannelText(int channel, const char* suffix) const;

    // The definitions offered for the connected kind: kinds 1, 2, 4 the first five.
    std::span<const strWaveInfRec> Definitions() const;
    // The recording mode of the recording shown, and the one the connected kind records in.
    std::optional<wave::RecordingMode> Mode() const;
    std::optional<wave::RecordingMode> RunMode() const;
    void ResetPage();
    // The values under the cursor as the labels show them.
    struct CursorReadout {
        std::array<QString, kWaveChannelCount> values;
        QString time;
    };
    CursorReadout TakeCursorReadout() const;
    // An unsaved recording kept across a new layout is shown as it was: its curves, its
    // channels' titles and axes, and the values read under the cursor. After a connect to
    // another kind it stays what it was recorded on; the choice boxes then offer the
    // connected kind's definitions for the next Run, which binds them.
    void KeepUnsavedRecording(const CursorReadout& readout);
    // The page shows a recording of another kind than the connected one.
    bool ShowsRecordingOfAnotherKind() const;
    // The channel titles of the channels as they are.
    void SetChannelTitles();
    void FillCombos();
    // Whether a channel box other than `channel`'s has `item` chosen.
    bool ChosenInAnotherBox(int channel, int item) const;
    void SetValueAxisLabels(int channel);
    void SetTimeAxisLabels();
    void SetIntervalLabel();
    void SetChannelColor(int channel, WaveColor color);
    void HighlightButton(int number);
    void EnableControls(bool enabled);
    void RedrawPlot();
    void UpdatePlot();
    // No cursor line until the mouse next moves over the plot. Every redraw takes it away: the
    // new picture covers it, and a line left standing would claim a reading its column no
    // longer stands for.
    void HideCursorLine();
    // The cursor value lines and the cursor time as before the first reading.
    void ClearCursorReadout();
    // The loaded recording grows across the plot from now on; ending it shows it whole.
    void StartGrowth();
    void EndGrowth();

    bool StartWaveThread();
    // Stops this page's worker and drops its data messages still queued here.
    void StopWaveThread();
    // What Stop, the end of the cache and a lost link share.
    void EndRecording();
    void AppendSample(int delay, const std::array<std::int32_t, kChannels>& raw);
    void ShowProgress();
    void HideProgress();
    void ShowContextMenu(const QPoint& at);
    bool InsidePlot(const QPoint& point) const;
    // After a load (CWaveDlgStorage.cpp): the page shows the loaded recording.
    void ShowLoadedRecording();
    // The loaded channels bound to the first matching definition of the page's kind.
    void RebindChannels();
    // Binds the channels chosen in the boxes to the connected kind's definitions, the page reset
    // first where asked, and makes the page the connected kind's.
    void BindChosenChannelsToConnectedKind(bool resetPage);

    // Controls.
    std::array<CButX*, kFunctionButtons> m_btnFunction{};
    std::array<CButX*, kChannels> m_btnColor{};
    std::array<QComboBox*, kChannels> m_cboChannel{};
    std::array<QGroupBox*, kChannels> m_grpChoice{};
    QPushButton* m_btnRun = nullptr;
    QPushButton* m_btnStop = nullptr;
    QGroupBox* m_grpData = nullptr;
    QGroupBox* m_grpScale = nullptr;
    QGroupBox* m_grpTime = nullptr;
    std::array<CStaX*, kChannels> m_staTitle{};
    std::array<CStaX*, kChannels> m_staCursorValue{};
    CStaX* m_staCursorTime = nullptr;
    std::array<CStaX*, kChannels> m_staScaleName{};
    std::array<CStaX*, kChannels> m_staZoom{};
    std::array<std::array<QPushButton*, kChannels>, 4> m_btnScale{}; // by scaling mode
    QLabel* m_staShift = nullptr;
    QPushButton* m_btnShiftLeft = nullptr;
    QPushButton* m_btnShiftRight = nullptr;
    CStaX* m_staInterval = nullptr;
    QPushButton* m_btnIntervalUp = nullptr;
    QPushButton* m_btnIntervalDown = nullptr;
    std::array<std::array<CStaX*, 6>, kChannels> m_staValueAxis{};
    std::array<CStaX*, wave::kTimeLabelCount> m_staTimeAxis{};

    // State.
    bool m_bWorkerRunning = false;
    // Set by Run; a save to the database, an export, a load or a reset clears it.
    bool m_bRecordingUnsaved = false;
    int m_nShownModel = DM_NONE; // see ShownModel
    bool m_bBackgroundReady = false;
    CWavePlot::ChannelFlags m_bShow{};
    bool m_bCursorShown = false;
    std::optional<int> m_nCursorX;
    bool m_bCacheMode = false;
    WaveChannels m_Channels{};
    strWaveTiming m_Timing{};
    strExtWaveData m_ExtWave{};
    int m_nInterval = 1;
    std::int64_t m_nSampleCount = 0;
    int m_nHighlighted = 0;
    CWavePlot m_Plot;
    std::unique_ptr<CShowOnlyDlg> m_pProgress;
    CShowTimeDlg* m_pTimeDlg = nullptr;
    QBasicTimer m_tmGrowth;
    wave::GrowthSchedule m_Growth;
    std::chrono::milliseconds m_GrowthFrame = wave::GrowthSchedule::kFrameInterval;
    ColorChooser m_ChooseColor;
    std::unique_ptr<PageStorageDialogs> m_pOwnStorage;
    PageStorageDialogs* m_pStorage;
};
