#pragma once
// One handover per tab page: the fields of the page that the main window writes, grouped by the
// moment it writes them (see app/shell/PageHandover.h).
#include "app/shell/PageHandover.h"
#include "pages/CDateOperDlg.h"
#include "pages/CErrHelpDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CStateDlg.h"
#include "pages/CWaveDlg.h"

class MonitorHandover : public PageHandoverOf<CStateDlg> {
public:
    explicit MonitorHandover(int tab);
    bool FollowsLink() const override { return true; }
    void TakeTexts(const UiTextTable* texts, int language) override;
    void TakeServices(const PageServices& services) override;
    void TakeLayout(const PageLayout& layout) override;
    void TakeConnection(const PageConnection& connection) override;
    void TakeKind(int kind) override;
    void ForgetTables() override;
    void LinkLost() override;
    void Show(const QRect& pageRect) override;

private:
    FloorTable* m_pFloors = nullptr;
    DeviceTables* m_pTables = nullptr;
    bool m_bExtended = false;
};

class ParamHandover : public PageHandoverOf<CParamDlg> {
public:
    explicit ParamHandover(int tab);
    bool FollowsLink() const override { return true; }
    void TakeTexts(const UiTextTable* texts, int language) override;
    void TakeServices(const PageServices& services) override;
    void TakeLayout(const PageLayout& layout) override;
    void TakeConnection(const PageConnection& connection) override;
    void TakeKind(int kind) override;
    void ForgetTables() override;
    void Disconnected(const UiTextTable* texts) override;
    void Show(const QRect& pageRect) override;

private:
    int m_nEngineType = ENGINE_UNKNOWN;
};

class WaveHandover : public PageHandoverOf<CWaveDlg> {
public:
    explicit WaveHandover(int tab);
    bool FollowsLink() const override { return true; }
    void TakeTexts(const UiTextTable* texts, int language) override;
    void TakeServices(const PageServices& services) override;
    void TakeLayout(const PageLayout& layout) override;
    void TakeConnection(const PageConnection& connection) override;
    void TakeKind(int kind) override;
    void Show(const QRect& pageRect) override;
    // A recording in progress ends.
    void EndRun() override;
    // The value view goes off.
    void LeaveView() override;
};

class DataHandover : public PageHandoverOf<CDateOperDlg> {
public:
    explicit DataHandover(int tab);
    void TakeTexts(const UiTextTable* texts, int language) override;
    void TakeServices(const PageServices& services) override;
    void Show(const QRect& pageRect) override;
};

// The fault help keeps the kind found at connect: the 40-floor switch does not reach it.
class HelpHandover : public PageHandoverOf<CErrHelpDlg> {
public:
    explicit HelpHandover(int tab);
    void TakeTexts(const UiTextTable* texts, int language) override;
    void TakeServices(const PageServices& services) override;
    void TakeConnection(const PageConnection& connection) override;
    void Show(const QRect& pageRect) override;
};
