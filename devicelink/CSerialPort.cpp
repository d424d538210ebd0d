/*
 * Opens, sets up, reads, writes and closes a serial line whose handle lives in one global, so all
 * objects of the class work on the same line. OpenPort runs the steps in order: open the device,
 * store the handle, size the queues, apply the line settings, prepare the timeouts, flush. A step
 * that fails closes the line and so resets the handle, which is how the next step notices. Reads
 * take only what has already arrived, so waiting for a reply is up to the caller.
 */
#include "CSerialPort.h"

#include "platform/MessageBoxService.h"

#include <algorithm>
#include <cerrno>
#include <limits>

std::atomic<platform::SerialHandle> g_hComPort{INVALID_HANDLE_VALUE};

namespace {

constexpr const char* kPortNames[] = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
constexpr std::uint32_t kBaudRates[] = {9600, 19200, 38400};

} // namespace

CSerialPort::CSerialPort() { g_hComPort.store(INVALID_HANDLE_VALUE); }

int CSerialPort::OpenPort(int portIndex, int baudIndex)
{
    // Storing a new handle over an open one would lose it without closing it.
    if (IsOpen())
        ClosePort();

    if (!InitOverlapped())
        platform::showMessage("Communication transmission setting failure, pls re-connect");

    // Index 0 is COM1 and 7 is COM8; any other index keeps the name already held, and the open
    // goes on with that.
    if (portIndex >= 0 && portIndex < static_cast<int>(std::size(kPortNames)))
        m_strPortName = kPortNames[portIndex];

    // A fresh record drops the error of an earlier attempt and already holds the name and path, so
    // the failure branches here and in ConfigurePort add only the error fields.
    m_LastOpenFailure = PortOpenFailure{m_strPortName, platform::serialDevicePath(m_strPortName)};
    platform::SerialLine line;
    int osError = 0;
    const platform::SerialError opened = platform::SerialLine::open(m_LastOpenFailure.devicePath, line, &osError);
    if (opened != platform::SerialError::None) {
        m_LastOpenFailure.error = opened;
        m_LastOpenFailure.osError = osError;
        return 0;
    }
    g_hComPort.store(line.handle());

    // A refused queue size closes the line; ConfigurePort then finds it closed and ends the open.
    SetupBuffers();
    if (ConfigurePort(baudIndex) == 0)
        return 0;
    PrepareTimeouts();
    // Discards bytes that arrived before the settings took effect, so they can't be taken for the
    // start of the first reply.
    Line().flush(platform::SerialQueue::Both);
    return 1;
}

void CSerialPort::ClosePort()
{
    // Take the handle first, so no other caller can use it while it is being closed.
    platform::SerialLine line(g_hComPort.exchange(INVALID_HANDLE_VALUE));
    // A second call gets INVALID_HANDLE_VALUE from the exchange, so the same handle isn't closed
    // twice.
    line.close();
    m_bOverlappedReady = false;
}

bool CSerialPort::IsOpen() const { return g_hComPort.load() != INVALID_HANDLE_VALUE; }

std::uint32_t CSerialPort::WriteData(int length, const std::uint8_t* buffer, int timeoutMs)
{
    if (length <= 0 || buffer == nullptr)
        return 0;
    const platform::SerialTransfer sent = Line().write(buffer, static_cast<std::size_t>(length), timeoutMs);
    // An error counts as nothing sent, even if part of the frame went out; without an error a
    // short count is passed on for the caller to compare.
    if (sent.error != platform::SerialError::None)
        return 0;
    return static_cast<std::uint32_t>(sent.bytes);
}

std::uint32_t CSerialPort::ReadData(int maximum, std::uint8_t* buffer, int /*timeoutMs*/)
{
    if (!IsOpen() || maximum <= 0 || buffer == nullptr)
        return 0;
    const platform::SerialLine line = Line();
    const long queued = line.queuedInput();
    if (queued <= 0)
        return 0;
    // Asking for no more than is queued keeps the read from waiting. With 8 bytes queued and a
    // maximum of 5, 5 are read and 3 stay for the next call.
    const std::size_t wanted = static_cast<std::size_t>(std::min<long>(maximum, queued));
    const platform::SerialTransfer got = line.read(buffer, wanted);
    return static_cast<std::uint32_t>(got.bytes);
}

int CSerialPort::ClearBuffer()
{
    const platform::SerialLine line = Line();
    line.flush(platform::SerialQueue::Output);
    line.flush(platform::SerialQueue::Input);
    return 1;
}

bool CSerialPort::InitOverlapped()
{
    m_bOverlappedReady = true;
    return true;
}

bool CSerialPort::SetupBuffers()
{
    if (Line().setQueueSizes(m_dwInQueue, m_dwOutQueue) == platform::SerialError::None)
        return true;
    platform::showMessage("Port buffer zone setting failure,pls re-connect");
    // OpenPort ignores the return value and relies on this close to end the open.
    ClosePort();
    return false;
}

int CSerialPort::ConfigurePort(int baudIndex)
{
    if (!IsOpen()) {
        m_LastOpenFailure.error = platform::SerialError::NotOpen;
        return 0;
    }
    if (Line().getSettings(m_LineSettings) != platform::SerialError::None) {
        m_LastOpenFailure.error = platform::SerialError::GetSettings;
        // errno is saved before the message and the close, since either may overwrite it.
        m_LastOpenFailure.osError = errno;
        platform::showMessage("Serial port parameter obtain failure, pls re-connect");
        ClosePort();
        return 0;
    }
    // Index 0 gives 9600 and 2 gives 38400; any other leaves the rate that getSettings has just
    // loaded.
    if (baudIndex >= 0 && baudIndex < static_cast<int>(std::size(kBaudRates))) {
        m_dwBaudRate = kBaudRates[baudIndex];
        m_LineSettings.setBaudRate(m_dwBaudRate);
    }
    // Raw 8N1 rather than the driver's other settings as they stand: a terminal's defaults
    // (line editing, echo, CR/LF translation) would corrupt binary frames. Data bits, parity
    // and stop bits are fixed by the constructor at 8, none, one.
    m_LineSettings.makeRaw8N1();
    if (Line().setSettings(m_LineSettings) != platform::SerialError::None) {
        m_LastOpenFailure.error = platform::SerialError::SetSettings;
        m_LastOpenFailure.osError = errno;
        platform::showMessage("Serial port parameter configure failure, pls re-connect");
        ClosePort();
        return 0;
    }
    return 1;
}

void CSerialPort::PrepareTimeouts()
{
    if (!IsOpen())
        return;
    m_Timeouts = SerialTimeouts{};
    // By the Win32 timeout rules, the largest interval together with zero read totals makes a read
    // return at once with the bytes already received.
    m_Timeouts.readInterval = std::numeric_limits<std::uint32_t>::max();
}
