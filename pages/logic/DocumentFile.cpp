#include "pages/logic/DocumentFile.h"

#include <fstream>

namespace documents {

bool WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return false;
    const bool written = write(file);
    // What the stream still buffers reaches the disk only here; a full disk shows at the close.
    file.close();
    return written && !file.fail();
}

} // namespace documents
