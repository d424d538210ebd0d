#pragma once
// How the administration asks for the path of a workbook: Qt's file dialogs for a person,
// another implementation in tests.
#include <QString>

class QWidget;

class AdminFileDialogs {
public:
    virtual ~AdminFileDialogs() = default;
    // The path to save a workbook at, the proposed name given without its extension ".xls"
    // (a file already there only once the user agreed to replace it); empty when cancelled.
    virtual QString SaveWorkbook(QWidget* parent, const QString& title, const QString& proposedName) = 0;
    // An existing file to read a workbook from; empty when cancelled.
    virtual QString OpenWorkbook(QWidget* parent, const QString& title) = 0;
};

// Qt's dialogs with the filters of the administration's workbooks.
class QtAdminFileDialogs final : public AdminFileDialogs {
public:
    QString SaveWorkbook(QWidget* parent, const QString& title, const QString& proposedName) override;
    QString OpenWorkbook(QWidget* parent, const QString& title) override;
};
