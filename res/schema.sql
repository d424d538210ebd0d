-- The tables of SoftResoure/DB/DBServer.db. tools/mkdb creates them, then loads res/tables/.
-- No table relies on keys or relations: rows are found by name, by shared column values
-- (FunCode, Id) and by their stored order (rowid), which is part of the format.

-- Users. UserPwd holds "$pbkdf2-sha256$..." (or, in old databases, a plain password).
CREATE TABLE ZUNT_UserInf (
    UserName  TEXT    NOT NULL,
    UserPwd   TEXT    NOT NULL,
    UserLimit INTEGER NOT NULL
);

-- Installed device models.
CREATE TABLE ZUNT_DeviceInf (
    Device    TEXT,
    Version   TEXT,
    AmendTime TEXT
);

-- UI texts; CountNum runs 0, 1, 2, ... without gaps.
CREATE TABLE ZUNT_SoftLanguage (
    CountNum INTEGER NOT NULL,
    "Define" TEXT,
    English  TEXT,
    Chinese  TEXT
);

-- Catalogue of saved parameter snapshots.
CREATE TABLE ZUNT_ParamAmendSave (
    DevKind   INTEGER,
    Version   TEXT,
    SaveTime  TEXT,
    TableName TEXT,
    Engine    INTEGER,
    Explan    TEXT
);

-- Catalogue of saved wave recordings (TimeUnit may be empty).
CREATE TABLE ZUNT_Wave (
    Device       TEXT,
    SaveTime     TEXT,
    TableName    TEXT,
    TimeUnit     TEXT,
    StartTime    INTEGER,
    EndTime      INTEGER,
    Addr11       INTEGER,
    Addr12       INTEGER,
    DateType1    INTEGER,
    ChannelUnit1 TEXT,
    Addr21       INTEGER,
    Addr22       INTEGER,
    DateType2    INTEGER,
    ChannelUnit2 TEXT,
    Addr31       INTEGER,
    Addr32       INTEGER,
    DateType3    INTEGER,
    ChannelUnit3 TEXT,
    Addr41       INTEGER,
    Addr42       INTEGER,
    DateType4    INTEGER,
    ChannelUnit4 TEXT,
    ChannelNum   INTEGER,
    Explan       TEXT
);

-- Legacy list of device models; only ever has ZUNT0920 rows deleted.
CREATE TABLE "ZUNT设备型号表" (
    "设备型号" TEXT
);

-- ZUNT0408 (kind 1) ---------------------------------------------------------------------

CREATE TABLE ZUNT0408_Param (
    CountNum INTEGER,
    FunGroup TEXT,
    FunCode  TEXT NOT NULL,
    AddrHi   INTEGER,
    AddrLo   INTEGER,
    Name     TEXT NOT NULL,
    AreaInf  TEXT,
    Area     TEXT,
    MinV     REAL,
    MaxV     REAL,
    MinUnit  INTEGER,
    ValueV   REAL,
    UnitName TEXT,
    Kind     INTEGER,
    Operate  INTEGER,
    SerNum   INTEGER,
    Explan   TEXT
);

CREATE TABLE ZUNT0408_Language (
    CountNum    INTEGER,
    FunGroup    TEXT,
    FunCode     TEXT NOT NULL,
    Name        TEXT,
    AreaInf     TEXT,
    FunGroupDef TEXT,
    NameDef     TEXT,
    AreaInfDef  TEXT,
    Kind        INTEGER
);

CREATE TABLE ZUNT0408_ErrInf (
    CountNum  INTEGER,
    ErrInf    TEXT,
    ErrInfEng TEXT,
    ErrInfDef TEXT
);

CREATE TABLE ZUNT0408_RealTime (
    FunCode  TEXT NOT NULL,
    AddHi    INTEGER,
    AddLo    INTEGER,
    Name     TEXT NOT NULL,
    AreaInf  TEXT,
    MinUnit  INTEGER,
    UnitName TEXT,
    Kind     INTEGER,
    MinV     REAL,
    MaxV     REAL
);

CREATE TABLE ZUNT0408_RTLanguage (
    FunCode    TEXT NOT NULL,
    Name       TEXT NOT NULL,
    AreaInf    TEXT,
    NameDef    TEXT NOT NULL,
    AreaInfDef TEXT,
    Kind       INTEGER
);

CREATE TABLE ZUNT0408_ErrDeal (
    ErrCount    TEXT,
    ErrName     TEXT,
    ErrCause    TEXT,
    ErrDeal     TEXT,
    ErrLevel    INTEGER,
    ErrNameEng  TEXT,
    ErrCauseEng TEXT,
    ErrDealEng  TEXT,
    ErrNameDef  TEXT,
    ErrCauseDef TEXT,
    ErrDealDef  TEXT
);

-- ZUNT0612 (kind 2, and kind 4 with its 40-floor rows) ----------------------------------

CREATE TABLE ZUNT0612_Param (
    CountNum INTEGER,
    FunGroup TEXT,
    FunCode  TEXT NOT NULL,
    AddrHi   INTEGER,
    AddrLo   INTEGER,
    Name     TEXT NOT NULL,
    AreaInf  TEXT,
    Area     TEXT,
    MinV     REAL,
    MaxV     REAL,
    MinUnit  INTEGER,
    ValueV   REAL,
    UnitName TEXT,
    Kind     INTEGER,
    Operate  INTEGER,
    SerNum   INTEGER,
    Explan   TEXT
);

CREATE TABLE ZUNT0612_Language (
    CountNum    INTEGER,
    FunGroup    TEXT,
    FunCode     TEXT NOT NULL,
    Name        TEXT,
    AreaInf     TEXT,
    FunGroupDef TEXT,
    NameDef     TEXT,
    AreaInfDef  TEXT,
    Kind        INTEGER
);

CREATE TABLE ZUNT0612_ErrInf (
    CountNum  INTEGER,
    ErrInf    TEXT,
    ErrInfEng TEXT,
    ErrInfDef TEXT
);

CREATE TABLE ZUNT0612_RealTime (
    FunCode  TEXT NOT NULL,
    AddHi    INTEGER,
    AddLo    INTEGER,
    Name     TEXT NOT NULL,
    AreaInf  TEXT,
    MinUnit  INTEGER,
    UnitName TEXT,
    Kind     INTEGER,
    MinV     REAL,
    MaxV     REAL
);

CREATE TABLE ZUNT0612_RTLanguage (
    FunCode    TEXT NOT NULL,
    Name       TEXT NOT NULL,
    AreaInf    TEXT,
    NameDef    TEXT NOT NULL,
    AreaInfDef TEXT,
    Kind       INTEGER
);

CREATE TABLE ZUNT0612_ErrDeal (
    ErrCount    TEXT,
    ErrName     TEXT,
    ErrCause    TEXT,
    ErrDeal     TEXT,
    ErrLevel    INTEGER,
    ErrNameEng  TEXT,
    ErrCauseEng TEXT,
    ErrDealEng  TEXT,
    ErrNameDef  TEXT,
    ErrCauseDef TEXT,
    ErrDealDef  TEXT
);

CREATE TABLE ZUNT0612_40Floor (
    FunCode    TEXT NOT NULL,
    Name       TEXT NOT NULL,
    NameEng    TEXT,
    NameDef    TEXT,
    AreaInf    TEXT,
    AreaInfEng TEXT,
    AreaInfDef TEXT,
    Area       TEXT NOT NULL,
    MinUnit    INTEGER,
    ValueV     REAL,
    UnitName   TEXT,
    Kind       INTEGER,
    Operate    INTEGER,
    Explan     TEXT
);

-- ZUNT0920 (kind 3) ---------------------------------------------------------------------

CREATE TABLE ZUNT0920_Param (
    CountNum INTEGER,
    FunGroup TEXT,
    GroupId  INTEGER NOT NULL,
    FunCode  TEXT    NOT NULL,
    Id       INTEGER NOT NULL,
    Area     TEXT,
    MinV     REAL,
    MaxV     REAL,
    AreaId   TEXT,
    MinUnit  INTEGER,
    ValueV   REAL,
    UnitName TEXT,
    Operate  INTEGER,
    Show     INTEGER,
    Kind     INTEGER,
    Explan   TEXT
);

-- Text n is the n-th row in stored order, counted from 1; Id is not consulted.
CREATE TABLE ZUNT0920_Language (
    Id  INTEGER,
    Chn TEXT,
    Eng TEXT,
    Def TEXT
);

CREATE TABLE ZUNT0920_Sys (
    Name   INTEGER,
    AreaId TEXT,
    Kind   INTEGER
);

CREATE TABLE ZUNT0920_ErrDeal (
    ErrCount    TEXT,
    ErrName     TEXT,
    ErrCause    TEXT,
    ErrDeal     TEXT,
    ErrLevel    INTEGER,
    ErrNameEng  TEXT,
    ErrCauseEng TEXT,
    ErrDealEng  TEXT,
    ErrNameDef  TEXT,
    ErrCauseDef TEXT,
    ErrDealDef  TEXT
);

-- Waveform channel definitions ----------------------------------------------------------

-- Kinds 1, 2 and 4: AddHi and AddLo are the register address bytes.
CREATE TABLE ZUNT0612_WaveInf (
    Name     TEXT,
    NameEng  TEXT,
    NameDef  TEXT,
    UnitName TEXT,
    MaxV     REAL,
    MinV     REAL,
    MinUnit  INTEGER,
    AddHi    INTEGER,
    AddLo    INTEGER
);

-- Kind 3: AddHi holds the 32-bit item address; UnitName may be NULL.
CREATE TABLE ZUNT0920_WaveInf (
    Name     TEXT,
    NameEng  TEXT,
    NameDef  TEXT,
    UnitName TEXT,
    MaxV     REAL,
    MinV     REAL,
    MinUnit  INTEGER,
    AddHi    INTEGER
);
