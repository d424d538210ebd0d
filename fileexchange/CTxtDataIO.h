#pragma once
// The text-file object: writes and reads the TXT parameter file and the TXT wave file. The
// caller hands it a stream (binary mode: the object writes CR LF itself) and puts the bytes in
// the file; the object only writes and reads lines. A writer reports failure when it refuses
// the content or the stream is bad after writing.
//
// Readers parse the whole file into temporaries and change the caller's data only when the
// file was accepted; a file that ends before its "End" line is refused with a message.
#include <ctime>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "records/WaveRecords.h"

class CTxtDataIO {
public:
    static constexpr const char* kParamSignature = "Quellan Param Date Inf Table";
    static constexpr const char* kWaveSignature = "Quellan Wave Date Inf Table";

    // The UI-text table (not owned); the readers' messages take their texts from it.
    const UiTextTable* m_pSoftLanguage = nullptr;

    // Where the writers take the local date and time from (the system clock unless set).
    void SetLocalTimeSource(std::function<std::tm()> source) { m_localTime = std::move(source); }

    // ---- TXT parameter file ----
    // The whole file: header with model (1-4), motor type (0-2) and the caller's text, then
    // one line per parameter that the model and motor type carry, then "End". Line breaks in
    // the text become spaces (it is one line of the file). False (nothing written) for a
    // model outside 1-4, a function code that holds a line break (it could not be read back
    // as the key it is), or when the stream failed.
    bool WriteParamTxt(int model, int engine, const std::string& text, const std::vector<strParamRec>& records,
                       std::ostream& file);
    // Lines 1 to 5. A wrong first line shows "Title Err" and gives false; a file that ends
    // sooner gives false without a message, and sets `cutShort` where given, so that the caller
    // can say so. A model word or motor character outside the known ones leaves that output as
    // it was. Nothing is changed unless the result is true.
    bool ReadParamTxtHead(int& model, int& engine, std::string& text, std::istream& file, bool* cutShort = nullptr);
    // From line 6 to "End", into the records' current values (and, for model 3, their
    // not-available flags); called right after ReadParamTxtHead on the same file, with the
    // motor type it read: a function code that the table holds for both motor types fills the
    // row of that motor type (see TakesValueForMotor). False, with
    // no record changed and a message shown, when the file ends before "End", or else when a
    // record line's value is not a whole number from 0 to 65535 (-1, the mark of a value never
    // read, is taken as it stands); that message names the first such line.
    bool ReadParamTxtBody(int model, int engine, std::vector<strParamRec>& records, std::istream& file);

    // ---- TXT wave file (code page 936) ----
    // The enabled channels, the time axis and one row per sample. False (nothing written)
    // for a model outside 1-4, a text that code page 936 cannot carry, or a failed stream.
    bool WriteWaveTxt(int model, const WaveChannels& channels, const strWaveTiming& timing,
                      const WaveSampleLists& lists, std::ostream& file);
    // Reads the file into the first n channels, the timing block and the first n lists
    // (appending). With check set the file must be of the given model (2 and 4 take files of
    // 2); without it the file's model becomes the model. Refusals show UI text 130 (not a
    // wave file, or one whose sample times do not fit 32 bits) or 131 (another model) and
    // change nothing.
    bool ReadWaveTxt(bool check, int& model, WaveChannels& channels, strWaveTiming& timing, WaveSampleLists& lists,
                     std::istream& file);
    // One line converted to code page 936, with its CR LF. False when the text cannot be
    // converted (nothing is written then) or the stream failed.
    bool WriteLineChs(const std::string& text, std::ostream& file);

private:
    std::tm localTime() const;

    std::function<std::tm()> m_localTime;
};
