#pragma once
// Notes when the login window is first shown and first painted, and runs a callback at the
// show (the benchmark cancels the login from there).
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class LoginShownWatch final : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    explicit LoginShownWatch(std::function<void(QObject* login)> onShown = {},
                             std::function<void(QObject* login)> onPainted = {});
    ~LoginShownWatch() override;

    void Arm();
    std::optional<Clock::time_point> Shown() const { return m_Shown; }
    std::optional<Clock::time_point> Painted() const { return m_Painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QObject*)> m_OnShown;
    std::function<void(QObject*)> m_OnPainted;
    std::optional<Clock::time_point> m_Shown;
    std::optional<Clock::time_point> m_Painted;
};
