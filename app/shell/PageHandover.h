#pragma once
// What the main window hands one of its tab pages, and when. Each page has one handover class
// (app/shell/PageHandovers.cpp) that owns the page and writes its fields; the main window keeps
// the handovers in a table in tab order and walks it at start-up (texts, services, layout), at a
// connect (kind, address, protocol objects, tables), at the 40-floor switch, when the tables are
// replaced, on a disconnect and a lost link. The handover also does the page's part of showing
// it and of leaving its tab. The online flag and the main window's handle are fields of every
// page's base and are written by the main window itself, for the pages that follow the link.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QRect>

#include "platform/MessageTargetRegistry.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"

class CDBOper;
class CExcelDataIO;
class CDeviceComm;
class CExtComm;
class CPicDraw;
class CRegisterComm;
class CTxtDataIO;
class TabPage;
struct DeviceTables;
struct FloorTable;

// Handed to every page once at start-up, before any page is shown.
struct PageServices {
    CDBOper* dbOper = nullptr;
    CTxtDataIO* txtIO = nullptr;
    CExcelDataIO* excelIO = nullptr;
    CPicDraw* picDraw = nullptr;
    FloorTable* floors = nullptr; // the main window's, read again each time the monitor shows
    int floorTableSize = 0;
    std::vector<strWaveInfRec>* waveInf = nullptr;    // channel definitions of ZUNT0612
    std::vector<strWaveInfRec>* extWaveInf = nullptr; // and of ZUNT0920
};

// The tab bar's layout values, in the main window's client area.
struct PageLayout {
    int windowWidth = 0;
    int pageHeight = 0;
    int tabHeight = 0;
    int tabWidth = 0;
};

// What a connect hands over. The tables and buffers stay the main window's.
struct PageConnection {
    DeviceTables* tables = nullptr;
    int kind = DM_NONE;
    bool extendedProtocol = false; // the kind speaks the extended protocol
    int address = 1;
    std::string version;
    int engineType = ENGINE_UNKNOWN;
    CRegisterComm* regComm = nullptr;
    CExtComm* extComm = nullptr;
    CDeviceComm* comm = nullptr; // the one of the two above that the connected kind speaks
    CPicDraw* picDraw = nullptr;
    std::span<std::int32_t> carCallWords;
    std::span<std::int32_t> hallCallWords;
};

class PageHandover {
public:
    explicit PageHandover(int tab) : m_nTab(tab) {}
    virtual ~PageHandover() = default;
    PageHandover(const PageHandover&) = delete;
    PageHandover& operator=(const PageHandover&) = delete;

    // The tab that shows the page.
    int Tab() const { return m_nTab; }
    // The page; null once released.
    virtual TabPage* Page() const = 0;
    // Deletes the page (the main window's final clean-up, in its own order).
    virtual void Release() = 0;
    // The monitor, parameter and waveform pages follow the connection: they forward a lost link
    // to the main window and carry an online flag that the main window writes.
    virtual bool FollowsLink() const { return false; }

    // Start-up: the UI-text table and the language chosen at login.
    virtual void TakeTexts(const UiTextTable* texts, int language) = 0;
    // Start-up, after the login: the objects the page works with.
    virtual void TakeServices(const PageServices&) {}
    // Start-up: the tab bar's layout values.
    virtual void TakeLayout(const PageLayout&) {}
    // Each connect.
    virtual void TakeConnection(const PageConnection&) {}
    // The 40-floor switch changes the connection's kind after the connect.
    virtual void TakeKind(int) {}
    // The tables given at connect are about to go: the page lets go of them.
    virtual void ForgetTables() {}
    // The user dropped the link (after the online flags were cleared).
    virtual void Disconnected(const UiTextTable*) {}
    // The link was lost (after the online flags were cleared).
    virtual void LinkLost() {}

    // The page's part of showing it, once the other pages are hidden: by default it is moved
    // into the page rectangle and shown.
    virtual void Show(const QRect& pageRect);
    // Ends a run the page has going (a recording); nothing by default.
    virtual void EndRun() {}
    // Switches off a view mode the page keeps only while its tab is current; nothing by default.
    virtual void LeaveView() {}

protected:
    void MoveIntoPlace(const QRect& pageRect) const;

private:
    int m_nTab;
};

// The common part of a handover: the page it owns, and its UI-text table, which every page keeps
// in m_pSoftLanguage.
template <typename PageType>
class PageHandoverOf : public PageHandover {
public:
    explicit PageHandoverOf(int tab) : PageHandover(tab), m_pPage(std::make_unique<PageType>()) {}
    TabPage* Page() const override { return m_pPage.get(); }
    void Release() override { m_pPage.reset(); }
    void TakeTexts(const UiTextTable* texts, int) override { m_pPage->m_pSoftLanguage = texts; }

protected:
    PageType& page() const { return *m_pPage; }

private:
    std::unique_ptr<PageType> m_pPage;
};
