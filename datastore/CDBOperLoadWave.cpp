// The waveform channel definitions, loaded once at start-up for both protocol families.
#include "CDBOper.h"

#include "datastore/ModelLayoutCheck.h"
#include "platform/MessageBoxService.h"

namespace {

// Counts and loads the waveform channels of two tables, one for each protocol family. CountWaveInf
// delivers the two row counts, and LoadWaveInf uses them as caps while it reads both tables into
// local vectors. The caller's lists are replaced together at the end, after the channels of the
// first table have passed their layout check. The language picks the name column for both tables;
// one that is neither English nor user-defined falls back to "Name".
const char* nameColumn(int language)
{
    return language == LANG_ENGLISH ? "NameEng" : language == LANG_DEFINE ? "NameDef" : "Name";
}

} // namespace

int CDBOper::CountWaveInf(int& countA, int& countB)
{
    // A query without a result counts as 0 rows, so CountWaveInf reports success in that case too.
    const auto rowsOf = [this](const char* table) {
        const RecordsetPtr rows = m_pAdoConn->GetRecordset(std::string("SELECT count(*) FROM ") + table);
        return rows && !rows->IsEOF() ? rows->Field(0).toInt32() : 0;
    };
    countA = rowsOf("ZUNT0612_WaveInf");
    countB = rowsOf("ZUNT0920_WaveInf");
    return 1;
}

int CDBOper::LoadWaveInf(int language, int countA, int countB, std::vector<strWaveInfRec>& recordsA,
                         std::vector<strWaveInfRec>& recordsB)
{
    const char* name = nameColumn(language);
    std::vector<strWaveInfRec> newA;
    std::vector<strWaveInfRec> newB;
    try {
        const RecordsetPtr rowsA = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT0612_WaveInf ORDER BY rowid");
        if (!rowsA)
            return 0;
        // The count is an upper limit only: fewer rows are accepted without a message, and a count
        // of 0 or below reads none.
        for (; !rowsA->IsEOF() && static_cast<int>(newA.size()) < countA; rowsA->MoveNext()) {
            strWaveInfRec& channel = newA.emplace_back();
            channel.Name = rowsA->GetString(name);
            channel.UnitName = rowsA->GetString("UnitName");
            channel.MaxV = static_cast<float>(rowsA->GetDouble("MaxV"));
            channel.MinV = static_cast<float>(rowsA->GetDouble("MinV"));
            channel.MinUnit = rowsA->GetInt("MinUnit");
            channel.AddHi = rowsA->GetInt("AddHi");
            channel.AddLo = rowsA->GetInt("AddLo");
        }
        const RecordsetPtr rowsB = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT0920_WaveInf ORDER BY rowid");
        if (!rowsB)
            return 0;
        for (; !rowsB->IsEOF() && static_cast<int>(newB.size()) < countB; rowsB->MoveNext()) {
            strWaveInfRec& channel = newB.emplace_back();
            channel.Name = rowsB->GetString(name);
            channel.UnitName = rowsB->GetString("UnitName"); // NULL reads as empty
            channel.MaxV = static_cast<float>(rowsB->GetDouble("MaxV"));
            channel.MinV = static_cast<float>(rowsB->GetDouble("MinV"));
            channel.MinUnit = rowsB->GetInt("MinUnit");
            // This family's channels take a single address field from the table; AddLo keeps its
            // default.
            channel.AddHi = rowsB->GetInt("AddHi");
        }
    } catch (const std::exception& failure) {
        // A read error in either table drops both local lists, even if the first was complete.
        showReadError(failure);
        return 0;
    }
    // Only the first table's channels go through this check, but a refusal holds back both lists.
    if (const std::string broken = ModelLayoutCheck::RegisterWaveChannels(newA); !broken.empty()) {
        platform::showMessage("The waveform channels of ZUNT0408 and ZUNT0612 cannot be used: " + broken + ".");
        return 0;
    }
    recordsA = std::move(newA);
    recordsB = std::move(newB);
    return 1;
}
