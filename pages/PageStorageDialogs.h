#pragma once
// How the parameter and waveform pages ask where a document goes or comes from, and how they
// run the record chooser: Qt's file dialogs and the modal chooser for a person, scripted
// answers in tests.
#include <QString>
#include <QStringList>

class CChooseDlg;
class QWidget;

class PageStorageDialogs {
public:
    struct FileRequest {
        QString title;
        QStringList filters;   // "txt Files(*.txt)", ...; the first is selected
        QString defaultSuffix; // added to a name typed without one
        QString proposedName;  // save dialogs: the file name offered
    };

    virtual ~PageStorageDialogs() = default;
    // The path to write (a file already there only once the user agreed to replace it);
    // empty when cancelled.
    virtual QString SaveFile(QWidget* parent, const FileRequest& request) = 0;
    // An existing file to read; empty when cancelled.
    virtual QString OpenFile(QWidget* parent, const FileRequest& request) = 0;
    // Runs the chooser the page has filled in: IDOK or IDCANCEL.
    virtual int RunChooser(CChooseDlg& chooser) = 0;
};

class QtPageStorageDialogs final : public PageStorageDialogs {
public:
    QString SaveFile(QWidget* parent, const FileRequest& request) override;
    QString OpenFile(QWidget* parent, const FileRequest& request) override;
    int RunChooser(CChooseDlg& chooser) override;
};
