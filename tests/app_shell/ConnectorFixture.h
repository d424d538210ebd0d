#pragma once
// The connect sequence's tests without windows: the program's database built from the shipped
// seed tables and opened with its English texts, the three device links, and the connector over
// them, with the message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/DeviceConnector.h"
#include "datastore/CDBOper.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/app_shell/ShellFixture.h"

namespace shelltest {

inline constexpr int kCom1 = 0;
inline constexpr int kBaud38400 = 2;

// A device password prompt the user cancels at once.
class NoPassword : public DevicePasswordPrompt {
public:
    bool AskDevicePassword(CDeviceComm&, int, int) override { return false; }
};

class ConnectorOnShippedDatabase : public ::testing::Test {
protected:
    // The database open and its English texts loaded; the links are left without texts.
    void SetUp() override
    {
        db.InitDB();
        db.SetDBPath(buildDatabase(folder));
        ASSERT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
        ASSERT_EQ(db.LoadSoftLanguage(LANG_ENGLISH, texts), 1);
        db.SetSoftLanguage(&texts);
    }
    void TearDown() override { reg.ClosePort(); }

    // The searching, register and extended links speak the loaded texts.
    void GiveAllLinksTheTexts()
    {
        for (CDeviceComm* link :
             {static_cast<CDeviceComm*>(&probe), static_cast<CDeviceComm*>(&reg), static_cast<CDeviceComm*>(&ext)})
            link->m_pSoftLanguage = &texts;
    }

    platform::MessageBoxRecorder boxes;
    TempFolder folder;
    CDBOper db;
    std::vector<std::string> texts;
    CDeviceComm probe;
    CRegisterComm reg;
    CExtComm ext;
    DeviceConnector connector{probe, reg, ext, db};
};

} // namespace shelltest
