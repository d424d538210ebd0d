#pragma once
// Codes shared by the device link, the data store and the pages. They are stored in plain
// int members and database columns, so they are unscoped enums with fixed values.

// The connected controller's kind; chooses the protocol, the tables and the list layouts.
enum DeviceModel : int {
    DM_NONE = 0, // nothing connected or probed yet
    DM_ZUNT0408 = 1,
    DM_ZUNT0612 = 2,
    DM_ZUNT0920 = 3,
    DM_ZUNT0612_40FLOOR = 4, // ZUNT0612 with the 40-floor rows laid over its parameters
};

// The motor type. Kind 3 keeps whatever raw value its device reports, so members that hold
// it are int and may carry values outside this list.
enum EngineType : int {
    ENGINE_UNKNOWN = 0, // not read
    ENGINE_ASYNC = 1,
    ENGINE_SYNC = 2,
};

// The language of every text; also the column of the UI-text table.
enum UiLanguage : int {
    LANG_DEFINE = 0,
    LANG_ENGLISH = 1,
    LANG_CHINESE = 2,
};

// A user's rights level; a smaller number means more rights.
enum UserLimit : int {
    UL_SUPER = 0, // also sees the function-code administration
    UL_ADMIN = 1, // sees the administration dialog at start-up
    UL_USER = 2,
};

// The answer of a login check.
enum LoginResult : int {
    LOGIN_NO_USER = -1,
    LOGIN_BAD_PASSWORD = 0,
    LOGIN_OK = 1,
};

// The "Kind" column of a parameter row of the register-protocol models (1, 2 and 4).
// The extended-protocol model (3) uses its own numbers in the same column (bit rows 3..11,
// monitor items 15..17, pairs 20/21, title lists 22).
enum ParamKind : int {
    PK_NUMBER = 0,
    PK_OPTION = 1,
    PK_INTEGER = 2,
    PK_BITS_A = 3,
    PK_BITS_B = 4,
    PK_BITS_C = 5,
    PK_NUMBER_ASYNC = 10,
    PK_NUMBER_SYNC = 11,
    PK_OPTION_ASYNC = 12,
    PK_OPTION_SYNC = 13,
    PK_PAIR_A = 20,
    PK_PAIR_B = 21,
    PK_OPTION_PAIR = 25,
    PK_FAULT = 30,
    PK_HIDDEN = 40,
};

// The "Operate" column: when a parameter may be changed.
enum OperateMode : int {
    OP_ANYTIME = 0,
    OP_STOPPED = 1,
    OP_READONLY = 2,
};

// The kind of database a connection opens; the program's own database is the only one.
enum DatabaseKind : int {
    DB_ACCESS = 1,
};
