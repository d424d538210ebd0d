#pragma once
// The program's one question box: a short message chosen by a kind and two buttons. Button 1
// ends it with IDOK, button 2 with IDCANCEL; Enter presses the focused (by default the first)
// button, Esc and Space do nothing.
#include <QString>

#include <string>
#include <vector>

#include "records/UiTextCatalogue.h"
#include "widgets/CaptionedDialog.h"

class QLabel;
class QPushButton;

class CShowSureDlg : public CaptionedDialog {
    Q_OBJECT
public:
    explicit CShowSureDlg(QWidget* parent = nullptr);
    ~CShowSureDlg() override;

    int m_nKind = 0; // 1..12; always set by the caller
    const UiTextTable* m_pSoftLanguage = nullptr;

    // The message and the two button texts of a kind; an unknown kind has no message and
    // keeps "OK" and "Cancel".
    struct KindTexts {
        QString message;
        QString button1;
        QString button2;
    };
    static KindTexts TextsOf(int kind, const UiTextTable* table);

    QLabel* MessageLabel() const { return m_pMessage; }
    QPushButton* Button1() const { return m_pButton1; }
    QPushButton* Button2() const { return m_pButton2; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void LayoutControls();

    QLabel* m_pMessage;
    QPushButton* m_pButton1;
    QPushButton* m_pButton2;
};
