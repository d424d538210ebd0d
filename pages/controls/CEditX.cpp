/*
 * A plain-text editor with fixed colours that can be narrowed to one line; the single-line flag is
 * read at each key press.
 */
#include "pages/controls/CEditX.h"

#include <QKeyEvent>

CEditX::CEditX(QWidget* parent) : QPlainTextEdit(parent)
{
    QPalette colours = palette();
    // Each group has its own colours: without the Disabled one, a disabled field would turn to the
    // style's grey.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(colours);
    setBackgroundVisible(false);
}

void CEditX::SetSingleLine()
{
    m_bSingleLine = true;
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void CEditX::SetText(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(lines);
}

void CEditX::keyPressEvent(QKeyEvent* event)
{
    if (m_bSingleLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Ignored rather than accepted, so the key travels on to the parent widget.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
