#pragma once
// The frame of a tab page until its own work fills it in: a tab page that shows its title.
#include "pages/TabPage.h"

class QLabel;

class PagePlaceholder : public TabPage {
    Q_OBJECT
public:
    explicit PagePlaceholder(const QString& title, QWidget* parent = nullptr);
    ~PagePlaceholder() override;

    QString Title() const;

private:
    QLabel* m_pTitle;
};
