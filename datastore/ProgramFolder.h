#pragma once
// The folder of the running program's executable, where SoftResoure/ lies.
#include <string>

// The folder with a trailing '/', or empty when the executable cannot be found.
std::string ProgramFolder();

// <program folder>SoftResoure/DB/DBServer.db, or empty when the folder is unknown.
std::string DefaultDatabasePath();
