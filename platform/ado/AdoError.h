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
    AdoError(int code, const std::string& description, std::string systemText)
        : std::runtime_error(description), code_(code), systemText_(std::move(systemText))
    {
    }

    int code() const { return code_; }
    std::string description() const { return what(); }
    const std::string& systemText() const { return systemText_; }

private:
    int code_;
    std::string systemText_;
};

} // namespace platform::ado
