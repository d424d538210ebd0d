#pragma once
// The waveform page as the suites without a device set it up: made-up channel definitions, the
// placeholder UI texts, and the size the main window gives the page.
#include <memory>
#include <string>
#include <vector>

#include "pages/CWaveDlg.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace wavetest {

// `count` definitions at 0x2010 on, with 0 and 1 decimals in turn and growing maxima.
inline std::vector<strWaveInfRec> Definitions(int count)
{
    std::vector<strWaveInfRec> table(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        strWaveInfRec& d = table[static_cast<std::size_t>(i)];
        d.Name = "def " + std::to_string(i);
        d.UnitName = "u" + std::to_string(i);
        d.AddHi = 0x20;
        d.AddLo = 0x10 + i;
        d.MinUnit = i % 2; // 0 and 1 decimals in turn
        d.MaxV = 100.0f * static_cast<float>(i + 1);
        d.MinV = 0.0f;
    }
    return table;
}

// A page not yet shown, on the placeholder texts and the definitions given (which must outlive it).
inline std::unique_ptr<CWaveDlg> NewPage(std::vector<strWaveInfRec>& registerDefinitions,
                                         std::vector<strWaveInfRec>& extDefinitions)
{
    auto page = std::make_unique<CWaveDlg>();
    page->m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
    page->m_pWaveInf = &registerDefinitions;
    page->m_nWaveInfCount = static_cast<int>(registerDefinitions.size());
    page->m_pExtWaveInf = &extDefinitions;
    page->m_nExtWaveInfCount = static_cast<int>(extDefinitions.size());
    page->m_nTabHeight = 26;
    page->m_nTabWidth = 166;
    page->setGeometry(0, 0, 1000, 654);
    return page;
}

} // namespace wavetest
