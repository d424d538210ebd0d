/*
 * Runs Qt's file dialogs modally to ask for a workbook's path, once for saving and once for
 * opening; a cancelled dialog and an empty selection both come back as an empty string.
 */
#include "app/admin/AdminFileDialogs.h"

#include <QFileDialog>

QString QtAdminFileDialogs::SaveWorkbook(QWidget* parent, const QString& title, const QString& proposedName)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends this suffix when the typed name has none, so "report" comes back as "report.xls".
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.setNameFilters({QStringLiteral("Excel File(*.xls)"), QStringLiteral("All Files(*.*)")});
    dialog.selectFile(proposedName + QStringLiteral(".xls"));
    // Replacing a file needs the user's yes (the dialog asks).
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString QtAdminFileDialogs::OpenWorkbook(QWidget* parent, const QString& title)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The second filter lets files with other extensions be picked, so the returned path need not
    // end in ".xls".
    dialog.setNameFilters({QStringLiteral("dat (*.xls)"), QStringLiteral("All Files(*.*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}
