#pragma once
// A failure of the database layer. Thrown only inside platform/ado and by recordset reads; the
// connection object of the data store catches it and turns it into a message and a result.
#include <stdexcept>
#include <string>

namespace platform::ado {

class AdoError : public std::runtime_error {
public:
    // code: the SQLite result code; description: what went wrong in this call (the
    // database's own message); systemText: the fixed text that belongs to the code.
    // systemError: the errno of a failure on the disk beneath (a workbook file), or 0.
    AdoError(int code, const std::string& description, std::string systemText, int systemError = 0)
        : std::runtime_error(description), code_(code), systemError_(systemError), systemText_(std::move(systemText))
    {
    }

    int code() const { return code_; }
    int systemError() const { return systemError_; }
    std::string description() const { return what(); }
    const std::string& systemText() const { return systemText_; }

private:
    int code_;
    int systemError_;
    std::string systemText_;
};

} // namespace platform::ado
