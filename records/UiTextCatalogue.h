#pragma once
// The UI-text catalogue: the table of UI texts the program shows in the chosen language, the
// number of every text the code uses, and the one lookup. The table is ZUNT_SoftLanguage read in
// CountNum order (text n at position n); the seed rows are res/tables/ZUNT_SoftLanguage.tsv.
//
// Adding a text: give it a row in the .tsv (every language), then an enumerator below in number
// order, named for what the text is for, with its English wording as the comment. Code names a
// text only through these enumerators; a computed number (an error code's text) is an enumerator
// plus an offset.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The UI texts of the chosen language, text n at position n.
using UiTextTable = std::vector<std::string>;

enum UiTextId : int {
    kUiFunCodePage = 0,                       // Function code management
    kUiUserPage = 1,                          // User management
    kUiLanguagePage = 2,                      // Language management
    kUiFunCodeGroup = 3,                      // Change function codes
    kUiImportFunCodeLabel = 4,                // Import function-code workbook
    kUiNewUser = 5,                           // New user
    kUiChangePassword = 6,                    // Change password
    kUiDeleteUser = 7,                        // Delete user
    kUiUserName = 8,                          // User name
    kUiPassword = 9,                          // Password
    kUiRepeatPassword = 10,                   // Repeat password
    kUiRights = 11,                           // Rights
    kUiAdministrator = 12,                    // Administrator
    kUiUser = 13,                             // User
    kUiOwnPasswordOnly = 14,                  // Only can amend own password
    kUiNewPassword = 15,                      // New password
    kUiRepeatNewPassword = 16,                // Repeat new password
    kUiChangeLanguage = 17,                   // Change language
    kUiSaveWorkbookTitle = 18,                // Save Excel workbook
    kUiImportLanguageLabel = 19,              // Import language workbook
    kUiExit = 20,                             // Close, go on
    kUiChooseWorkbookTitle = 21,              // Choose Excel workbook
    kUiDevice = 22,                           // Device
    kUiVersion = 23,                          // Version
    kUiChooseDeviceFirst = 25,                // Choose a device in the list first.
    kUiSuperAdministrator = 26,               // Super administrator
    kUiUserNameExists = 27,                   // This user name exists already.
    kUiPasswordInputError = 28,               // Password input error
    kUiUserNotCreated = 30,                   // The user could not be created.
    kUiUserCreated = 31,                      // The user was created.
    kUiUserNotDeleted = 32,                   // The user could not be deleted.
    kUiNoUserSelected = 33,                   // Select the users to delete first.
    kUiPasswordNotChanged = 34,               // The password could not be changed.
    kUiPasswordChanged = 35,                  // The password was changed.
    kUiUserNameCharacterRefused = 36,         // The user name contains a character that is not allowed.
    kUiPasswordCharacterRefused = 37,         // The password contains a character that is not allowed.
    kUiConnect = 38,                          // Connect
    kUiDisconnect = 39,                       // Disconnect
    kUiTabMonitor = 40,                       // Monitor
    kUiTabParam = 41,                         // Parameters
    kUiTabWave = 42,                          // Waveform
    kUiTabDataManage = 43,                    // Data management
    kUiTabAnalyse = 44,                       // Data analysis
    kUiTabHelp = 45,                          // Fault help
    kUiConnectionNotOpen = 46,                // The connection is not open.
    kUiRealTimeReading = 47,                  // Real-time reading
    kUiNoDeviceAnswered = 48,                 // No device answered. Check the cable, the port and the baud rate.
    kUiPortNotOpened = 51,                    // The serial port cannot be opened.
    kUiCommandFailed = 52,                    // The database command failed.
    kUiErrorLabel = 53,                       // Error
    kUiQueryFailed = 54,                      // The query failed.
    kUiChooseRecord = 55,                     // Choose a record
    kUiEnterRecordName = 56,                  // Enter a record name
    kUiComment = 57,                          // Comment
    kUiSavedAt = 58,                          // Saved at
    kUiRecordName = 59,                       // Record name
    kUiRecordNameEmpty = 60,                  // The record name must not be empty.
    kUiSaved = 61,                            // Saved.
    kUiWaveNotSaved = 62,                     // The waveform could not be saved.
    kUiSavedRecords = 63,                     // Saved records
    kUiRecordTypeSnapshot = 65,               // Parameters (65, 66: the record types)
    kUiRecordTypeWave = 66,                   // Waveform
    kUiSaveAsTxt = 67,                        // Save as TXT file
    kUiDeleteRecord = 68,                     // Delete record
    kUiSaveComment = 69,                      // Save comment
    kUiApplyValue = 70,                       // Apply
    kUiMainBoardInput = 72,                   // Main board input (72 to 80: the bit groups of the kinds 3 to 11)
    kUiMainBoardOutput = 73,                  // Main board output
    kUiCarTopInput = 74,                      // Car-top board input
    kUiCarTopOutput = 75,                     // Car-top board output
    kUiCarPanelInput = 76,                    // Car panel input
    kUiCarPanelOutput = 77,                   // Car panel output
    kUiExtensionInput = 78,                   // Extension board input
    kUiExtensionOutput = 79,                  // Extension board output
    kUiFunctionBits = 80,                     // Function bits
    kUiCallInput = 81,                        // Call input
    kUiRecordNameUsed = 82,                   // This record name is already used.
    kUiRecordEntryNotSaved = 83,              // The record entry could not be saved.
    kUiSnapshotTableNotCreated = 84,          // The parameter record table could not be created.
    kUiSnapshotRowsNotWritten = 85,           // Writing the parameter values failed; the record was removed.
    kUiExtSnapshotTableNotCreated = 86,       // The ZUNT0920 parameter record table could not be created.
    kUiSnapshotNotFound = 87,                 // The parameter record was not found.
    kUiSnapshotEmpty = 88,                    // The parameter record is empty or cannot be read.
    kUiWaveTableNotCreated = 89,              // The waveform record table could not be created.
    kUiWaveRowsNotWritten = 90,               // Writing the waveform samples failed.
    kUiWaveRecordMissing = 91,                // The waveform record was not found or holds no samples.
    kUiRecordNotDeleted = 92,                 // Deleting the record failed.
    kUiCommentNotChanged = 93,                // Changing the comment failed.
    kUiInforSheetUnreadable = 95,             // The Infor sheet of the workbook cannot be read.
    kUiNotFunCodeWorkbook = 96,               // The workbook is not a valid function-code workbook.
    kUiModelRegisteredReplace = 97,           // This device model is registered already. Replace it?
    kUiModelNotRegistered = 98,               // Registering the device model failed.
    kUiParamTableNotCreated = 99,             // Creating the parameter table failed.
    kUiLanguageTableNotCreated = 100,         // Creating the language table failed.
    kUiStatusTableNotCreated = 101,           // Creating the status table failed.
    kUiFaultTableNotCreated = 102,            // Creating the fault table failed.
    kUiMonitorTableNotCreated = 103,          // Creating the monitor table failed.
    kUiMonitorLanguageOrHelpNotCreated = 104, // Creating the monitor language table or the fault help table failed.
    kUi40FloorTableNotCreated = 105,          // Creating the 40-floor parameter table failed.
    kUiStatusTableNotRemoved = 106,           // Removing the status table failed.
    kUiLanguageTableNotRemoved = 107,         // Removing the language table failed.
    kUiModelTableNotRemoved108 = 108,         // Removing a table of the device model failed.
    kUiModelTableNotRemoved109 = 109,         // Removing a table of the device model failed.
    kUiParamTableNotRemoved = 110,            // Removing the parameter table failed.
    kUiModelTableNotRemoved111 = 111,         // Removing a table of the device model failed.
    kUiModelTableNotRemoved112 = 112,         // Removing a table of the device model failed.
    kUiModelTableNotRemoved113 = 113,         // Removing a table of the device model failed.
    kUiSheetUnreadable = 114,                 // A sheet cannot be read, or removing a table of the device model failed.
    kUiParamTableNotWritten =
        115, // Writing the parameter table failed, or removing a table of the device model failed.
    kUiLanguageTableNotWritten = 116,      // Writing the language table failed.
    kUiStatusTableNotWritten = 117,        // Writing the status table failed.
    kUiMonitorTableNotWritten = 118,       // Writing the monitor table failed.
    kUiFaultTableNotWritten = 119,         // Writing the fault table failed.
    kUiNoLanguageWorkbookConnection = 122, // No workbook connection could be made, or writing a table failed.
    kUiMonitorLanguageOrHelpNotWritten =
        122, // the same text, shown when the import's monitor language or fault help table is not written
    kUiLanguageWorkbookCannotOpen = 123, // The workbook cannot be opened, or writing a table failed.
    kUi40FloorTableNotWritten = 123,     // the same text, shown when the import's 40-floor table is not written
    kUiNoWorkbookConnection = 124,       // No workbook connection could be made.
    kUiWorkbookCannotOpen = 125,         // The workbook cannot be opened or is not a parameter value workbook.
    kUiParamValueSheetUnreadable = 126,  // The parameter value sheet cannot be read.
    kUiNotLanguageWorkbook = 127,        // The workbook is not a language workbook.
    kUiLanguageSheetUnreadable = 128,    // The language sheet cannot be read.
    kUiFileOtherModel = 129,             // The file belongs to another device model.
    kUiNotWaveFile = 130,                // The file is not a waveform file.
    kUiWaveFileOtherModel = 131,         // The waveform file belongs to another device model.
    kUiStatusFieldUnknown = 133,         // Unknown
    kUiDoorStateUnknown = 134,           // Unknown door state
    kUiColumnFunCode = 135,              // Function code
    kUiColumnName = 136,                 // Name
    kUiColumnRange = 137,                // Range
    kUiColumnCurrentValue = 138,         // Current value
    kUiColumnMinUnit = 139,              // Min. unit
    kUiColumnFactoryValue = 140,         // Factory value
    kUiColumnChangeMode = 141,           // Change mode
    kUiColumnGroup = 142,                // Group
    kUiColumnState = 143,                // State
    kUiColumnLogic = 144,                // Logic
    kUiColumnActiveLevel = 145,          // Active level
    kUiColumnItem = 146,                 // Item
    kUiColumnType = 147,                 // Type
    kUiParamName = 149,                  // Parameter name
    kUiPairMonth = 150,                  //  Month
    kUiPairDay = 151,                    //  Day
    kUiPairHour = 152,                   //  Hour
    kUiPairMinute = 153,                 //  Min
    kUiFaultFloorSeparator = 154,        //  floor
    kUiOperateAnytime = 155,             // Any time (155 to 157: the change modes 0 to 2)
    kUiOperateStopped = 156,             // When stopped
    kUiOperateReadOnly = 157,            // Read only
    kUiTerminalActive = 158,             // ON
    kUiTerminalInactive = 159,           // OFF
    kUiNormallyClosed = 160,             // Normally closed
    kUiNormallyOpen = 161,               // Normally open
    kUiProtected = 162,                  // Protected
    kUiNoOption = 163,                   // Undefined
    kUiNoDeviceConnected = 164,          // No device is connected.
    kUiActiveHigh = 165,                 // Active high
    kUiActiveLow = 166,                  // Active low
    kUiLogIn = 167,                      // Log in
    kUiChineseLanguageName = 168,        // 中文
    kUiEnglishLanguageName = 169,        // English
    kUiDefineLanguageName = 170,         // Define
    kUiNoSuchUser = 171,                 // This user does not exist
    kUiRegisterNoError = 172,            //  No error (172 to 180: register error codes 0 to 8)
    kUiValueNotStored = 180,             //  Parameter could not be stored
    kUiNoReply = 181,                    // Communication failed: no valid reply from the device.
    kUiDeviceRefused = 182,              // The device refused the request.
    kUiDevicePasswordRefused = 183,      // The device refused the password.
    kUiExtInvalidCommand = 184,          //  Invalid command (184 to 189: extended error codes 1 to 6)
    kUiTerminalsRoot = 191,              // Terminals
    kUiMainBoardTerminals = 192,         // Main board terminals
    kUiCarTopTerminals = 193,            // Car-top board terminals
    kUiCarPanelTerminals = 194,          // Car panel terminals
    kUiExtensionTerminals = 195,         // Extension board terminals
    kUiCallInputTerminals = 196,         // Call input terminals
    kUiRealTimeReadingOff = 197,         // Real-time reading: off
    kUiRealTimeReadingOn = 198,          // Real-time reading: on
    kUiSaveAsWorkbook = 199,             // Save as Excel workbook
    kUiOpenParamDocument = 200,          // Open parameter document
    kUiSaveToDatabase = 201,             // Save to database
    kUiLoadFromDatabase = 202,           // Load from database
    kUiFaultResetDone = 203,             // Fault reset done.
    kUiDownloadFailed = 204,             // The download failed.
    kUiLinkLost = 206,                   // The link to the device was lost. Connect again.
    kUiFaultResetRefused = 207,          // The device refused the fault reset.
    kUiDownloadDone = 208,               // The download is complete.
    kUiNoMorePasswordAttempts = 209,     // No more password attempts are allowed.
    kUiParamView = 210,                  // Parameter view
    kUiTerminalView = 211,               // Terminal view
    kUiLoadHistoryFile = 212,            // Load history (document)
    kUiLoadHistoryDatabase = 213,        // Load history (database)
    kUiFaultReset = 214,                 // Fault reset
    kUiDownloadToController = 215,       // Download to controller
    kUiResetAll = 216,                   // Reset all
    kUiUploadToDatabase = 217,           // Upload to database
    kUiUploadToFile = 218,               // Upload to document
    kUiEnterPassword = 219,              // Enter password
    kUiPictureNotLoaded = 220,           // A picture file could not be loaded.
    kUiWrongDevicePassword = 222,        // Wrong device password.
    kUiPortLabel = 223,                  // Port
    kUiBaudRateLabel = 224,              // Baud rate
    kUiParamGroup = 225,                 // Parameter group
    kUiModifyAndDownload = 227,          // Modify and download
    kUiNotEditableNow = 228,             // This parameter cannot be changed now.
    kUiInputTerminalNotice = 229,        // Input terminal settings: change them in the terminal view.
    kUiOutputTerminalNotice = 230,       // Output terminal settings: change them in the terminal view.
    kUiTerminalNotice = 231,             // Terminal settings: change them in the terminal view.
    kUiCarTopInputNotice = 232,          // Car-top board input settings: change them in the terminal view.
    kUiCarTopOutputNotice = 233,         // Car-top board output settings: change them in the terminal view.
    kUiCarPanelInputNotice = 234,        // Car panel input settings: change them in the terminal view.
    kUiCarPanelOutputNotice = 235,       // Car panel output settings: change them in the terminal view.
    kUiExtensionInputNotice = 236,       // Extension board input settings: change them in the terminal view.
    kUiExtensionOutputNotice = 237,      // Extension board output settings: change them in the terminal view.
    kUiFunctionBitNotice = 238,          // Function bit settings: change them in the terminal view.
    kUiMotorTypeKnown = 239,             // The motor type is known; this option cannot be chosen.
    kUiFirstPart = 240,                  // First part
    kUiSecondPart = 241,                 // Second part
    kUiOptionPart = 242,                 // Option
    kUiValueOutOfRange = 243,            // The value is invalid or out of range.
    kUiConfirmDownloadAll = 244,         // Download all parameters to the controller
    kUiConfirmFaultReset = 245,          // Reset the fault
    kUiConfirmDeleteRecord = 246,        // Delete this record?
    kUiConfirmUnreadParams = 247,        // Some parameters have not been read. Continue?
    kUiUnreadParamsNoDownload = 248,     // Some parameters have not been read; nothing can be downloaded.
    kUiConfirmDisconnect = 249,          // Disconnect from the device?
    kUiConfirmShaftLearning = 250,       // Start the shaft learning run?
    kUiChooseDocumentType = 251,         // Choose the document type.
    kUiConfirmF1Download = 252,          // Download the F1 group parameters too?
    kUiLock = 253,                       // Lock
    kUiFire = 254,                       // Fire
    kUiCommandNotTaken = 255,            // The controller does not take this command.
    kUiLiveValues = 256,                 // Live values
    kUiCarCalls = 257,                   // Car calls
    kUiHallCalls = 258,                  // Hall calls
    kUiWaveExportTxt = 269,              // Export to TXT
    kUiWaveImportTxt = 270,              // Import from TXT
    kUiWaveSaveToDatabase = 271,         // Save to database
    kUiWaveLoadFromDatabase = 272,       // Load from database
    kUiRecordingMode = 273,              // Recording mode
    kUiRestoreScaling = 274,             // Restore scaling
    kUiResetAndClear = 275,              // Reset and clear
    kUiChannelDataGroup = 276,           // Channel data
    kUiTimeAxisGroup = 277,              // Time axis
    kUiChannelScalingGroup = 278,        // Channel scaling
    kUiZoom = 279,                       // Zoom
    kUiAtCursor = 280,                   // At cursor
    kUiChannel = 281,                    // Channel
    kUiShift = 282,                      // Shift
    kUiTime = 284,                       // Time
    kUiRun = 285,                        // Run
    kUiStop = 286,                       // Stop
    kUiInterval = 287,                   // Interval
    kUiChannelTaken = 288,               // This value is already shown on another channel.
    kUiNoWaveRecorded = 289,             // No waveform has been recorded.
    kUiExport = 295,                     // Export
    kUiExportFunCodeLabel = 296,         // Export function codes to Excel
    kUiSoftLanguage = 297,               // Software language
    kUiDeviceLanguage = 298,             // Device language
    kUiChooseLanguageKind = 299,         // Choose software language or device language first.
    kUiMotorType = 300,                  // Motor type
    kUiMotorSync = 301,                  // Synchronous
    kUiMotorAsync = 302,                 // Asynchronous
    kUiMotorTypeMismatch = 303,          // The motor type does not match the device.
    kUiChooseRecordFirst = 304,          // Choose a record first.
    kUiConfirmContinue = 305,            // Continue?
    kUiConfirmOperation = 306,           // Carry out this operation?
    kUiShowChannel1 = 307,               // Show channel 1 (307 to 310: channels 1 to 4)
    kUiViewValues = 311,                 // View values
    kUiImportDocument = 312,             // Import document
    kUiExportDocument = 313,             // Export document
    kUiStoreToDatabase = 314,            // Save to database
    kUiErrDealTableNotRemoved = 315,     // Removing the fault help table failed.
    kUiFaultCodes = 316,                 // Fault codes
    kUiFaultName = 317,                  // Fault name
    kUiFaultDetails = 318,               // Details
    kUiFaultLevel = 319,                 // Fault level
    kUiFaultCauses = 320,                // Possible causes
    kUiFaultRemedy = 321,                // Remedy :
    kUiRecordNameCharacters = 322,       // A record name may hold only the letters A-Z, a-z and the digits 0-9.
    kUiAboutTitle = 323,                 // About VURN (323 to 328: the about texts)
    kUiTooManyAttempts = 329,            //  too many failed attempts; the program will close
    kUiHigherRightsUser = 330,           // A user with higher rights than yours cannot be deleted.
    kUiLoginWithoutDatabase = 331,       // The database could not be opened, so nobody can log in
    kUiWorkbookNotSaved = 332,           // The workbook could not be saved
    kUiWorkbookSavedAs = 333,            // The workbook was saved as
    kUiFunCodeModelsOnly = 334,          // Function-code workbooks are exported for ZUNT0408 and ZUNT0612 only.
    kUiNoDeviceTextsToImport = 335,      // This device model has no device texts to import; nothing was written.
    kUiWorkbookModelNotRegistered =
        336, // The device model and version of the workbook are not registered; nothing was written.
    kUiDocumentModelNotShown = 337,   // Documents of this device model cannot be shown on this page; nothing was read.
    kUiBadFunCode = 338,              // The function code is empty, not hexadecimal or not of the form F0-01.
    kUiMinUnitTooFine = 339,          // The minimum unit is finer than 0.0001.
    kUiNotANumber = 340,              // A value that must be a number is not one
    kUiRowWord = 341,                 // row
    kUi40FloorWorkbookRefused = 342,  // A ZUNT0612(40Floor) workbook cannot be imported: ...
    kUiImportedModelUnusable = 343,   // The imported device model cannot be used, so it was not imported; ...
    kUiLanguageRowsMoved = 344,       // The language workbook was not imported: a row of its language sheet ...
    kUiKeyWord = 345,                 // key
    kUiExpectedWord = 346,            // expected
    kUiCommentSaved = 347,            // The comment was saved.
    kUiDeviceLabel = 348,             // Device:
    kUiDownloadPartial = 349,         // The download is incomplete: the device refused the parameters listed.
    kUiTextTooLong = 350,             // A text is longer than its column allows
    kUiMostCharacters = 351,          // most characters
    kUiNoSerialDevice = 352,          // no serial device
    kUiNoSuchDevice = 353,            // no such device
    kUiDeviceInUse = 354,             // in use by another program (or by one that has ended ...
    kUiNoPermission = 355,            // no permission
    kUiJoinDeviceGroup = 356,         // ; joining the device's group grants it:
    kUiThenLogInAgain = 357,          // , then log in again
    kUiNamedInSettings = 358,         // named in SoftResoure/Settings.ini [Ports]
    kUiLastSuperUser = 359,           // The last super administrator cannot be deleted; nothing was deleted.
    kUiParamFileBadValue = 360,       // The parameter file was not read: a value is not a whole number ...
    kUiLineWord = 361,                // line
    kUiValueNotTaken = 362,           // not written: the parameter does not take this value
    kUiParamFileCutShort = 363,       // The parameter file was not read: it ends before its End line. ...
    kUiDownloadHeldBack = 364,        // The download is incomplete: the values listed were not written ...
    kUiWorkbookTitlesMoved = 365,     // The workbook was not imported: a column of a sheet does not carry the title ...
    kUiSheetWord = 366,               // sheet
    kUiColumnWord = 367,              // column
    kUiTitleExpected = 368,           // expected
    kUiFileMissingOrUnreadable = 369, // no such file, or it may not be read
    kUiFileNoWorkbook = 370,          // it is no Excel 97-2003 workbook (.xls), or it is damaged
    kUiFolderNotWritable = 371,       // its folder does not exist or may not be written
    kUiFileWriteFailed = 372,         // the file could not be written (the disk may be full)
    kUiWorkbookValueRefused = 373,    // a value cannot be stored in a workbook
    kUiFunCodeWorkbookNotRead = 374,  // The function-code workbook was not read
    kUiSettingsNotRegular = 375,      // The settings file is not a regular file. It is not read; ...
    kUiPortsLineNotTaken = 376,       // SoftResoure/Settings.ini [Ports] has a line for this port that is not taken
    kUiPortsLineWithoutEquals = 377,  // it has no "=" between the port name and the device
    kUiPortsLineLetterCase = 378,     // port names are written COM1 to COM8 and the section [Ports], ...
    kUiRecordGone = 379,              // This record is no longer in the database (another program may have ...
    kUiFileNotSaved = 380,            // The file could not be saved
    kUiFileNotRead = 381,             // The file was not read
    kUiFileNotWritable = 382,         // the file may not be written
    kUiDiskFull = 383,                // the disk is full
    kUiPortsLineFullWidthEquals = 384,  // its "＝" is a full-width sign: the port name and the device ...
    kUiPortsLineNoSuchPort = 385,       // it names no port of the program's: the ports are COM1 to COM8
    kUiPortsLineOverridden = 386,       // a later line for the same port is taken in its place
    kUiPortsLineOfNoPort = 387,         // SoftResoure/Settings.ini [Ports] has a line that is not taken
    kUiWorkbookSheetMissing = 388,      // The workbook was not imported: it has no sheet of the name ...
    kUiWorkbookColumnsMissing = 389,    // The workbook was not imported: a sheet has fewer columns ...
    kUiCloseWithUnsavedRecording = 390, // A recording on the waveform page was neither saved nor exported ...
    // One past the highest number above (the enumerators run in number order): the count of
    // texts a database's UI-text table must hold. Keep it last.
    kUiTextsNamed
};

// The English text of every number, built into the program from the seed table, so that a
// message keeps a readable text whatever the database holds.
inline constexpr std::string_view kBuiltInUiTexts[] = {
#include "records/BuiltInUiTexts.inc"
};
inline constexpr int kUiTextCount = static_cast<int>(std::size(kBuiltInUiTexts));
// Every text the code names has a row in the seed table (the highest enumerator stands here).
static_assert(kUiTextsNamed <= kUiTextCount, "a UI text the code names has no row in the seed table");

// Text `index` of the table. Where the table has none (no table yet, a shorter table, an empty
// or NULL cell) it is the built-in English text of that number; a number that no text has
// gives an empty text.
inline const std::string& UiText(const UiTextTable* table, int index)
{
    static const UiTextTable builtIn(std::begin(kBuiltInUiTexts), std::end(kBuiltInUiTexts));
    static const std::string none;
    if (index < 0)
        return none;
    const auto position = static_cast<std::size_t>(index);
    if (table != nullptr && position < table->size() && !(*table)[position].empty())
        return (*table)[position];
    return position < builtIn.size() ? builtIn[position] : none;
}

// The one box of a file the user picked that could not be read or written: what was not done
// (a writer's lead ends with a colon), the file, and why; the system's own reason, where
// there is one, follows in brackets.
inline std::string FileFailureText(const UiTextTable* table, int lead, bool writing, const std::string& path,
                                   int reason, const std::string& systemReason = {})
{
    return UiText(table, lead) + (writing ? ":" : "") + "\n" + path + ": " + UiText(table, reason)
           + (systemReason.empty() ? "" : " (" + systemReason + ")");
}
