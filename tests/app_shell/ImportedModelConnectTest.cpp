// A device model brought in through the function-code import drives the simulated controller
// as the shipped one does: the connect loads the imported tables and the first parameters are
// read from the device.
#include <gtest/gtest.h>

#include <deque>

#include "app/shell/DeviceConnector.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/app_shell/ConnectorFixture.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/fileexchange/ModelWorkbooks.h"

namespace {

using shelltest::kBaud38400;
using shelltest::kCom1;
using shelltest::NoPassword;
using shelltest::SimulatedController;

class ImportedModelConnect : public shelltest::ConnectorOnShippedDatabase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConnectorOnShippedDatabase::SetUp());
        io.SetSoftLanguage(&texts);
        GiveAllLinksTheTexts();
    }

    // Connects to the simulated controller; the loaded parameters' codes and names.
    std::vector<std::string> Connect(int simKind, int address, DeviceConnector::Connection& connection)
    {
        // Ends with this function, so the shipped and the imported model each talk to a newly
        // started controller.
        SimulatedController controller(simKind, address);
        // EXPECT and not ASSERT, because an ASSERT cannot return from a function that has a
        // result.
        EXPECT_TRUE(controller.started());
        NoPassword prompt;
        std::vector<std::string> loaded;
        if (connector.Connect(kCom1, kBaud38400, LANG_CHINESE, prompt, connection) != DeviceConnector::kConnected) {
            ADD_FAILURE() << testing::PrintToString(boxes.texts());
            // The empty list tells the caller that the connect failed; a good load has at least
            // one parameter.
            return loaded;
        }
        for (const strParamRec& param : connection.tables->params)
            loaded.push_back(param.FunCode + " " + param.Name + " " + std::to_string(param.AddrHi) + "/"
                             + std::to_string(param.AddrLo) + "/" + std::to_string(param.Id));
        // The first parameters as the parameter page reads them.
        std::vector<strParamRec>& params = connection.tables->params;
        // ZUNT0920 reads its parameters through the extended link, and the other two kinds through
        // the register link.
        const int read = connection.kind == DM_ZUNT0920
                             ? ext.ReadParamBulk(0, params, connection.address, 10)
                             : reg.ReadRegisters(CRegisterComm::kReadParams, params, {}, {}, connection.address, 10);
        EXPECT_EQ(read, 1) << testing::PrintToString(boxes.texts());
        // Closes the link that served this kind, since the second connect of the same case uses
        // the port again.
        connector.ProtocolFor(connection.kind).ClosePort();
        return loaded;
    }

    CExcelDataIO io;
};

TEST_F(ImportedModelConnect, EachImportedDemoModelConnectsAndReadsItsParameters)
{
    struct Case {
        std::string device;
        int simKind;
        int address;
    };
    for (const Case& c : {Case{"ZUNT0408", 1, 1}, Case{"ZUNT0612", 2, 3}, Case{"ZUNT0920", 3, 33}}) {
        SCOPED_TRACE(c.device);
        DeviceConnector::Connection shipped;
        // The reference for the comparison below. Each string joins code, name, register address
        // and id, so a change in one of them or in the row order shows up.
        const std::vector<std::string> shippedParams = Connect(c.simKind, c.address, shipped);
        ASSERT_FALSE(shippedParams.empty());

        const std::string workbook = (folder.path() / (c.device + ".xls")).string();
        if (c.device == "ZUNT0920") {
            // This workbook is also made from the database, so it has to be written while the
            // shipped model is still there.
            ASSERT_TRUE(platform::writeWorkbook(fxtest::Zunt0920Workbook(db), workbook).ok());
        } else {
            CFunCodeExcelExport exporter;
            exporter.SetSoftLanguage(&texts);
            exporter.SetDBPath(db.DBPath());
            // Stands in for opening the finished workbook on the desktop, so no other program
            // starts during the test.
            exporter.SetDesktopOpener([](const std::string&) { return true; });
            const int kind = c.device == "ZUNT0408" ? DM_ZUNT0408 : DM_ZUNT0612;
            // Fills the exporter with the tables of the kind; the write below puts out what was
            // read here.
            ASSERT_TRUE(exporter.ReadFunCodeTables(kind));
            ASSERT_TRUE(exporter.WriteFunCodeWorkbook(workbook, "V7.00", "20261216", kind));
        }
        // With the shipped model gone, the second connect can succeed only through what the import
        // brings back. Export, removal and import must keep this order.
        ASSERT_TRUE(fxtest::RemoveModel(db, c.device));
        ASSERT_TRUE(io.ReadFunCodeWorkbook(workbook));
        ASSERT_TRUE(io.ImportDeviceModel(db)) << testing::PrintToString(boxes.texts());

        DeviceConnector::Connection imported;
        EXPECT_EQ(Connect(c.simKind, c.address, imported), shippedParams);
        EXPECT_EQ(imported.kind, shipped.kind);
        // Equal parameters alone would also fit a leftover shipped registration; the different
        // version rules that out.
        EXPECT_NE(imported.version, shipped.version) << "the imported registration is the one found";
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
    }
}

} // namespace
