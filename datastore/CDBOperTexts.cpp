// The UI-text table and the login dialog's texts.
#include "CDBOper.h"

#include <array>

#include "platform/ado/AdoError.h"

namespace {

// The result points to a string literal and needs no freeing; null stands for an unknown language.
const char* languageColumn(int language)
{
    switch (language) {
    case LANG_DEFINE:
        return "Define";
    case LANG_ENGLISH:
        return "English";
    case LANG_CHINESE:
        return "Chinese";
    default:
        return nullptr;
    }
}

// Fixed text; the tie-break keeps equal numbers in stored order.
constexpr char kSoftLanguageQuery[] = "SELECT * FROM ZUNT_SoftLanguage ORDER BY CountNum, rowid";

} // namespace

// Appends one language's texts in CountNum order. An index into the list matches a row's position
// only if the caller passes an empty list, and an empty table counts as a failure.
int CDBOper::LoadSoftLanguage(int language, std::vector<std::string>& texts)
{
    const char* column = languageColumn(language);
    if (!column)
        return 0;
    const RecordsetPtr rows = m_pAdoConn->GetRecordset(kSoftLanguageQuery);
    if (!rows || rows->IsEOF())
        return 0;
    try {
        // The texts are gathered in a local list so that a read error halfway leaves the caller's
        // list untouched.
        std::vector<std::string> read;
        read.reserve(static_cast<std::size_t>(rows->RecordCount()));
        for (; !rows->IsEOF(); rows->MoveNext())
            read.push_back(rows->GetString(column)); // a NULL cell is an empty text
        texts.insert(texts.end(), read.begin(), read.end());
        return 1;
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
}

// Picks the few rows the login needs by their position in the sorted result. Every list follows
// table order, not the order of kSharedRows, so its reader must expect a language caption wherever
// that row falls among the shared ones.
int CDBOper::LoadLoginLanguage(std::vector<std::string>& defineList, std::vector<std::string>& chineseList,
                               std::vector<std::string>& englishList)
{
    const RecordsetPtr rows = m_pAdoConn->GetRecordset(kSoftLanguageQuery);
    if (!rows || rows->IsEOF())
        return 0;
    // Rows whose texts every list takes, and the caption rows that only one list takes.
    constexpr std::array<int, 6> kSharedRows{kUiUserName, kUiPassword,   kUiPasswordInputError,
                                             kUiLogIn,    kUiNoSuchUser, kUiTooManyAttempts};
    constexpr int kChineseCaptionRow = kUiChineseLanguageName;
    constexpr int kEnglishCaptionRow = kUiEnglishLanguageName;
    constexpr int kDefineCaptionRow = kUiDefineLanguageName;
    try {
        std::vector<std::string> define, chinese, english;
        // Position is the row's place counted from 0, not its CountNum: rows numbered 1, 2 and 4
        // get positions 0, 1 and 2. The kUi row constants must therefore agree with the sorted
        // order, and a row added or removed earlier shifts all later matches.
        for (int position = 0; !rows->IsEOF(); ++position, rows->MoveNext()) {
            bool shared = false;
            for (const int row : kSharedRows)
                shared = shared || row == position;
            if (shared) {
                define.push_back(rows->GetString("Define"));
                chinese.push_back(rows->GetString("Chinese"));
                english.push_back(rows->GetString("English"));
            } else if (position == kChineseCaptionRow) {
                chinese.push_back(rows->GetString("Chinese"));
            } else if (position == kEnglishCaptionRow) {
                english.push_back(rows->GetString("English"));
            } else if (position == kDefineCaptionRow) {
                define.push_back(rows->GetString("Define"));
            }
        }
        // The three lists are extended only after the last row has been read, so a read error adds
        // to none of them.
        defineList.insert(defineList.end(), define.begin(), define.end());
        chineseList.insert(chineseList.end(), chinese.begin(), chinese.end());
        englishList.insert(englishList.end(), english.begin(), english.end());
        return 1;
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
}
