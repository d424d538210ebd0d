#include "pages/PagePlaceholder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

PagePlaceholder::PagePlaceholder(const QString& title, QWidget* parent) : QWidget(parent), m_pTitle(new QLabel(title, this))
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_pTitle->setAlignment(Qt::AlignCenter);
    QFont font = m_pTitle->font();
    font.setPointSize(16);
    m_pTitle->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitle);
    hide();
}

PagePlaceholder::~PagePlaceholder() = default;

QString PagePlaceholder::Title() const
{
    return m_pTitle->text();
}

void PagePlaceholder::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
