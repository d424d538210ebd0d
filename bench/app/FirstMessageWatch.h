#pragma once
// Notes when the first of some window messages reaches its target on the UI thread. A message
// travels as a custom QEvent whose type the message layer keeps to itself, so the watch learns
// the types by posting each message once to a target of its own.
#include <QObject>

#include <chrono>
#include <optional>
#include <set>

#include "platform/WindowMessages.h"
#include "platform/qt/QtMessageTarget.h"

class FirstMessageWatch final : public QObject {
public:
    explicit FirstMessageWatch(const std::set<platform::MessageId>& ids);
    ~FirstMessageWatch() override;

    void Arm() { m_First.reset(); }
    // When one of the messages first reached a target other than this watch's since Arm.
    std::optional<std::chrono::steady_clock::time_point> First() const { return m_First; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::qt::QtMessageTarget m_Probe;
    std::set<int> m_Types;
    std::optional<std::chrono::steady_clock::time_point> m_First;
};
