// The waveform page's storage commands: the recording exported to and imported from a TXT
// wave file, saved to and loaded from the database through the record chooser, and the
// channels of a loaded recording bound to the wave definitions of its model.
#include "pages/CWaveDlg.h"

#include <QComboBox>

#include <fstream>

#include "pages/CChooseDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/logic/DocumentFile.h"
#include "pages/logic/DocumentNames.h"
#include "pages/logic/wave/WaveLoad.h"
#include "pages/label/CStaX.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"
#include "records/DeviceModels.h"

namespace {

constexpr const char* kDoneText = "OK";
constexpr const char* kFailedText = "Err";
constexpr std::int64_t kCacheTimeUnit = 2;
constexpr std::int64_t kRealTimeExtTimeUnit = 40;

} // namespace

void CWaveDlg::SetStorageDialogs(PageStorageDialogs* dialogs)
{
    m_pStorage = dialogs != nullptr ? dialogs : m_pOwnStorage.get();
}

// ---- TXT ------------------------------------------------------------------------------------

void CWaveDlg::OnBnClickedExportTxt()
{
    HighlightButton(kButtonExport);
    if (!m_Plot.HasAnyData()) {
        ShowText(kUiNoWaveRecorded);
        return;
    }
    m_Plot.SetStorage(m_pTxtIO, m_pDBOper);
    const QString path = m_pStorage->SaveFile(
        this, {QtUiText(m_pSoftLanguage, kUiWaveExportTxt),
               {QStringLiteral("Host(*.txt)"), QStringLiteral("Host(*.*)")},
               QStringLiteral("txt"),
               QString::fromStdString(documents::WaveFileName(m_nShownModel, documents::LocalNow()))});
    if (path.isEmpty())
        return;
    const documents::DocumentWrite result = documents::WriteDocument(
        path.toStdString(), [this](std::ostream& file) { return m_Plot.SaveToTxt(m_nShownModel, file); });
    if (result == documents::DocumentWrite::kWritten)
        m_bRecordingUnsaved = false;
    ShowPlainText(
        documents::WriteResultText(m_pSoftLanguage, path.toStdString(), result, kDoneText, kFailedText).c_str());
}

void CWaveDlg::OnBnClickedImportTxt()
{
    HighlightButton(kButtonImport);
    const QString path =
        m_pStorage->OpenFile(this, {QStringLiteral("Open and choose"),
                                    {QStringLiteral("txt Files(*.txt)"), QStringLiteral("All Files(*.*)")},
                                    {},
                                    {}});
    if (path.isEmpty())
        return;
    std::ifstream file;
    if (!documents::OpenDocument(path.toStdString(), file)) {
        ShowPlainText(documents::OpenFailureText(m_pSoftLanguage, path.toStdString()).c_str());
        return;
    }
    // A recording still growing is shown whole before another replaces it (or the file is refused).
    EndGrowth();
    m_Plot.SetStorage(m_pTxtIO, m_pDBOper);
    // The reader changes nothing unless it accepts the whole file.
    if (!m_Plot.LoadFromTxt(m_bOnline, m_nDeviceModel, m_Channels, m_Timing, file))
        return;
    ShowLoadedRecording();
    StartGrowth();
}

// ---- database -------------------------------------------------------------------------------

void CWaveDlg::OnBnClickedSaveToDb()
{
    HighlightButton(kButtonSaveDb);
    if (!m_Plot.HasAnyData()) {
        ShowText(kUiNoWaveRecorded);
        return;
    }
    m_Plot.SetStorage(m_pTxtIO, m_pDBOper);
    CChooseDlg chooser(this);
    chooser.m_nMode = CChooseDlg::kStoreWave;
    chooser.m_pSoftLanguage = m_pSoftLanguage;
    // Stored as what it was recorded on, also after a connect to another kind.
    chooser.m_nDeviceModel = m_nShownModel;
    chooser.m_pChannels = &m_Channels;
    chooser.m_pWaveTiming = &m_Timing;
    chooser.m_strTitle = UiText(m_pSoftLanguage, kUiSaveToDatabase);
    chooser.m_pWavePlot = &m_Plot;
    chooser.m_pDBOper = m_pDBOper;
    chooser.m_hOwnerWnd = Handle();
    if (m_pStorage->RunChooser(chooser) == IDOK)
        m_bRecordingUnsaved = false;
}

void CWaveDlg::OnBnClickedLoadFromDb()
{
    HighlightButton(kButtonLoadDb);
    EndGrowth();
    m_bShow.fill(false);
    m_Plot.SetStorage(m_pTxtIO, m_pDBOper);
    CChooseDlg chooser(this);
    chooser.m_nMode = CChooseDlg::kPickWave;
    chooser.m_pSoftLanguage = m_pSoftLanguage;
    chooser.m_pChannels = &m_Channels;
    chooser.m_pWaveTiming = &m_Timing;
    chooser.m_strTitle = UiText(m_pSoftLanguage, kUiLoadFromDatabase);
    chooser.m_pWavePlot = &m_Plot;
    chooser.m_pDBOper = m_pDBOper;
    chooser.m_pWaveInf = m_pWaveInf;
    chooser.m_nWaveInfCount = m_nWaveInfCount;
    chooser.m_pWaveInfExt = m_pExtWaveInf;
    chooser.m_nWaveInfExtCount = m_nExtWaveInfCount;
    // While connected only recordings of the connected model's family are offered.
    chooser.m_bOnlyConnectedModel = m_bOnline;
    chooser.m_nDeviceModel = m_nDeviceModel;
    if (m_pStorage->RunChooser(chooser) != IDOK)
        return;
    m_nDeviceModel = chooser.m_nDeviceModel;
    ShowLoadedRecording();
    Send(platform::WM_WAVE_LOADED, 0, 0);
    StartGrowth();
}

// ---- after a load ---------------------------------------------------------------------------

void CWaveDlg::ShowLoadedRecording()
{
    // A loaded recording is one that was kept; it has taken the place of the samples before.
    m_bRecordingUnsaved = false;
    m_nShownModel = m_nDeviceModel;
    m_bValueView = false;
    HideCursorLine();
    // The readings were of the recording that went.
    ClearCursorReadout();
    m_Plot.ResetWorkBitmap();
    for (int c = 0; c < kChannels; ++c)
        m_bShow[static_cast<std::size_t>(c)] = m_Channels[static_cast<std::size_t>(c)].bEnabled != 0;
    if (!m_bOnline)
        FillCombos();
    for (QComboBox* combo : m_cboChannel)
        combo->setCurrentIndex(0);
    RebindChannels();
    if (m_Timing.TimeUnit == kCacheTimeUnit)
        m_bCacheMode = true;
    else if (m_Timing.TimeUnit == kRealTimeExtTimeUnit)
        m_bCacheMode = false;
    m_nInterval = 1;
    SetIntervalLabel();
    SetTimeAxisLabels();
    SetChannelTitles();
    for (int c = 0; c < kChannels; ++c)
        SetValueAxisLabels(c);
}

void CWaveDlg::RebindChannels()
{
    const std::span<const strWaveInfRec> definitions = Definitions();
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        strChannelRec& channel = m_Channels[i];
        if (channel.bEnabled == 0)
            continue;
        const int index = wave::FirstMatch(channel, definitions, m_nDeviceModel);
        if (index < 0) {
            // No definition knows it: its own limits are the ones to restore.
            channel.MaxV = channel.ShowMax;
            channel.MinV = channel.ShowMin;
            m_cboChannel[i]->setCurrentIndex(0);
            continue;
        }
        const strWaveInfRec& definition = definitions[static_cast<std::size_t>(index)];
        channel.ShowMax = channel.MaxV = definition.MaxV;
        channel.ShowMin = channel.MinV = definition.MinV;
        channel.Name = definition.Name;
        m_cboChannel[i]->setCurrentIndex(index + 1);
        if (models::UsesExtendedProtocol(m_nDeviceModel))
            m_ExtWave.ChannelCode(c) = channel.Addr;
        else
            channel.WaveInfIndex = index;
    }
}

platform::LResult CWaveDlg::OnWaveLoaded(platform::WParam, platform::LParam)
{
    const std::span<const strWaveInfRec> definitions = Definitions();
    int enabled = 0;
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        const strChannelRec& channel = m_Channels[i];
        if (channel.bEnabled != 0) {
            ++enabled;
            for (std::size_t d = 0; d < definitions.size(); ++d)
                if (wave::MatchesDefinition(channel, definitions[d], m_nDeviceModel)) {
                    m_cboChannel[i]->setCurrentIndex(static_cast<int>(d) + 1);
                    m_bShow[i] = true;
                }
        }
        SetValueAxisLabels(c);
    }
    // The combos after the enabled channels show nothing.
    if (enabled > 0)
        for (int c = enabled; c < kChannels; ++c)
            m_cboChannel[static_cast<std::size_t>(c)]->setCurrentIndex(0);
    return 0;
}
