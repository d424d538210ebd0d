// The language page and the function-code page of the administration dialog: the device
// chosen in the list, the language workbooks going out to a translator and coming back into
// the user-defined language, and the function-code workbook of a model. Reading and writing the
// database is the data store's, reading and writing workbooks the file-exchange objects'.
#include "app/admin/CAdminDlg.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>

#include "app/admin/AdminFileDialogs.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "platform/MessageBoxService.h"
#include "records/DeviceModels.h"
#include "widgets/UiText.h"

namespace {

constexpr int kDeviceColumn = 0;
constexpr int kVersionColumn = 1;
constexpr int kAmendTimeColumn = 2;

// The models whose tables hold device texts and function codes.
bool hasDeviceTables(const std::string& device) { return models::UsesRegisterProtocol(models::FromTableWord(device)); }

// Year-month-day--hour-minute, without leading zeros: 5 March 2024, 9:07 gives 2024-3-5--9-7.
QString languageDate(const QDateTime& now)
{
    return QStringLiteral("%1-%2-%3--%4-%5")
        .arg(now.date().year())
        .arg(now.date().month())
        .arg(now.date().day())
        .arg(now.time().hour())
        .arg(now.time().minute());
}

std::string cellText(const QTableWidget* list, int row, int column)
{
    const QTableWidgetItem* item = list->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
}

} // namespace

AdminFileDialogs& CAdminDlg::FileDialogs()
{
    static QtAdminFileDialogs qtDialogs;
    return m_pFileDialogs != nullptr ? *m_pFileDialogs : qtDialogs;
}

// ---- the device list -----------------------------------------------------------------------

void CAdminDlg::ReadSelectedDevice()
{
    const int row = m_nSelectionMark;
    if (row < 0 || row >= m_pDeviceList->rowCount()) {
        m_strDevice.clear();
        m_strVersion.clear();
        m_strAmendTime.clear();
        return;
    }
    m_strDevice = cellText(m_pDeviceList, row, kDeviceColumn);
    m_strVersion = cellText(m_pDeviceList, row, kVersionColumn);
    m_strAmendTime = cellText(m_pDeviceList, row, kAmendTimeColumn);
}

// A click beside the rows selects nothing and keeps the row last selected.
void CAdminDlg::OnNMClickListDevice() { OnLvnItemchangedListDevice(); }

void CAdminDlg::OnLvnItemchangedListDevice()
{
    const int current = m_pDeviceList->currentRow();
    if (current >= 0 && m_pDeviceList->selectionModel()->isRowSelected(current, QModelIndex()))
        m_nSelectionMark = current;
    ReadSelectedDevice();
}

bool CAdminDlg::IsListed(const std::string& device, const std::string& version) const
{
    for (int row = 0; row < m_pDeviceList->rowCount(); ++row)
        if (cellText(m_pDeviceList, row, kDeviceColumn) == device
            && cellText(m_pDeviceList, row, kVersionColumn) == version)
            return true;
    return false;
}

// ---- languages ---------------------------------------------------------------------------------

void CAdminDlg::OnBnClickedRadioSoftLanguage() { m_nLanguageKind = LANGUAGE_EXPORT_SOFT; }

void CAdminDlg::OnBnClickedRadioDeviceLanguage() { m_nLanguageKind = LANGUAGE_EXPORT_DEVICE; }

void CAdminDlg::OnBnClickedExportLanguage()
{
    if (m_pDBOper == nullptr || m_pExcelDataIO == nullptr)
        return;
    if (m_nLanguageKind == LANGUAGE_EXPORT_NONE) {
        ShowUiMessage(kUiChooseLanguageKind);
        return;
    }
    m_saKeys.clear();
    m_saEnglish.clear();
    m_saTranslated.clear();
    QString name;
    // A list the data store could not read gives no workbook (it has said why, where it can).
    int read = 1;
    if (m_nLanguageKind == LANGUAGE_EXPORT_DEVICE) {
        if (m_strDevice.empty()) {
            ShowUiMessage(kUiChooseDeviceFirst);
            return;
        }
        if (hasDeviceTables(m_strDevice))
            read = m_pDBOper->ReadDeviceLanguage(m_strDevice, m_saKeys, m_saEnglish);
        else if (models::UsesExtendedProtocol(models::FromTableWord(m_strDevice)))
            read = m_pDBOper->ReadDeviceLanguageExt(m_strDevice, m_saKeys, m_saEnglish, m_saTranslated);
        name = QString::fromStdString(m_strDevice + "-" + m_strVersion + "-");
    } else {
        read = m_pDBOper->ReadSoftLanguage(m_saKeys, m_saEnglish);
        name = QStringLiteral("ZUNT-SoftWave-");
    }
    if (read != 1)
        return;
    const QString date = languageDate(m_CurrentTime());
    name += date + QStringLiteral("-Language");

    const QString path = FileDialogs().SaveWorkbook(this, QtUiText(m_pSoftLanguage, kUiSaveWorkbookTitle), name);
    if (path.isEmpty())
        return;
    // The writers show their own failures; success shows nothing.
    if (m_nLanguageKind == LANGUAGE_EXPORT_DEVICE)
        m_pExcelDataIO->WriteDeviceLanguageWorkbook(path.toStdString(), m_strDevice, m_strVersion, date.toStdString(),
                                                    m_saKeys, m_saEnglish);
    else
        m_pExcelDataIO->WriteSoftLanguageWorkbook(path.toStdString(), date.toStdString(), m_saKeys, m_saEnglish);
}

void CAdminDlg::OnBnClickedBrowseLanguage()
{
    const QString path = FileDialogs().OpenWorkbook(this, QtUiText(m_pSoftLanguage, kUiChooseWorkbookTitle));
    if (path.isEmpty())
        return;
    m_strLanguagePath = path.toStdString();
    static_cast<QLineEdit*>(Control(IDC_LANGUAGE_PATH))->setText(path);
    Control(IDC_IMPORT_LANGUAGE_OK)->setEnabled(true);
}

void CAdminDlg::OnBnClickedImportLanguageOk()
{
    if (m_pDBOper == nullptr || m_pExcelDataIO == nullptr || m_strLanguagePath.empty())
        return;
    // The workbook decides the kind; the radio buttons play no part. Reading it opens only the
    // workbook, so the data store's database stays open as it is.
    int kind = 0;
    std::string device;
    std::string version;
    if (!m_pExcelDataIO->ReadLanguageWorkbook(kind, m_strLanguagePath, device, version, m_saKeys, m_saTranslated))
        return;
    if (WriteImportedLanguage(kind, device, version))
        platform::messageBoxes().show({"OK", platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
    Control(IDC_IMPORT_LANGUAGE_OK)->setEnabled(false);
}

bool CAdminDlg::WriteImportedLanguage(int kind, const std::string& device, const std::string& version)
{
    if (kind == CExcelDataIO::LANGUAGE_WORKBOOK_SOFT)
        return m_pDBOper->WriteSoftLanguage(m_saKeys, m_saTranslated) == 1;
    // ZUNT0920 and unknown models have no device texts: nothing to write, and no "OK" for it.
    if (!hasDeviceTables(device)) {
        ShowUiMessage(kUiNoDeviceTextsToImport);
        return false;
    }
    if (!IsListed(device, version)) {
        ShowUiMessage(kUiWorkbookModelNotRegistered);
        return false;
    }
    return m_pDBOper->WriteDeviceLanguage(device, version, m_saKeys, m_saTranslated) == 1;
}

// ---- function codes ------------------------------------------------------------------------------

void CAdminDlg::OnBnClickedExportFunCode()
{
    if (m_nUserLimit != UL_SUPER || m_pFunCodeExport == nullptr)
        return;
    if (m_strDevice.empty()) {
        ShowUiMessage(kUiChooseDeviceFirst);
        return;
    }
    // Only these two models have function-code tables to export; any other row would export
    // another model's tables under its name.
    if (!hasDeviceTables(m_strDevice)) {
        ShowUiMessage(kUiFunCodeModelsOnly);
        return;
    }
    const int kind = models::FromTableWord(m_strDevice);
    // The tables are read before the file is chosen; a failed read (shown) writes nothing.
    if (!m_pFunCodeExport->ReadFunCodeTables(kind))
        return;
    const QString date = m_CurrentTime().date().toString(QStringLiteral("yyyyMMdd"));
    const QString name =
        QString::fromStdString(m_strDevice) + QStringLiteral("功能规范-") + QString::fromStdString(m_strVersion) + date;
    const QString path = FileDialogs().SaveWorkbook(this, QtUiText(m_pSoftLanguage, kUiSaveWorkbookTitle), name);
    if (path.isEmpty())
        return;
    // The exporter reports a failed save, and where the workbook is when no program shows it.
    m_pFunCodeExport->WriteFunCodeWorkbook(path.toStdString(), m_strVersion, date.toStdString(), kind);
}

void CAdminDlg::OnBnClickedBrowseFunCode()
{
    if (m_nUserLimit != UL_SUPER)
        return;
    const QString path = FileDialogs().OpenWorkbook(this, QtUiText(m_pSoftLanguage, kUiChooseWorkbookTitle));
    if (path.isEmpty())
        return;
    m_strFunCodePath = path.toStdString();
    static_cast<QLineEdit*>(Control(IDC_FUNCODE_PATH))->setText(path);
    Control(IDC_IMPORT_FUNCODE_OK)->setEnabled(true);
}

void CAdminDlg::OnBnClickedImportFunCodeOk()
{
    if (m_nUserLimit != UL_SUPER || m_pDBOper == nullptr || m_pExcelDataIO == nullptr || m_strFunCodePath.empty())
        return;
    // The reader and the import show why they stop; the button then stays enabled, so that the
    // user may try again once the workbook is mended.
    if (!m_pExcelDataIO->ReadFunCodeWorkbook(m_strFunCodePath))
        return;
    if (!m_pDBOper->IsDBOpen() && m_pDBOper->OpenDB("DBServer", DB_ACCESS) != 1)
        return;
    if (!m_pExcelDataIO->ImportDeviceModel(*m_pDBOper))
        return;
    FillDeviceList();
    Control(IDC_IMPORT_FUNCODE_OK)->setEnabled(false);
    platform::messageBoxes().show({"OK", platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}
