#pragma once
// The serial line to the controller. The line is process-wide (g_hComPort): at most one is
// open at any time, whichever CSerialPort opened it, and any CSerialPort may close it.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/SerialLine.h"

inline constexpr platform::SerialHandle INVALID_HANDLE_VALUE = platform::kNoSerialHandle;

// The one open line of the program, or INVALID_HANDLE_VALUE. Atomic because a polling worker
// reads it while the UI thread may close the line after a final failure.
extern std::atomic<platform::SerialHandle> g_hComPort;

// Time-out record kept with the port; it is filled but never applied to the line (the line's
// reads never wait, see ReadData).
struct SerialTimeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readMultiplier = 0;
    std::uint32_t readConstant = 0;
    std::uint32_t writeMultiplier = 0;
    std::uint32_t writeConstant = 0;
};

// Why the last OpenPort of a port object failed: the port name, the device it stood for ("" for
// none), the step's error and the system's error number (0 where no system call failed).
struct PortOpenFailure {
    std::string portName;
    std::string devicePath;
    platform::SerialError error = platform::SerialError::None;
    int osError = 0;
};

class CSerialPort {
public:
    // Forgets any open line (sets g_hComPort to invalid) without closing it: the owners
    // construct their port objects before any line is opened.
    CSerialPort();
    // Closes nothing; the owner closes the line explicitly.
    ~CSerialPort() = default;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // portIndex 0..7 = "COM1".."COM8", baudIndex 0..2 = 9600, 19200, 38400. 1 when open and configured.
    int OpenPort(int portIndex, int baudIndex);
    // What made the last OpenPort fail; its error is None after one that succeeded.
    const PortOpenFailure& LastOpenFailure() const { return m_LastOpenFailure; }
    void ClosePort();
    // Answers for the program's one line, not for this object.
    bool IsOpen() const;
    // The bytes written and gone from the line within the time-out, or 0.
    std::uint32_t WriteData(int length, const std::uint8_t* buffer, int timeoutMs);
    // At most `maximum` of the bytes already queued, or 0; never waits (timeoutMs is not needed
    // because the read never has to wait for a transfer in progress).
    std::uint32_t ReadData(int maximum, std::uint8_t* buffer, int timeoutMs);
    // Discards the output queue, then the input queue. Always 1.
    int ClearBuffer();

    // Steps of OpenPort.
    bool InitOverlapped();
    bool SetupBuffers();
    int ConfigurePort(int baudIndex);
    void PrepareTimeouts();

    const std::string& PortName() const { return m_strPortName; }
    std::uint32_t BaudRate() const { return m_dwBaudRate; }
    const platform::LineSettings& LineSettings() const { return m_LineSettings; }
    const SerialTimeouts& Timeouts() const { return m_Timeouts; }

    static constexpr std::uint32_t kQueueSize = 5000;

private:
    static platform::SerialLine Line() { return platform::SerialLine(g_hComPort.load()); }

    std::string m_strPortName = "COM1";
    std::uint32_t m_dwBaudRate = 0;
    int m_nDataBits = 8;
    int m_nParity = 0;
    int m_nStopBits = 0;
    SerialTimeouts m_Timeouts;
    platform::LineSettings m_LineSettings;
    std::uint32_t m_dwInQueue = kQueueSize;
    std::uint32_t m_dwOutQueue = kQueueSize;
    // Stands for the object's overlapped-I/O blocks: they exist from InitOverlapped until
    // ClosePort. Transfers on this platform need no such blocks, so nothing else reads it.
    bool m_bOverlappedReady = false;
    PortOpenFailure m_LastOpenFailure;
};
