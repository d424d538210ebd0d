/*
 * Fills the page with one centred 16-point title; the label is the page's child, so Qt deletes it,
 * and it holds the only copy of the title.
 */
#include "pages/PagePlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

PagePlaceholder::PagePlaceholder(const QString& title, QWidget* parent) : TabPage(parent), m_pTitle(new QLabel(title, this))
{
    m_pTitle->setAlignment(Qt::AlignCenter);
    QFont font = m_pTitle->font();
    font.setPointSize(16);
    m_pTitle->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitle);
}

PagePlaceholder::~PagePlaceholder() = default;

QString PagePlaceholder::Title() const
{
    return m_pTitle->text();
}
