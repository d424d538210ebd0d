/*
 * Takes a statement apart into its shape, the sheet it names and either the column names or the
 * remaining text. One cursor moves left to right: leading keywords pick the shape, then the name
 * is read, then a CREATE TABLE goes through its column list while the other shapes keep the rest
 * as written. Text that fits no shape ends in an AdoError, so callers get a complete result or
 * none.
 */
#include "ExcelSheetsStatement.h"

#include <cctype>

#include <sqlite3.h>

#include "platform/ado/AdoError.h"

namespace platform::ado {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw AdoError(SQLITE_ERROR, why, sqlite3_errstr(SQLITE_ERROR)); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Walks over text it does not own, so the statement must outlive it. pos_ moves forward and stays
// at or below the text's size, which keeps the subtraction in takeWord from wrapping. peek gives
// '\0' at the end, so tests against it need no bounds check.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    std::string_view remaining() const { return text_.substr(pos_); }

    // Takes a keyword (or a single symbol such as '*') when it comes next, letter case aside.
    bool takeWord(std::string_view word)
    {
        // Blanks are consumed even when the word does not match; the word itself is not, so the
        // parser can try the next keyword.
        skipBlanks();
        if (text_.size() - pos_ < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (lowerAscii(text_[pos_ + i]) != lowerAscii(word[i]))
                return false;
        const std::size_t after = pos_ + word.size();
        // A word must end at a blank, '(', '[', '"' or the end: "FROM[A$]" matches FROM, while
        // "selection" does not match SELECT. A symbol has no such limit, so "*FROM" gives '*'.
        const bool isSymbol = word.size() == 1 && !std::isalnum(static_cast<unsigned char>(word[0]));
        if (!isSymbol && after < text_.size() && !isBlank(text_[after]) && text_[after] != '(' && text_[after] != '['
            && text_[after] != '"')
            return false;
        pos_ = after;
        return true;
    }

    // A name: [..], "..." (doubled quotes inside) or a bare word up to a blank, '(' or ';'.
    std::string takeName()
    {
        skipBlanks();
        if (atEnd())
            refuse("a sheet or column name is missing");
        std::string name;
        if (peek() == '[') {
            const std::size_t close = text_.find(']', pos_ + 1);
            if (close == std::string_view::npos)
                refuse("a name in brackets is not closed");
            name = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
        } else if (peek() == '"') {
            ++pos_;
            for (;;) {
                if (atEnd())
                    refuse("a quoted name is not closed");
                const char c = text_[pos_++];
                if (c == '"') {
                    // A doubled quote stands for one quote of the name: "a""b" in the statement
                    // gives a"b.
                    if (peek() != '"')
                        break;
                    ++pos_;
                }
                name.push_back(c);
            }
        } else {
            while (!atEnd() && !isBlank(peek()) && peek() != '(' && peek() != ';' && peek() != ',' && peek() != ')')
                name.push_back(text_[pos_++]);
        }
        if (name.empty())
            refuse("a sheet or column name is empty");
        return name;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The column names of "(<name> <type>, ...)" up to the end of the statement.
std::vector<std::string> takeColumnList(Cursor& cursor)
{
    cursor.skipBlanks();
    if (cursor.peek() != '(')
        refuse("CREATE TABLE needs a column list");
    const std::string_view text = cursor.remaining();
    int depth = 0;
    std::size_t close = std::string_view::npos;
    std::vector<std::string_view> items;
    // text starts at '(', so the first item starts at 1. A comma splits at depth 1 alone: "(Price
    // DECIMAL(10,2), Qty INT)" gives "Price DECIMAL(10,2)" and " Qty INT", as the comma inside the
    // type is at depth 2.
    std::size_t itemStart = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' || c == '"') { // names may hold commas or parentheses
            // A doubled quote inside a quoted name ends one skip and starts the next, so the scan
            // still passes the whole name.
            const std::size_t end = text.find(c == '[' ? ']' : '"', i + 1);
            if (end == std::string_view::npos)
                refuse("a name in the column list is not closed");
            i = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                items.push_back(text.substr(itemStart, i - itemStart));
                close = i;
                break;
            }
        } else if (c == ',' && depth == 1) {
            items.push_back(text.substr(itemStart, i - itemStart));
            itemStart = i + 1;
        }
    }
    if (close == std::string_view::npos)
        refuse("the column list is not closed");
    for (std::size_t i = close + 1; i < text.size(); ++i)
        if (!isBlank(text[i]) && text[i] != ';')
            refuse("text follows the column list");
    std::vector<std::string> columns;
    for (const std::string_view item : items) {
        Cursor itemCursor(item);
        // The type after the name is ignored. An empty item, as in "()" or "(a,)", makes takeName
        // throw, so the list holds at least one name.
        columns.push_back(itemCursor.takeName());
    }
    return columns;
}

} // namespace

ExcelSheetsStatement parseExcelSheetsStatement(std::string_view sql)
{
    Cursor cursor(sql);
    ExcelSheetsStatement statement;
    if (cursor.takeWord("select")) {
        if (!cursor.takeWord("*") || !cursor.takeWord("from"))
            refuse("a workbook answers only SELECT * FROM <sheet>");
        statement.shape = ExcelSheetsStatement::Shape::Select;
    } else if (cursor.takeWord("create")) {
        if (!cursor.takeWord("table"))
            refuse("a workbook creates only tables");
        statement.shape = ExcelSheetsStatement::Shape::CreateTable;
    } else if (cursor.takeWord("insert")) {
        if (!cursor.takeWord("into"))
            refuse("INSERT needs INTO");
        statement.shape = ExcelSheetsStatement::Shape::InsertInto;
    } else {
        refuse("a workbook runs only SELECT * FROM, CREATE TABLE and INSERT INTO");
    }
    statement.sheet = cursor.takeName();
    if (statement.shape == ExcelSheetsStatement::Shape::CreateTable)
        statement.columns = takeColumnList(cursor);
    else
        statement.rest = std::string(cursor.remaining());
    return statement;
}

} // namespace platform::ado
