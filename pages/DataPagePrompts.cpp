#include "pages/DataPagePrompts.h"

#include <QFileDialog>

#include "widgets/CShowSureDlg.h"
#include "widgets/DialogResult.h"

DialogDataPagePrompts::DialogDataPagePrompts(QWidget* owner, const UiTextTable* const& softLanguage)
    : m_pOwner(owner), m_pSoftLanguage(softLanguage)
{
}

bool DialogDataPagePrompts::Confirm(int kind)
{
    CShowSureDlg dialog(m_pOwner);
    dialog.m_nKind = kind;
    dialog.m_pSoftLanguage = m_pSoftLanguage;
    return dialog.DoModal() == IDOK;
}

QString DialogDataPagePrompts::SaveDocumentPath(Document document, const QString& title, const QString& proposedName)
{
    const bool excel = document == Document::Excel;
    QFileDialog dialog(m_pOwner, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(excel ? QStringLiteral("xls") : QStringLiteral("txt"));
    dialog.setNameFilters({excel ? QStringLiteral("xls Files(*.xls)") : QStringLiteral("txt Files(*.txt)"),
                           QStringLiteral("All Files(*.*)")});
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString DialogDataPagePrompts::OpenDocumentPath(const QString& title)
{
    return QFileDialog::getOpenFileName(m_pOwner, title, QString(),
                                        QStringLiteral("excel Files(*.xls);;txt Files(*.txt);;All Files(*.*)"));
}
