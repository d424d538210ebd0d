/*
 * Opens Qt's file dialogs and the record chooser modally; saving and opening differ only in the
 * modes set beforehand, and both then share one helper that applies the request and fetches the
 * path.
 */
#include "pages/PageStorageDialogs.h"

#include <QFileDialog>

#include "pages/CChooseDlg.h"

namespace {

QString Run(QFileDialog& dialog, const PageStorageDialogs::FileRequest& request)
{
    dialog.setNameFilters(request.filters);
    // An empty list has no front() to select, so the check must stay.
    if (!request.filters.isEmpty())
        dialog.selectNameFilter(request.filters.front());
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    // An accepted dialog can still be left without a selection; both cases give the empty string
    // that callers read as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

QString QtPageStorageDialogs::SaveFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing a file needs the user's yes (the dialog asks).
    return Run(dialog, request);
}

QString QtPageStorageDialogs::OpenFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts only a file that exists, so a mistyped name keeps the dialog open.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, request);
}

int QtPageStorageDialogs::RunChooser(CChooseDlg& chooser) { return chooser.DoModal(); }
