#pragma once
// The base of the program's small dialogs: a frameless window on a white background that
// paints its own caption bar and frame (DrawTitleBar), is dragged by its caption, swallows the
// key-downs of Esc and Space (and of Enter where the dialog asks for it) for every control in
// it, and ends with IDOK or IDCANCEL. Controls are placed in client coordinates, below the
// caption band and inside the frame.
#include <QDialog>
#include <QRect>
#include <QString>

#include "widgets/SwallowedKeys.h"
#include "widgets/TitleBar.h"

class CaptionedDialog : public QDialog {
    Q_OBJECT
public:
    using EnterKey = ::EnterKey;

    CaptionedDialog(QWidget* parent, EnterKey enterKey);

    // Runs the dialog modally: IDOK or IDCANCEL.
    int DoModal();

    // The title drawn in the caption bar; empty draws none.
    void SetTitle(const QString& title);
    QString Title() const { return m_strTitle; }

    // Sizes the window so that its client area is `client` pixels.
    void SetClientSize(QSize client);
    // A rectangle in client coordinates, as a rectangle of the window.
    static QRect ClientToWindow(const QRect& client);

    // Ends the dialog with IDCANCEL (a window-manager close ends it the same way).
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterKey m_enterKey;
    QString m_strTitle;
};
