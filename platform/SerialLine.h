#pragma once
// A serial line on a termios device: raw 8N1, exclusive, non-blocking. The line is a thin
// view on a handle (like a Win32 HANDLE): copying it does not duplicate the line and
// destroying it does not close it; close() does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SerialDevices.h" // the port names that lines are opened by

// Kept out of this header: <termios.h> defines many short macros (B0, ECHO, VMIN...) that
// would leak into every file that includes the serial port.
struct termios;

namespace platform {

using SerialHandle = int;
inline constexpr SerialHandle kNoSerialHandle = -1;

enum class SerialError {
    None = 0,
    NotFound,     // no such device (or no path for the port name)
    Busy,         // another process or handle holds the line
    NoPermission, // the user may not open the device
    OpenFailed,   // any other reason the device would not open
    NotOpen,      // operation on a closed line
    GetSettings,  // the line settings cannot be read (not a terminal device)
    SetSettings,  // the line settings were refused
    UnsupportedBaud,
    Timeout, // the deadline passed before the transfer finished
    Io,      // read, write, flush or status query failed
};

// The line settings as the driver holds them (a termios record, zeroed at construction).
class LineSettings {
public:
    LineSettings();
    LineSettings(const LineSettings& other);
    LineSettings& operator=(const LineSettings& other);

    termios& attributes();
    const termios& attributes() const;

    // 8 data bits, no parity, one stop bit, no flow control, no processing of any byte,
    // and reads that return what is queued (VMIN=0, VTIME=0). The speed is left alone.
    void makeRaw8N1();
    // 9600, 19200 or 38400; anything else is refused and changes nothing.
    bool setBaudRate(unsigned baud);

    unsigned baudRate() const; // 0 when the speed is none of the supported ones
    int dataBits() const;
    bool parityEnabled() const;
    int stopBits() const;
    bool hardwareFlowControl() const;
    bool softwareFlowControl() const;

private:
    static constexpr std::size_t kStorageSize = 128;
    alignas(8) unsigned char storage_[kStorageSize];
};

enum class SerialQueue { Input, Output, Both };

// Result of a transfer: bytes moved, and why it stopped short if it did.
struct SerialTransfer {
    SerialError error = SerialError::None;
    std::size_t bytes = 0;
};

class SerialLine {
public:
    SerialLine() = default;
    explicit SerialLine(SerialHandle handle) : handle_(handle) {}

    // Opens an existing device for reading and writing, exclusive (TIOCEXCL where the device
    // supports it, and an advisory flock that any device supports). A terminal that another
    // program holds in exclusive mode is Busy for every user, root as well; closing clears only
    // the exclusive mode that this open set. On a failure `osError`, where
    // given, receives the system's error number (0 when no call failed).
    static SerialError open(const std::string& devicePath, SerialLine& line, int* osError = nullptr);

    SerialHandle handle() const { return handle_; }
    bool isOpen() const { return handle_ != kNoSerialHandle; }
    // Closes the handle; the view is closed afterwards. Closing a closed line does nothing.
    void close();

    // The driver's queues cannot be sized on this platform; this only checks the line is open.
    SerialError setQueueSizes(std::size_t inBytes, std::size_t outBytes) const;
    SerialError getSettings(LineSettings& settings) const;
    SerialError setSettings(const LineSettings& settings) const;
    // Discards what is queued, without sending or reading it.
    SerialError flush(SerialQueue which) const;
    // Bytes waiting in the input queue, or -1 when that cannot be read.
    long queuedInput() const;

    // Writes all bytes and then waits until they have left the line, both within the timeout.
    // On a timeout the bytes already handed to the driver stay with it (they are not taken back).
    SerialTransfer write(const std::uint8_t* bytes, std::size_t length, int timeoutMs) const;
    // Reads at most maxBytes of what is already queued; never waits.
    SerialTransfer read(std::uint8_t* buffer, std::size_t maxBytes) const;

private:
    SerialHandle handle_ = kNoSerialHandle;
};

} // namespace platform
