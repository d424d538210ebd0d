/*
 * Asks the page's questions with modal dialogs and reduces each outcome to a plain answer: true or
 * false for a confirmation, a path or an empty string for a document. No dialog outlives its call,
 * so no entry carries over to the next question.
 */
#include "pages/DataPagePrompts.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "widgets/CShowSureDlg.h"
#include "widgets/DialogResult.h"

namespace {

// The confirmation box of a kind asking the page's own question, which names what it acts on.
// A question longer than the box's message area makes the box taller rather than being cut.
class PageQuestion final : public CShowSureDlg {
public:
    PageQuestion(QWidget* parent, QString message) : CShowSureDlg(parent), m_strMessage(std::move(message)) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base goes first, so that the page's text replaces whatever the base puts in the
        // label.
        CShowSureDlg::showEvent(event);
        if (m_strMessage.isEmpty())
            return;
        QLabel* label = MessageLabel();
        label->setText(m_strMessage);
        if (m_bGrown)
            return;
        m_bGrown = true;
        // Measured at the label's present width: a label 40 high whose text needs 64 gives 24, and
        // the label, both buttons and the box's lower edge all shift by 24.
        const int grow = label->heightForWidth(label->width()) - label->height();
        if (grow <= 0)
            return;
        label->resize(label->width(), label->height() + grow);
        for (QPushButton* button : {Button1(), Button2()})
            button->move(button->x(), button->y() + grow);
        setFixedSize(width(), height() + grow);
    }

private:
    QString m_strMessage;
    bool m_bGrown = false;
};

} // namespace

// Keeps a reference to the caller's pointer, not a copy, so each box gets the table current when
// it is asked; that pointer must outlive this object.
DialogDataPagePrompts::DialogDataPagePrompts(QWidget* owner, const UiTextTable* const& softLanguage)
    : m_pOwner(owner), m_pSoftLanguage(softLanguage)
{
}

bool DialogDataPagePrompts::Confirm(int kind, const QString& message)
{
    PageQuestion dialog(m_pOwner, message);
    dialog.m_nKind = kind;
    dialog.m_pSoftLanguage = m_pSoftLanguage;
    return dialog.DoModal() == IDOK;
}

QString DialogDataPagePrompts::SaveDocumentPath(Document document, const QString& title, const QString& proposedName)
{
    const bool excel = document == Document::Excel;
    QFileDialog dialog(m_pOwner, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without an extension: "report" becomes "report.xls" for Excel.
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
