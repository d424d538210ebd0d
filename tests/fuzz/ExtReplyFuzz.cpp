// libFuzzer target of the extended protocol's replies (kind 3): lists, bulk and block reads,
// writes, commands, pages, monitor, wave and cache frames, their retry wrappers, probe and
// password read their replies from the input over a fake line and decode them into tables with
// guard rows; a reply must never write outside the rows a frame was given, read past its
// buffer, or crash.
#include "ReplyHarness.h"
#include "tests/support/PlaceholderUiTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::SilentMessageBoxes boxes;
    static fuzzsupport::FakeLine line;
    static CExtComm comm;
    static fuzzsupport::LinkTables tables;
    comm.m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
    fuzzsupport::runExtInput(comm, line, fuzzsupport::ReplyInput::Parse(data, size), tables);
    return 0;
}
