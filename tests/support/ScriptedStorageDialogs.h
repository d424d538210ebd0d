#pragma once
// A page's storage dialogs answered from a script, for the tests of the pages' save and load
// commands: the file dialogs return set paths (and note what was asked), and the chooser types a
// name or picks a row and presses OK, or is cancelled.
#include <string>
#include <vector>

#include <QLineEdit>
#include <QString>

#include "pages/CChooseDlg.h"
#include "pages/PageStorageDialogs.h"
#include "widgets/DialogResult.h"

namespace testsupport {

class ScriptedStorageDialogs : public PageStorageDialogs {
public:
    QString SaveFile(QWidget*, const FileRequest& request) override
    {
        requests.push_back(request);
        return QString::fromStdString(savePath);
    }
    QString OpenFile(QWidget*, const FileRequest& request) override
    {
        requests.push_back(request);
        return QString::fromStdString(openPath);
    }
    int RunChooser(CChooseDlg& chooser) override
    {
        chooser.OnInitDialog();
        ++chooserRuns;
        if (cancel)
            return IDCANCEL;
        if (!name.empty())
            chooser.NameEdit()->setText(QString::fromStdString(name));
        if (row >= 0)
            chooser.SelectRow(row);
        chooser.OnBnClickedOk();
        // A chooser that stayed open is one the user cancels.
        return chooser.result() == IDOK ? IDOK : IDCANCEL;
    }
    std::vector<FileRequest> requests;
    std::string savePath;
    std::string openPath;
    std::string name;
    int row = -1;
    bool cancel = false;
    int chooserRuns = 0;
};

} // namespace testsupport
