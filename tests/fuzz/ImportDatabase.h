#pragma once
// The program's database for the workbook-import fuzz targets: built once per process from the
// shipped seed tables in a scratch folder and opened through the data store, with a
// fingerprint of every table's content to tell whether an import changed anything, and a
// way back to the database as it was built after an import that did.
#include <cstdint>
#include <string>

#include "datastore/CDBOper.h"
#include "tests/support/TempFolder.h"

namespace fuzzsupport {

class ImportDatabase {
public:
    ImportDatabase();
    ~ImportDatabase();
    ImportDatabase(const ImportDatabase&) = delete;
    ImportDatabase& operator=(const ImportDatabase&) = delete;

    CDBOper& store() { return store_; }
    const std::string& folder() const { return folderPath_; }
    // A hash of the schema and of every row of every table, in stored order.
    std::uint64_t fingerprint() const;
    // The fingerprint of the database as built.
    std::uint64_t built() const { return built_; }
    // Puts the database back as it was built and opens it again through the store.
    void restore();

private:
    void open();

    testsupport::TempFolder scratch_{"vurn-fuzz-db"};
    std::string folderPath_;
    std::string path_;
    std::string pristinePath_;
    CDBOper store_;
    std::uint64_t built_ = 0;
};

} // namespace fuzzsupport
