#pragma once
// A text field with its own colours: black text on a white ground, whatever the style or the
// page around it. One line or several; the fault-help page shows its texts in two of them.
#include <QPlainTextEdit>

class CEditX : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CEditX(QWidget* parent = nullptr);

    // One line of text: no wrapping, no scroll bars, Enter adds nothing.
    void SetSingleLine();

    QString Text() const { return toPlainText(); }
    // Takes line breaks as "\r\n" or a bare line feed.
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_bSingleLine = false;
};
