// The parameter page's four snapshot commands: the whole parameter table stored in the
// database or written to a document, and a stored or written table loaded back for
// comparison with the device's values. A load leaves reading off, so that the list shows the
// loaded values with their marks until reading is switched on again.
#include "pages/CParamDlg.h"

#include <QDir>

#include <fstream>

#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CTxtDataIO.h"
#include "datastore/CAdoConn.h"
#include "pages/CChooseDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/ParamPagePrompts.h"
#include "pages/logic/DocumentFile.h"
#include "pages/logic/DocumentNames.h"
#include "pages/logic/param/ParamGroups.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"

namespace {

constexpr const char* kDoneText = "OK";
constexpr const char* kFailedText = "Err";

// The bit rows of the register models hold the terminal records in this order of kinds.
constexpr int kRegisterBitKinds[] = {PK_BITS_A, PK_BITS_C, PK_BITS_B};
// The extended protocol's bit rows take the records whose kind lies from 3 to 10, both ends
// included.
constexpr int kExtBitKindFirst = 3;
constexpr int kExtBitKindLast = 10;

// Four characters tell the readers apart: "a.XLS" gives ".xls", while "a.text" gives "text"
// without its dot, which is why the import compares with "text". "a.xlsx" gives "xlsx" and matches
// no reader.
QString LastFourLower(const QString& path) { return path.right(4).toLower(); }

} // namespace

// A null argument brings back the page's own dialogs. The page keeps the bare pointer, so a passed
// object must outlive its use here.
void CParamDlg::SetStorageDialogs(PageStorageDialogs* dialogs)
{
    m_pStorage = dialogs != nullptr ? dialogs : m_pOwnStorage.get();
}

// The parameter thread is stopped before the command reads or replaces the table. The command must
// then end with ResumeReadingAfterCommand or RestoreReading, or with ShowLoadedSnapshot when
// reading is meant to stay off.
void CParamDlg::BeginSnapshotCommand(int function)
{
    HighlightFunctionButton(function);
    StopParamThread();
    SetReadingStopped();
}

// Ends a storing command, whether or not anything was stored. The reading flag is set before the
// view is selected again and the caption after it; offline the view is still reselected, but
// reading stays off.
void CParamDlg::ResumeReadingAfterCommand()
{
    if (m_bOnline)
        m_bReadEnabled = true;
    ReselectView();
    if (m_bOnline)
        SetReadingCaption(true);
}

// Ends a load that was cancelled or failed. It differs from ResumeReadingAfterCommand in one call:
// the current view is shown again instead of being reselected.
void CParamDlg::RestoreReading()
{
    if (m_bOnline)
        m_bReadEnabled = true;
    ReshowCurrentView();
    if (m_bOnline)
        SetReadingCaption(true);
}

bool CParamDlg::ConfirmUnreadValues()
{
    return ParamGroups::AllValuesRead(Params()) || m_pPrompts->Confirm(kSureUnreadUpload);
}

// True means that reading is stopped and the caller must resume it; false means that the user
// declined and reading has been resumed here, so the caller just returns.
bool CParamDlg::BeginStoringCommand(int function)
{
    BeginSnapshotCommand(function);
    // The bit values go into the table before the check, so that both the unread test and the
    // stored table see them.
    CopyBitValuesToParams();
    if (ConfirmUnreadValues())
        return true;
    ResumeReadingAfterCommand();
    return false;
}

void CParamDlg::ShowLoadedSnapshot()
{
    // Reading stays off: the list shows the loaded values until reading is switched on.
    CopyParamsToBitRows();
    ReselectView();
    ShowPlainText(kDoneText);
}

// Empty when the snapshot fits this device. The model is compared first, so a snapshot that
// differs in both model and engine is reported as one of another model.
std::optional<UiTextId> CParamDlg::SnapshotMismatch(int kind, int engine) const
{
    if (kind != m_nDeviceModel)
        return kUiFileOtherModel;
    if (engine != m_nEngineType)
        return kUiMotorTypeMismatch;
    return std::nullopt;
}

// Matches by both address bytes, and the first bit row with the address wins. A record without
// such a row keeps its value.
void CParamDlg::CopyBitValuesToParams()
{
    if (!m_bTerminalRead)
        return;
    const std::span<strBitParamRec> bits = BitParams();
    for (strParamRec& record : Params())
        for (const strBitParamRec& bit : bits)
            if (bit.AddrHi == record.AddrHi && bit.AddrLo == record.AddrLo) {
                record.CurValue = bit.CurValue;
                break;
            }
}

// The way back goes by position, not by address: matching records fill the bit rows from row 0 on.
// Surplus records are dropped, and rows beyond the last match keep their former contents.
void CParamDlg::CopyParamsToBitRows()
{
    const std::span<strBitParamRec> bits = BitParams();
    std::size_t row = 0;
    const auto take = [&](const strParamRec& record, bool byId) {
        if (row >= bits.size())
            return;
        if (byId)
            bits[row].Id = record.Id;
        else
            bits[row].FunCode = record.FunCode;
        bits[row].CurValue = record.CurValue;
        ++row;
    };
    if (ExtendedProtocol()) {
        for (const strParamRec& record : Params())
            if (record.Kind >= kExtBitKindFirst && record.Kind <= kExtBitKindLast)
                take(record, true);
        return;
    }
    // One walk through the table per kind keeps the rows grouped: records of the kinds PK_BITS_B,
    // PK_BITS_A, PK_BITS_C in table order land in the rows as PK_BITS_A, PK_BITS_C, PK_BITS_B.
    for (const int kind : kRegisterBitKinds)
        for (const strParamRec& record : Params())
            if (record.Kind == kind)
                take(record, false);
}

// ---- the database ---------------------------------------------------------------------------

void CParamDlg::OnBnClickedUploadToDb()
{
    if (!BeginStoringCommand(kFnUploadToDb))
        return;
    if (m_pParams != nullptr) {
        CChooseDlg chooser(this);
        SetUpSnapshotChooser(chooser, CChooseDlg::kStoreSnapshot, kUiSaveToDatabase);
        chooser.m_strVersion = m_strVersion;
        chooser.m_hOwnerWnd = Handle();
        if (m_pStorage->RunChooser(chooser) == IDOK)
            ShowPlainText(kDoneText);
    }
    ResumeReadingAfterCommand();
}

// The chooser gets the page's own parameter table by pointer, and after a picked snapshot the page
// goes on with that same table.
void CParamDlg::SetUpSnapshotChooser(CChooseDlg& chooser, int mode, UiTextId title) const
{
    chooser.m_nMode = mode;
    chooser.m_nDeviceModel = m_nDeviceModel;
    chooser.m_nEngineType = m_nEngineType;
    chooser.m_pSoftLanguage = m_pSoftLanguage;
    chooser.m_nParamCount = m_nParamCount;
    chooser.m_pParams = m_pParams;
    chooser.m_strTitle = UiText(m_pSoftLanguage, title);
    chooser.m_pDBOper = m_pDBOper;
}

void CParamDlg::OnBnClickedImportFromDb()
{
    BeginSnapshotCommand(kFnImportFromDb);
    // Without a table no chooser opens, and the command ends as if it had been cancelled.
    int result = IDCANCEL;
    if (m_pParams != nullptr) {
        CChooseDlg chooser(this);
        SetUpSnapshotChooser(chooser, CChooseDlg::kPickSnapshot, kUiLoadFromDatabase);
        result = m_pStorage->RunChooser(chooser);
    }
    if (result != IDOK) {
        RestoreReading();
        return;
    }
    ShowLoadedSnapshot();
}

// ---- documents ------------------------------------------------------------------------------

void CParamDlg::OnBnClickedUploadToFile()
{
    if (!BeginStoringCommand(kFnUploadToFile))
        return;
    // One clock reading serves both the proposed name and the date in the workbook, so the two
    // cannot fall on different days around midnight.
    const std::tm now = documents::LocalNow();
    const std::string proposedName = documents::ParamFileName(m_nDeviceModel, now);
    if (m_pParams != nullptr) {
        if (m_pPrompts->Confirm(kSureDocumentKind))
            WriteParamWorkbook(proposedName, documents::DatePart(now));
        else
            WriteParamTxtFile(proposedName);
    }
    ResumeReadingAfterCommand();
}

void CParamDlg::WriteParamWorkbook(const std::string& proposedName, const std::string& datePart)
{
    const QString path =
        m_pStorage->SaveFile(this, {QtUiText(m_pSoftLanguage, kUiSaveAsWorkbook),
                                    {QStringLiteral("xls Files(*.xls)"), QStringLiteral("All Files(*.*)")},
                                    QStringLiteral("xls"),
                                    QString::fromStdString(proposedName)});
    if (path.isEmpty() || m_pExcelIO == nullptr)
        return;
    // A workbook that was not written has been explained by the writer, in one box.
    if (m_pExcelIO->WriteParamValueWorkbook(QDir::toNativeSeparators(path).toStdString(), m_nDeviceModel, m_nEngineType,
                                            m_strVersion, datePart, *m_pParams))
        ShowText(kUiSaved);
}

void CParamDlg::WriteParamTxtFile(const std::string& proposedName)
{
    const QString path =
        m_pStorage->SaveFile(this, {QtUiText(m_pSoftLanguage, kUiSaveAsTxt),
                                    {QStringLiteral("txt Files(*.txt)"), QStringLiteral("All Files(*.*)")},
                                    QStringLiteral("txt"),
                                    QString::fromStdString(proposedName)});
    if (path.isEmpty() || m_pTxtIO == nullptr)
        return;
    const documents::DocumentWrite result = documents::WriteDocument(path.toStdString(), [this](std::ostream& file) {
        return m_pTxtIO->WriteParamTxt(m_nDeviceModel, m_nEngineType, m_strVersion, *m_pParams, file);
    });
    ShowPlainText(
        documents::WriteResultText(m_pSoftLanguage, path.toStdString(), result, kDoneText, kFailedText).c_str());
}

// The ending of the path picks the reader, not the filter chosen in the dialog. An ending that
// neither branch knows leaves read false, and the page goes back to reading just as after a failed
// load.
void CParamDlg::OnBnClickedImportFromFile()
{
    BeginSnapshotCommand(kFnImportFromFile);
    const QString path = m_pStorage->OpenFile(
        this,
        {QtUiText(m_pSoftLanguage, kUiOpenParamDocument),
         {QStringLiteral("excel Files(*.xls)"), QStringLiteral("txt Files(*.txt)"), QStringLiteral("All Files(*.*)")},
         {},
         {}});
    if (path.isEmpty() || m_pParams == nullptr) {
        RestoreReading();
        return;
    }
    const QString ending = LastFourLower(path);
    bool read = false;
    if (ending == QStringLiteral(".xls"))
        read = ReadParamWorkbook(path.toStdString());
    else if (ending == QStringLiteral(".txt") || ending == QStringLiteral("text"))
        read = ReadParamTxtFile(path.toStdString());
    if (!read) {
        RestoreReading();
        return;
    }
    ShowLoadedSnapshot();
}

// Works in two steps: the check fetches model, engine and version and leaves the workbook open,
// and the table is read only if they fit. A snapshot of another device therefore never reaches
// m_pParams.
bool CParamDlg::ReadParamWorkbook(const std::string& path)
{
    if (m_pExcelIO == nullptr)
        return false;
    int kind = DM_NONE;
    int engine = ENGINE_UNKNOWN;
    std::string version;
    if (!m_pExcelIO->CheckParamValueWorkbook(path, kind, engine, version))
        return false;
    if (const std::optional<UiTextId> mismatch = SnapshotMismatch(kind, engine)) {
        m_pExcelIO->AdoConn()->CloseExcelRead(); // the check left it open for the table
        ShowText(*mismatch);
        return false;
    }
    return m_pExcelIO->ReadParamValueTable(kind, engine, version, *m_pParams);
}

// Head and body come from one stream, so the body reader goes on where the head reader stopped and
// the two calls must keep their order. The table is handed over for filling only after the
// mismatch test.
bool CParamDlg::ReadParamTxtFile(const std::string& path)
{
    if (m_pTxtIO == nullptr)
        return false;
    std::ifstream file;
    if (!documents::OpenDocument(path, file)) {
        ShowPlainText(documents::OpenFailureText(m_pSoftLanguage, path).c_str());
        return false;
    }
    int kind = DM_NONE;
    int engine = ENGINE_UNKNOWN;
    std::string version;
    bool cutShort = false;
    if (!m_pTxtIO->ReadParamTxtHead(kind, engine, version, file, &cutShort)) {
        // A file cut in its head is told as one cut later is; a wrong signature has had its box.
        if (cutShort)
            ShowText(kUiParamFileCutShort);
        return false;
    }
    if (const std::optional<UiTextId> mismatch = SnapshotMismatch(kind, engine)) {
        ShowText(*mismatch);
        return false;
    }
    return m_pTxtIO->ReadParamTxtBody(kind, engine, *m_pParams, file);
}
