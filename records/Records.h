#pragma once
// The in-memory records of a connected device model, one type per definition table plus a few
// single records. Loaders fill them from the database, the protocol workers write live values
// into them, and the pages and file writers read them.
//
// Initial values: texts empty, flags and numbers 0, and every value that is read from the
// device, a file or a snapshot -1, which means "not read yet". A member that no loader sets
// keeps its initial value. Raw values are the device's unscaled integers; the shown value is
// raw / 10^MinUnit. Tables of records are std::vector, owned by whoever loaded them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/Enums.h"

using TextList = std::vector<std::string>;

// A parameter's value travels as one 16-bit word in the reads and writes of both protocols.
inline constexpr std::int32_t kParamWordMax = 65535;
// The value of a record never read; the parameter files write it as it stands.
inline constexpr std::int32_t kValueNotRead = -1;
constexpr bool FitsParamWord(long long value) { return value >= 0 && value <= kParamWordMax; }

// One parameter of the connected model: the main table of every page, file and snapshot.
struct strParamRec {
    std::uint8_t bValueError = 0;   // 1 when the current value has no option text (kind 3)
    std::uint8_t bNotAvailable = 0; // kind 3: the device withholds the value; "Limit" in snapshots
    std::uint8_t bEdited = 0;       // 1 once the user changed a value of a shown snapshot
    std::int32_t Id = 0;            // kind 3: the parameter's identifier
    std::int32_t AddrHi = 0;        // kinds 1, 2, 4: register address, high byte
    std::int32_t AddrLo = 0;        // register address, low byte
    std::int32_t Operate = 0;       // OperateMode
    std::int32_t CurValue = -1;     // raw value last read from the device, a file or a snapshot
    std::int32_t RefValue = -1;     // raw value the current one is compared with
    std::int32_t Kind = 0;          // ParamKind
    std::int32_t MinUnit = 0;       // decimals
    float MinV = 0.0f;
    float MaxV = 0.0f;
    float ValueV = 0.0f; // factory setting
    std::string FunGroup;
    std::string FunCode; // such as "F0-00"; the key for 40-floor rows, files and snapshots
    std::string Name;
    std::string Area;   // setting range as shown
    TextList AreaTexts; // option texts, index = raw value; empty for plain numbers
    std::string SpareText;
    std::string UnitName;
    std::string Explan;
};

// The live state of a terminal no terminal word has told yet: the lists show it as not read
// (an empty cell), never as set or clear.
inline constexpr std::uint8_t kLiveStateNotRead = 2;

// One bit-field parameter row, made by the loader from the strParamRec of the same row.
struct strBitParamRec {
    std::uint8_t bValueError = 0;
    std::uint8_t bNotAvailable = 0;
    std::uint8_t bValueForm = 0; // chosen by the loader; tells the lists how to show the value
    // 0 clear, 1 set: taken by the parameter page from the terminal words read; until then
    // kLiveStateNotRead.
    std::uint8_t bLiveState = kLiveStateNotRead;
    std::int32_t Id = 0;
    std::int32_t AddrHi = 0;
    std::int32_t AddrLo = 0;
    std::int32_t FactoryValue = 0; // factory setting as a whole number
    std::int32_t CurValue = -1;
    std::int32_t RefValue = 0; // the pages keep the last value taken from the device here
    std::int32_t Kind = 0;
    std::int32_t Operate = 0;
    std::string GroupLabel;
    std::string FunCode;
    std::string Name;
    std::string Explan;
    TextList AreaTexts; // the texts of the bits
};

// One monitor item of kinds 1, 2 and 4; the monitor reads items by their position.
struct strRealTimeRec {
    std::int32_t AddHi = 0;
    std::int32_t AddLo = 0;
    std::int32_t Kind = 0;
    std::int32_t MinUnit = 0;
    std::int32_t Value = -1; // live raw value of the last monitor pass
    float MinV = 0.0f;       // set for the limit rows only
    float MaxV = 0.0f;
    std::string Name;
    std::string UnitName;
    TextList AreaTexts;
};

// One monitor item of kind 3.
struct strExtRealTimeRec {
    std::int32_t Id = 0;
    std::int32_t MinUnit = 0;
    std::int32_t Kind = 0; // 15, 16 or 17
    std::int32_t Value = -1;
    std::string Name;
    std::string UnitName;
    TextList AreaTexts;
};

// One status item of kind 3.
struct strSysRec {
    std::int32_t Kind = 0;
    std::int32_t Value = -1;
    std::string Name;
    TextList AreaTexts;
};

// One 40-floor row of ZUNT0612, with room for a copy of the standard row it replaces.
struct str40FloorParamRec {
    std::int32_t MinUnit = 0;
    std::int32_t Operate = 0;
    std::int32_t Kind = 0;
    float ValueV = 0.0f;
    std::string FunCode; // code of the standard parameter this row replaces
    std::string Name;
    std::string Area;
    TextList AreaTexts;
    std::string UnitName;
    std::string Explan;
    std::int32_t SavedMinUnit = 0;
    std::int32_t SavedOperate = 0;
    std::int32_t SavedKind = 0;
    std::string SavedName;
    std::string SavedArea;
    std::string SavedUnitName;
    TextList SavedAreaTexts;
};

// One waveform channel definition.
struct strWaveInfRec {
    std::int32_t Spare = 0;
    std::int32_t AddHi = 0; // kinds 1, 2, 4: register high byte; kind 3: the 32-bit item address
    std::int32_t AddLo = 0; // kinds 1, 2, 4: register low byte
    std::int32_t MinUnit = 0;
    std::int32_t Value = -1; // raw value of the last waveform exchange
    float MaxV = 0.0f;
    float MinV = 0.0f;
    std::string Name;
    std::string UnitName;
};

// Kind 3: bit-row counts per Kind and two buffers of ten status words.
struct strExtBitGroup {
    static constexpr int kCountSlots = 9;
    static constexpr int kStatusWords = 10;
    // The Kinds whose bit rows are counted, in the order of BitCounts.
    static constexpr std::array<int, kCountSlots> kCountedKinds{3, 4, 5, 6, 9, 10, 7, 8, 11};

    std::array<std::int32_t, kCountSlots> BitCounts{};
    std::array<std::int32_t, kStatusWords> StatusWords1 = filledWithUnread();
    std::array<std::int32_t, kStatusWords> StatusWords2 = filledWithUnread();

    // The slot of BitCounts that counts the rows of a Kind, or -1 for a Kind that is not counted.
    static constexpr int CountSlotOf(int kind)
    {
        for (int i = 0; i < kCountSlots; ++i)
            if (kCountedKinds[i] == kind)
                return i;
        return -1;
    }

private:
    static constexpr std::array<std::int32_t, kStatusWords> filledWithUnread()
    {
        std::array<std::int32_t, kStatusWords> words{};
        words.fill(-1);
        return words;
    }
};

// The texts that decode the status word of the kinds-1/2/4 monitor.
struct strStatusWordText {
    std::int32_t Spare = 0;
    TextList RowNames;
    TextList Field1Texts; // the 4-bit field in bits 4 to 7
    TextList Field2Texts; // the 4-bit field in bits 8 to 11
};

// Extra monitor words of kinds 1, 2 and 4.
struct strRealTimeExtra {
    std::int32_t FirstWord = -1; // live value of real-time position 28
    std::int32_t FaultCode = 0;  // current fault code (real-time position 33)
    TextList Spare1;
    TextList Spare2;
};

// One floor of the 56-entry floor table; entry n belongs to floor n + 1.
struct strFloorRec {
    std::int32_t BottomFloor = 0;
    std::int32_t FloorPos = -1; // the floor's position value read from the device
    std::int32_t LeftCode = 0;  // display code of the left digit (0 to 22)
    std::int32_t RightCode = 0;
    std::string FloorText;
};

// One fault-help entry.
struct strErrDealRec {
    std::int32_t ErrLevel = 0;
    std::string ErrCount; // the fault code as shown
    std::string ErrName;
    std::string ErrCause;
    std::string ErrDeal; // remedy
};

// The logged-in user. Starts with the fewest rights until a login has set it.
struct strUserInfor {
    std::int32_t nUserLimit = UL_USER;
    std::string UserName;
    std::string UserPwd; // as typed at login; never stored or shown
};

// One entry of the saved-records catalogue as listed on the data-management page.
struct strSaveParamTableName {
    std::int32_t Spare = 0;
    std::int32_t Engine = 0; // EngineType of the snapshot
    std::string DevKind;     // DeviceModel as text
    std::string Version;
    std::string SpareText;
    std::string SaveTime;
    std::string TableName;  // full record-table name
    std::string RecordName; // TableName after its first '_'
    std::string Explan;
};
