#pragma once
// Splits a reviewed SQL script (the schema file) into its statements, so that each runs on
// its own through a connection that accepts exactly one statement per call.
#include <string>
#include <vector>

// The complete statements of a script, each with its terminating ';'. Throws SeedError when
// text other than blanks and comments follows the last complete statement.
std::vector<std::string> SplitSqlStatements(const std::string& script, const std::string& fileName);
