#pragma once
// The questions the data-management page asks: the confirmation box of a kind and the paths of
// the documents it exports and imports. The program asks them with its dialogs; tests answer
// from a script.
#include <QString>

#include "records/UiTextCatalogue.h"

class QWidget;

class DataPagePrompts {
public:
    enum class Document { Txt, Excel };

    virtual ~DataPagePrompts() = default;
    // The confirmation box of that kind (CShowSureDlg): true on its first button. A message,
    // when not empty, is asked in place of the kind's own text.
    virtual bool Confirm(int kind, const QString& message) = 0;
    // Where to write a document, proposing a name without its extension (a file already there
    // only once the user agreed to replace it); empty when cancelled.
    virtual QString SaveDocumentPath(Document document, const QString& title, const QString& proposedName) = 0;
    // A document to read; empty when cancelled.
    virtual QString OpenDocumentPath(const QString& title) = 0;
};

// The program's own dialogs.
class DialogDataPagePrompts final : public DataPagePrompts {
public:
    DialogDataPagePrompts(QWidget* owner, const UiTextTable* const& softLanguage);

    bool Confirm(int kind, const QString& message) override;
    QString SaveDocumentPath(Document document, const QString& title, const QString& proposedName) override;
    QString OpenDocumentPath(const QString& title) override;

private:
    QWidget* m_pOwner;
    const UiTextTable* const& m_pSoftLanguage;
};
