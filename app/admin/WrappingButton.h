#pragma once
// A push button whose caption breaks into lines at word boundaries when it is wider than the
// button: the administration's page buttons, whose long English captions need two lines.
#include <QPushButton>

class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
