// libFuzzer target of the register protocol's replies (kinds 1, 2 and 4): every frame, retry
// wrapper, probe and password exchange reads its replies from the input over a fake line and
// decodes them into tables with guard rows; a reply must never write outside the rows a frame
// was given, read past its buffer, or crash.
#include "ReplyHarness.h"
#include "tests/support/PlaceholderUiTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::SilentMessageBoxes boxes;
    static fuzzsupport::FakeLine line;
    static CRegisterComm comm;
    static fuzzsupport::LinkTables tables;
    comm.m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
    fuzzsupport::runRegisterInput(comm, line, fuzzsupport::ReplyInput::Parse(data, size), tables);
    return 0;
}
