/*
 * Turns fuzz input into calls on the two protocol classes and checks after each call that the
 * guard rows of the tables are intact. An input's replies are scripted on the fake line, the line
 * is opened, and each operation then runs between arm() and disarm() on shared tables. Operation
 * bytes are cut down by remainders and shifts, so any byte values give a valid choice of call. The
 * seed lists and the simulated device answers at the end supply well-formed operations and replies
 * for the same two protocols.
 */
#include "ReplyHarness.h"

#include "devicelink/WireFormat.h"
#include "platform/Crc16.h"

namespace fuzzsupport {

namespace {

// Larger than 65535, so an unsigned 16-bit word from a reply stored over it can never equal it.
constexpr std::int32_t kGuardValue = 0x5A5A5A5A;

template <typename Row, typename Fill>
std::vector<Row> makeRows(std::size_t count, Fill fill)
{
    std::vector<Row> rows(count);
    for (std::size_t i = 0; i < count; ++i)
        fill(rows[i], static_cast<int>(i));
    return rows;
}

// The numeric fields and the function code get recognisable values; the remaining fields keep
// their defaults. A numeric field added to the record needs the guard value here too if stray
// writes to it are to show.
strParamRec guardParam()
{
    strParamRec row;
    row.Id = row.AddrHi = row.AddrLo = row.CurValue = row.RefValue = kGuardValue;
    row.FunCode = "guard";
    return row;
}

strBitParamRec guardBit()
{
    strBitParamRec row;
    row.Id = row.AddrHi = row.AddrLo = row.CurValue = row.RefValue = kGuardValue;
    return row;
}

strRealTimeRec guardRealTime()
{
    strRealTimeRec row;
    row.AddHi = row.AddLo = row.Value = kGuardValue;
    return row;
}

strFloorRec guardFloor()
{
    strFloorRec row;
    row.BottomFloor = row.FloorPos = row.LeftCode = row.RightCode = kGuardValue;
    return row;
}

strWaveInfRec guardWave()
{
    strWaveInfRec row;
    row.AddHi = row.AddLo = row.Value = kGuardValue;
    return row;
}

strRealTimeExtra guardExtra()
{
    strRealTimeExtra row;
    row.FirstWord = row.FaultCode = kGuardValue;
    return row;
}

strExtRealTimeRec guardExtItem()
{
    strExtRealTimeRec row;
    row.Id = row.Value = kGuardValue;
    return row;
}

strSysRec guardSys()
{
    strSysRec row;
    row.Kind = row.Value = kGuardValue;
    return row;
}

// Both blocks are filled throughout, so no element is left at a default that a stray zero could
// match.
strExtBitGroup guardBitGroup()
{
    strExtBitGroup row;
    row.StatusWords1.fill(kGuardValue);
    row.StatusWords2.fill(kGuardValue);
    return row;
}

strExtWaveData guardWaveData()
{
    strExtWaveData row;
    row.Words.fill(kGuardValue);
    return row;
}

// Joins two argument bytes into 0 to 65535, high byte first: 0x12 and 0x34 give 0x1234.
int word(std::uint8_t high, std::uint8_t low) { return high << 8 | low; }

// Takes the frame by value and computes the checksum before appending to it, so the two new bytes
// are not part of their own sum. The low byte goes first, as Modbus RTU sends it.
Bytes withCrc(Bytes frame)
{
    const std::uint16_t crc = platform::crc16Modbus(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

} // namespace

// Gives each table its rows and the guard record that belongs to its type. Ids start at 0x100,
// 0x200, 0x300 and 0x400 in the tables that have them, so an id found in a frame shows which table
// it came from.
LinkTables::LinkTables()
    : params(makeRows<strParamRec>(16,
                                   [](strParamRec& r, int i) {
                                       r.Id = 0x100 + i;
                                       // With the row index as low byte, the rows cover the
                                       // consecutive registers 0xF000 to 0xF00F.
                                       r.AddrHi = 0xF0;
                                       r.AddrLo = i;
                                       r.FunCode = "F0-" + std::to_string(i);
                                   }),
             guardParam()),
      bits(makeRows<strBitParamRec>(16,
                                    [](strBitParamRec& r, int i) {
                                        r.Id = 0x200 + i;
                                        r.AddrHi = 0xF1;
                                        r.AddrLo = i;
                                    }),
           guardBit()),
      realTime(makeRows<strRealTimeRec>(40,
                                        [](strRealTimeRec& r, int i) {
                                            r.AddHi = 0x30;
                                            r.AddLo = i;
                                        }),
               guardRealTime()),
      floors(makeRows<strFloorRec>(24, [](strFloorRec&, int) {}), guardFloor()),
      waveInf(makeRows<strWaveInfRec>(8,
                                      [](strWaveInfRec& r, int i) {
                                          r.AddHi = 0x40;
                                          r.AddLo = i;
                                      }),
              guardWave()),
      carCalls(std::vector<std::int32_t>(8, 0), kGuardValue), hallCalls(std::vector<std::int32_t>(8, 0), kGuardValue),
      extra(std::vector<strRealTimeExtra>(1), guardExtra()),
      extItems(makeRows<strExtRealTimeRec>(8, [](strExtRealTimeRec& r, int i) { r.Id = 0x300 + i; }), guardExtItem()),
      sysItems(std::vector<strSysRec>(16), guardSys()), bitGroup(std::vector<strExtBitGroup>(1), guardBitGroup()),
      wave(std::vector<strExtWaveData>(1), guardWaveData()), pairs(makeRows<ExtIdValue>(14,
                                                                                        [](ExtIdValue& r, int i) {
                                                                                            r.Id = 0x400 + i;
                                                                                            r.Value = i;
                                                                                        }),
                                                                   ExtIdValue{kGuardValue, kGuardValue})
{
}

// Runs before each operation. A table added to LinkTables must be listed both here and in
// disarm(), or its guards go unused.
void LinkTables::arm()
{
    params.arm();
    bits.arm();
    realTime.arm();
    floors.arm();
    waveInf.arm();
    carCalls.arm();
    hallCalls.arm();
    extra.arm();
    extItems.arm();
    sysItems.arm();
    bitGroup.arm();
    wave.arm();
    pairs.arm();
}

// Runs straight after each operation, so a damaged guard is tied to the call that caused it. Each
// table passes its own label.
void LinkTables::disarm()
{
    params.disarm("parameters");
    bits.disarm("bit parameters");
    realTime.disarm("real-time items");
    floors.disarm("floors");
    waveInf.disarm("wave definitions");
    carCalls.disarm("car-call words");
    hallCalls.disarm("hall-call words");
    extra.disarm("extra monitor words");
    extItems.disarm("kind-3 monitor items");
    sysItems.disarm("status items");
    bitGroup.disarm("bit-group block");
    wave.disarm("wave record");
    pairs.disarm("write pairs");
}

// Register protocol. Argument bytes a..e; the rows a frame gets are a run of a table from
// row `first` (c % 4), as many as the operation names.
void runRegisterOperation(CRegisterComm& comm, const ReplyOperation& op, LinkTables& t)
{
    const auto [a, b, c, d, e] = op.args;
    const std::size_t first = c % 4;
    // Gives 0 to 12 rows, while count below runs from 0 to 25 independently. With b = 2 and d = 25
    // a frame gets two rows but is told 25, so it has to respect the span and not just the count.
    const std::size_t rows = b % 13;
    const int count = d % 26;
    int bottom = 0, top = 0, base = e, value = 0;
    // What the monitor frames write besides the rows: the workers' start operations set these.
    comm.m_CarCallWords = t.carCalls.rows(0, e % 9);
    comm.m_HallCallWords = t.hallCalls.rows(0, (e >> 4) % 9);
    // Bit 7 of a does not affect a % 8, so each mode of the read and monitor frames can run with
    // or without the extra block.
    comm.m_pRealTimeExtra = (a & 0x80) ? nullptr : &t.extra[0];
    comm.m_nRegCount = count;
    // The remainder maps every frame byte to an operation; 8 means the same as 0, and default
    // stands for 7.
    switch (op.frame % 8) {
    case 0:
        comm.WriteFrame(word(a, b), 1, c, d);
        break;
    case 1:
        comm.ReadFrame(a % 8, t.params.rows(first, rows), t.bits.rows(first, rows), t.realTime.rows(first, rows), 1,
                       count);
        break;
    case 2:
        // The run starts at row 0, 8, 16 or 24 and is 0 to 36 rows long, in steps of three.
        comm.MonitorFrame(a % 8, t.realTime.rows(first * 8, rows * 3));
        break;
    case 3:
        comm.BlockFrame(a % 5, bottom, top, base, t.floors.rows(first, rows * 2), t.params.rows(first, e % 3), 1,
                        count);
        break;
    case 4:
        comm.WaveFrame(1, t.waveInf.rows(first, b % 7));
        break;
    case 5:
        // Here a picks the wrapper, so b supplies the mode. The monitor and record cases therefore
        // take their row count from e, which lets mode and length vary separately.
        switch (a % 5) {
        case 0:
            comm.ReadRegisters(b % 8, t.params.rows(first, rows), t.bits.rows(first, rows),
                               t.realTime.rows(first, rows), 1, count);
            break;
        case 1:
            comm.ReadMonitorBlock(b % 8, t.realTime.rows(first * 8, (e % 13) * 3));
            break;
        case 2:
            comm.ReadRecordBlock(b % 5, bottom, top, base, t.floors.rows(first, (e % 13) * 2), t.params.rows(first, 1),
                                 1, count);
            break;
        case 3:
            comm.ReadWaveValues(1, t.waveInf.rows(first, b % 7));
            break;
        default:
            comm.WriteRegister(word(b, e), 1, c, d);
            break;
        }
        break;
    case 6:
        // The low bit of e chooses between the wrapper and the single frame it is named beside.
        if (e & 1)
            comm.ProbeDevice(a % 3, b % 7, c % 6, value);
        else
            comm.ProbeFrame(a % 4, b % 7, value);
        break;
    default:
        if (e & 1)
            comm.SendPassword(c % 6, 1, word(a, b) - (d & 1));
        else
            comm.PasswordFrame(1, word(a, b));
        break;
    }
}

void runExtOperation(CExtComm& comm, const ReplyOperation& op, LinkTables& t)
{
    const auto [a, b, c, d, e] = op.args;
    const std::size_t first = c % 4;
    const std::size_t rows = b % 14;
    int bottom = 0, top = 0, base = e, value = 0;
    comm.m_CarCallWords = t.carCalls.rows(0, e % 9);
    comm.m_HallCallWords = t.hallCalls.rows(0, (e >> 4) % 9);
    // Ranges from 0 to 17, one beyond the 16 status rows, and is set independently of the span a
    // monitor call receives.
    comm.m_nSysCount = (d >> 3) % 18;
    // The same address, 33, is passed to the frames below, so the member and the arguments agree.
    comm.m_nStationAddr = 33;
    const std::span<const ExtIdValue> pairs = t.pairs.rows(first, rows);
    switch (op.frame % 10) {
    case 0:
        comm.ListFrame(a % 13, t.params.rows(first, rows), t.bits.rows(first, rows), 33, d % 16);
        break;
    case 1:
        comm.BulkReadFrame(e, t.params.rows(first, rows), 33, d % 13);
        break;
    case 2:
        comm.BlockFrame(a % 5, bottom, top, base, t.floors.rows(first, rows * 2), 33, d % 26, e);
        break;
    case 3:
        // The low three bits of a are the mode and the higher bits the pair count, 0 to 14. The
        // span has b % 14 pairs, so the count can be larger or smaller than what is handed over.
        comm.WriteValueFrame(a % 8, word(c, e), word(d, e), 33, pairs, (a >> 3) % 15);
        break;
    case 4:
        comm.CommandFrame(a % 6, word(d, e), 33);
        break;
    case 5:
        comm.PageFrame(a % 14, (b & 0x80) ? nullptr : &t.bitGroup[0], 33);
        break;
    case 6:
        // One byte sets both spans: b = 92 asks for 92 % 7 = 1 monitor row and 92 >> 3 = 11 status
        // rows.
        comm.MonitorFrame(a % 8, t.extItems.rows(first, b % 7), t.sysItems.rows(first, (b >> 3) % 17), d % 7, e);
        break;
    case 7:
        comm.WaveFrame(a % 5, word(b, d), 33, t.wave[0]);
        break;
    case 8:
        // As in the register version, a is spent on choosing the wrapper and b on the mode, so the
        // record and monitor cases size their rows from e.
        switch (a % 7) {
        case 0:
            comm.ReadList(b % 13, t.params.rows(first, rows), t.bits.rows(first, rows), 33, d % 16);
            break;
        case 1:
            comm.ReadParamBulk(e, t.params.rows(first, rows), 33, d % 13);
            break;
        case 2:
            comm.ReadRecordBlock(b % 5, bottom, top, base, t.floors.rows(first, (e % 13) * 2), 33, d % 26, e);
            break;
        case 3:
            comm.ReadPage(b % 14, &t.bitGroup[0], 33);
            break;
        case 4:
            comm.ReadMonitor(b % 8, t.extItems.rows(first, e % 7), t.sysItems.rows(first, (e >> 3) % 17), d % 7, e);
            break;
        case 5:
            comm.ReadWaveFrame(b % 5, d, 33, t.wave[0]);
            break;
        default:
            // The count comes from the high nibble of d, where 15 wraps to 0.
            comm.WriteParam(b % 8, word(d, e), word(c, e), 33, pairs, (d >> 4) % 15);
            break;
        }
        break;
    default:
        switch (a % 4) {
        case 0:
            comm.ProbeFrameExt(b % 3, 33, value);
            break;
        case 1:
            comm.PasswordFrameExt(33, word(b, d));
            break;
        case 2:
            comm.ProbeDevice(b % 3, 33, 3, value);
            break;
        default:
            comm.SendPassword(3, 33, word(b, d));
            break;
        }
        break;
    }
}

namespace {

// Shared loop of both protocols; run is the function that decodes one operation. The replies are
// not scripted again between operations, so each call continues on the same line with whatever the
// earlier ones left.
template <typename Comm, typename Run>
void runOperations(Comm& comm, FakeLine& line, const std::vector<ReplyOperation>& ops, LinkTables& tables, Run run)
{
    if (!line.open(comm))
        fail("the fake line would not open");
    // The comm object may be reused from one input to the next, so text left by an earlier run is
    // dropped first.
    comm.m_strErrorText.clear();
    for (const ReplyOperation& op : ops) {
        tables.arm();
        run(comm, op, tables);
        tables.disarm();
    }
}

} // namespace

// Does not script any replies itself: a caller that skips runRegisterInput() must prepare the line
// beforehand.
void runRegisterOperations(CRegisterComm& comm, FakeLine& line, const std::vector<ReplyOperation>& ops,
                           LinkTables& tables)
{
    runOperations(comm, line, ops, tables, runRegisterOperation);
}

void runExtOperations(CExtComm& comm, FakeLine& line, const std::vector<ReplyOperation>& ops, LinkTables& tables)
{
    runOperations(comm, line, ops, tables, runExtOperation);
}

void runRegisterInput(CRegisterComm& comm, FakeLine& line, const ReplyInput& input, LinkTables& tables)
{
    // The replies have to be in place before the operations open the line and start reading.
    line.script(input.replies);
    runRegisterOperations(comm, line, input.operations, tables);
    line.forget();
    // Swapping with an empty string also gives up the buffer, which clear() may keep. A comm
    // object that outlives the input would otherwise hold on to the memory of a long error text.
    std::string().swap(comm.m_strErrorText);
}

void runExtInput(CExtComm& comm, FakeLine& line, const ReplyInput& input, LinkTables& tables)
{
    line.script(input.replies);
    runExtOperations(comm, line, input.operations, tables);
    line.forget();
    std::string().swap(comm.m_strErrorText);
}

std::vector<ReplyOperation> registerSeedOperations()
{
    std::vector<ReplyOperation> ops;
    // Writes; reads of every mode with 1, 2 and 10 rows; monitor, block and wave frames of
    // every mode; the wrappers; probe and password.
    ops.push_back({0, {0x12, 0x34, 0x10, 0x20, 0}});
    for (std::uint8_t mode = 0; mode < 7; ++mode)
        for (std::uint8_t n : {1, 2, 10})
            ops.push_back({1, {mode, 12, 0, n, 0}});
    // c = 1 starts at row 8 and b = 12 asks for 36 rows. e = 0x88 is 136, which gives 136 % 9 = 1
    // car-call word and 8 hall-call words.
    for (std::uint8_t mode = 0; mode < 7; ++mode)
        ops.push_back({2, {mode, 12, 1, 5, 0x88}});
    // The count depends on the mode: 2 for mode 0, 1 for mode 2 and 10 for the others. e = 2
    // serves both as the base and as the number of parameter rows.
    for (std::uint8_t mode = 0; mode < 4; ++mode)
        ops.push_back({3, {mode, 12, 0, static_cast<std::uint8_t>(mode == 0 ? 2 : mode == 2 ? 1 : 10), 2}});
    ops.push_back({4, {0, 5, 0, 0, 0}});
    // b = 0 keeps the wrappers in mode 0; e = 0x88 gives 136 % 13 = 6, hence 18 monitor rows or 12
    // floor rows.
    for (std::uint8_t wrapper = 0; wrapper < 5; ++wrapper)
        ops.push_back({5, {wrapper, 0, 0, 4, 0x88}});
    for (std::uint8_t mode = 0; mode < 3; ++mode) {
        ops.push_back({6, {mode, 1, 1, 0, 0}});
        ops.push_back({6, {mode, 1, 2, 0, 1}});
    }
    // 0x04 and 0xD2 make 1234. The last byte sends it first as a single frame, then through the
    // wrapper.
    ops.push_back({7, {0x04, 0xD2, 1, 0, 0}});
    ops.push_back({7, {0x04, 0xD2, 1, 0, 1}});
    return ops;
}

std::vector<ReplyOperation> extSeedOperations()
{
    std::vector<ReplyOperation> ops;
    for (std::uint8_t mode : {0, 3, 7, 11})
        ops.push_back({0, {mode, 4, 0, 4, 0}});
    ops.push_back({1, {0, 10, 0, 10, 0}});
    for (std::uint8_t mode = 0; mode < 4; ++mode)
        ops.push_back({2, {mode, 12, 0, static_cast<std::uint8_t>(mode == 0 ? 2 : mode == 2 ? 1 : 10), 0}});
    ops.push_back({3, {0, 0, 0x01, 0x02, 0x03}});
    // a = 43 splits into mode 5 and a count of 3, with four pairs available.
    ops.push_back({3, {5 | (3 << 3), 4, 0, 0, 0}});
    // d and e join to 1234 here, while c and e join to 210.
    ops.push_back({3, {6, 0, 0, 0x04, 0xD2}});
    for (std::uint8_t mode = 1; mode < 5; ++mode)
        ops.push_back({4, {mode, 0, 0, 0, 5}});
    for (std::uint8_t page = 2; page < 12; ++page)
        ops.push_back({5, {page, 0, 0, 0, 0}});
    for (std::uint8_t mode = 1; mode < 7; ++mode)
        ops.push_back({6, {mode, 4 | (11 << 3), 0, static_cast<std::uint8_t>(4 | (11 << 3)), 0x77}});
    for (std::uint8_t mode = 1; mode < 4; ++mode)
        ops.push_back({7, {mode, 0, 0, 10, 0}});
    for (std::uint8_t wrapper = 0; wrapper < 7; ++wrapper)
        ops.push_back({8, {wrapper, 3, 0, 4, 0x77}});
    for (std::uint8_t kind = 0; kind < 4; ++kind)
        ops.push_back({9, {kind, 1, 0, 0x04, 0}});
    return ops;
}

// Plays the device for a register request, and returns nothing when the request is shorter than
// eight bytes. Writes are echoed; any other function code is answered as a read.
Bytes registerDeviceAnswer(const Bytes& request)
{
    if (request.size() < 8)
        return {};
    if (request[1] == wire::kWriteRegister) {
        // The first eight bytes already include the request's checksum, so a plain echo can go
        // back without a new one.
        Bytes echo(request.begin(), request.begin() + 8);
        if (wire::wordAt(request, 2) == wire::kPasswordRegister) {
            echo[4] = wire::highByte(wire::kDevicePasswordWord);
            echo[5] = wire::lowByte(wire::kDevicePasswordWord);
            // The value was replaced, so the old checksum is dropped and a new one computed over
            // the first six bytes.
            return withCrc(Bytes(echo.begin(), echo.begin() + 6));
        }
        return echo;
    }
    const int first = wire::wordAt(request, 2);
    const int n = request[5];
    Bytes reply{request[0], request[1], 0x00, static_cast<std::uint8_t>(2 * n)};
    // Values step by 7 from the first register: a read at 0x3000 yields 0x3000, 0x3007, 0x300E.
    // Neighbouring rows thus get different words, and the mask wraps them at 16 bits.
    for (int i = 0; i < n; ++i)
        wire::appendWord(reply, (first + 7 * i) & 0xFFFF);
    return withCrc(reply);
}

Bytes extDeviceAnswer(const Bytes& request)
{
    if (request.size() < 4)
        return {};
    const std::uint8_t address = request[0];
    Bytes reply{address, request[1]};
    // Reads past the end of a short request count as 0.
    const auto wordOf = [&](std::size_t at) { return at + 1 < request.size() ? wire::wordAt(request, at) : 0; };
    switch (request[1]) {
    case wire::kExtProbe:
        return withCrc({address, wire::kExtProbe, 0x09, 0x20});
    case wire::kExtReadList:
        // Stops before the two checksum bytes: in an eight-byte request it visits offsets 2 and 4.
        // Each id is answered with two words, the id plus one and then 0xFFFF if its low two bits
        // are set, otherwise 0; id 0x0103 gives 0x0104 and 0xFFFF.
        for (std::size_t at = 2; at + 2 < request.size(); at += 2) {
            wire::appendWord(reply, wordOf(at) + 1);
            wire::appendWord(reply, (wordOf(at) & 3) == 3 ? 0xFFFF : 0);
        }
        break;
    case wire::kExtPositionRead:
        for (int i = 0; i < request[4]; ++i)
            wire::appendWord(reply, wordOf(2) + i);
        wire::appendWord(reply, 0x0201);
        break;
    case wire::kExtWriteValues:
        // Returned whole, with the checksum it came with, so withCrc() must not be applied again.
        return request;
    case wire::kExtPassword:
        // The first answer byte is 1 only when the word at offset 4 is 1234.
        return withCrc({address, wire::kExtPassword, static_cast<std::uint8_t>(wordOf(4) == 1234 ? 1 : 0), 0});
    case wire::kExtFaultReset:
        return withCrc({address, wire::kExtFaultReset, 0, 0});
    case wire::kExtPage:
        // A page write gets a short acknowledgement; other page requests fall through to seven
        // consecutive words counted up from the word at offset 4.
        if (request[2] == wire::kExtPageWrite)
            return withCrc({address, wire::kExtPage, 0, 0});
        reply.insert(reply.end(), {0x01, 0x00});
        for (int i = 0; i < 7; ++i)
            wire::appendWord(reply, wordOf(4) + i);
        break;
    case wire::kExtSampling:
        reply.insert(reply.end(), {static_cast<std::uint8_t>(request[2] == 1 ? 1 : 2), 0});
        wire::appendWord(reply, 17);
        reply.insert(reply.end(), 2, 0);
        // Each channel returns its requested word plus 1000, so the four can be told apart when
        // the request differs; a channel missing from a short request returns 1000.
        for (std::size_t channel = 0; channel < 4; ++channel)
            wire::appendWord(reply, wordOf(8 + 2 * channel) + 1000);
        break;
    case wire::kExtStatus:
        for (int i = 0; i < 12; ++i)
            reply.push_back(static_cast<std::uint8_t>(i));
        break;
    case wire::kExtValue32:
        // The request's two bytes come back, followed by 0x000186A0, which is 100000 and needs
        // more than 16 bits.
        reply.insert(reply.end(), {request[2], request[3], 0x00, 0x01, 0x86, 0xA0});
        reply.insert(reply.end(), 10, 0);
        break;
    default:
        // An unknown function code gets an empty answer, without even a checksum.
        return {};
    }
    return withCrc(reply);
}

} // namespace fuzzsupport
