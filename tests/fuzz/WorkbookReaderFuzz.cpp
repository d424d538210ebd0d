// libFuzzer target of the workbook reader: any bytes, read as a whole .xls file and as a
// bare workbook stream (so that mutations reach the records without first having to keep
// the container sound). The reader must refuse or read them, never crash or read out of
// bounds (the target is built with AddressSanitizer and UndefinedBehaviorSanitizer).
#include "platform/workbook/BiffWorkbookReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    std::string problem;
    (void)platform::xls::readWorkbookFile(bytes, problem);
    (void)platform::xls::readWorkbookStream(bytes, problem);
    return 0;
}
