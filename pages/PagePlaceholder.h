#pragma once
// The common frame of a tab page until its own work fills it in: a white page that shows its
// title and swallows Enter, Esc and Space like every page of the program.
#include <QWidget>

class QLabel;

class PagePlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit PagePlaceholder(const QString& title, QWidget* parent = nullptr);
    ~PagePlaceholder() override;

    QString Title() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_pTitle;
};
