#pragma once
// A waveform page online, with the saved-records database, a TXT file reader and writer and
// scripted storage dialogs: what the suites that save and read back recordings start from.
#include <memory>
#include <vector>

#include "datastore/CDBOper.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CWaveDlg.h"
#include "tests/datastore/saved/SavedTestDatabase.h"
#include "tests/pages_wave/WavePageSetUp.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/ScriptedStorageDialogs.h"

namespace wavetest {

class StoredWavePageTest : public saveddb::SavedRecordsTest {
protected:
    explicit StoredWavePageTest(int deviceModel) : deviceModel_(deviceModel) {}

    void SetUp() override
    {
        SavedRecordsTest::SetUp();
        txtIO.m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
        oper_.SetSoftLanguage(&testsupport::PlaceholderUiTexts());
        page = NewPage(registerDefinitions, extDefinitions);
        page->m_pDBOper = &oper_;
        page->m_pTxtIO = &txtIO;
        page->SetStorageDialogs(&storage);
        page->m_nDeviceModel = deviceModel_;
        page->m_bOnline = true;
    }
    void TearDown() override
    {
        page->SetStorageDialogs(nullptr);
        page.reset();
    }
    // The page on screen with its controls in place.
    void ShowPage()
    {
        page->show();
        page->LayoutControls();
    }

    CTxtDataIO txtIO;
    testsupport::ScriptedStorageDialogs storage;
    std::vector<strWaveInfRec> registerDefinitions = Definitions(8);
    std::vector<strWaveInfRec> extDefinitions = Definitions(8);
    std::unique_ptr<CWaveDlg> page;

private:
    int deviceModel_;
};

} // namespace wavetest
