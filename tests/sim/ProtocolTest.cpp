// The command set's payloads byte by byte: request layouts the studio sends,
// reply layouts the controller sends, and decoding of short payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Replies.h"
#include "Requests.h"

using namespace devlink;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Head copies the payload and cuts it to at most n bytes, so a payload shorter than the expected
// head compares unequal instead of being read past its end.
Bytes Head(const Payload& p, std::size_t n) {
  Bytes v = p.ToVector();
  v.resize(std::min(n, v.size()));
  return v;
}

// ZeroFrom is true when every byte from position from up to the payload's size is zero, and also
// when from is at or past the size. Used together with Head, it pins the whole payload: exact
// leading bytes, then zero padding up to the checked size.
bool ZeroFrom(const Payload& p, std::size_t from) {
  for (std::size_t i = from; i < p.size(); ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

TEST(RequestBytes, ExamplesOfTheCommandSet) {
  struct Case {
    const char* what;
    Payload payload;
    Bytes head;
    std::size_t size;
  };
  // The position record lists only three bytes, and the array fills the rest with zeros.
  const std::array<std::uint8_t, controller::kInstructionRecordSize> record{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const std::array<std::uint8_t, controller::kPositionRecordSize> position{9, 8, 7};
  // Multi-byte fields are little-endian. 1002 is 0xEA 0x03, INT -5 is 0xFB 0xFF, DINT 0x01020304
  // is 4 3 2 1, and -10.0f is the IEEE value 0xC1200000 written low byte first. Masks take one bit
  // per axis or input starting from bit 0: M2 and M4 give 0x0A, M2 and M3 give 6, and IN3 gives 4.
  // Many requests are padded to 63 bytes however little they carry.
  const Case cases[] = {
      {"identify", BuildIdentify(), {0x00}, 1},
      {"zero M2 and M4", BuildAxisCommand(Cmd::ZeroPosition, 0x0A), {0x97, 0x0A}, 2},
      {"enable M1", BuildAxisCommand(Cmd::EnableDrives, 1), {0x94, 0x01}, 2},
      {"all axes by -10", BuildMotion(Cmd::MoveRelative, 15, -10.0f), {0x99, 15, 0x00, 0x00, 0x20, 0xC1}, 63},
      {"M2+M3 by -2.5", BuildMotion(Cmd::MoveRelative, 6, -2.5f), {0x99, 6, 0x00, 0x00, 0x20, 0xC0}, 63},
      {"start bank 2 positions 5", BuildStartProgram(2, 5), {0xBE, 2, 5, 0, 0}, 5},
      {"REAL 1.5 to 1002", BuildWriteUserRegister(1002, UserRegValue::Real(1.5f)),
       {0x8E, 3, 0xEA, 0x03, 0x00, 0x00, 0xC0, 0x3F}, 63},
      {"INT -5 to 1002", BuildWriteUserRegister(1002, UserRegValue::Int(-5)), {0x8E, 1, 0xEA, 0x03, 0xFB, 0xFF, 0, 0}, 63},
      {"DINT to 7", BuildWriteUserRegister(7, UserRegValue::Dint(0x01020304)), {0x8E, 2, 7, 0, 4, 3, 2, 1}, 63},
      {"input simulation IN3", BuildSimulateInputs(4), {0x8C, 4, 0, 0, 0}, 5},
      {"output forcing", BuildForceOutputs(0x8001), {0x8D, 0x01, 0x80, 0, 0}, 5},
      {"breakpoint none", BuildSetBreakpoint(kNoBreakpoint), {0xC6, 0xFF, 0xFF, 0, 0}, 5},
      {"retentive save", BuildRetentiveMemory(0x1006), {0x90, 0x06, 0x10, 0}, 63},
      {"jog M3 750", BuildPollAxisStatus({0, 0, 750, 0}), {0x0B, 0, 0, 0, 0, 0, 0xEE, 0x02, 0, 0, 0}, 63},
      {"poll I/O", BuildPollIoStatus({-500, 0, 0, 1}), {0x0A, 0, 0x0C, 0xFE, 0, 0, 0, 0, 1, 0}, 63},
      {"poll registers", BuildPollUserRegisters({0, 2, 1000}), {0x0E, 0, 0, 2, 0, 0xE8, 0x03, 0}, 63},
      {"poll watch", BuildPollWatch({WatchEntry{9, 2}, WatchEntry{253, 0x0102}}), {0x0F, 9, 2, 0, 253, 2, 1, 0}, 63},
      {"read axis block 3", BuildReadAxisBlock(3), {0x32, 3}, 2},
      {"read after factory", BuildReadAxisBlockNoNumber(), {0x32}, 1},
      {"read inputs", BuildReadInputBlock(), {0x33}, 1},
      {"activation", BuildWriteActivation({2, 3, 7}), {0xB6, 2, 3, 7, 0}, 63},
      {"program header", BuildTransferHeader(Cmd::ProgramTransfer, {25, 0xBEEF, 3}), {188, 0, 25, 0, 0xEF, 0xBE, 3}, 7},
      {"position header", BuildTransferHeader(Cmd::PositionTransfer, {2, 0x1234, 7}), {189, 0, 2, 0, 0x34, 0x12, 7}, 7},
      {"program item", BuildProgramItem(3999, record),
       {188, 1, 0x9F, 0x0F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 20},
      {"position item", BuildPositionItem(1, position), {189, 1, 1, 0, 9, 8, 7, 0}, 22},
      {"console pause", BuildPauseProgram(), {0xC0}, 1},
      {"editor pause", BuildPauseProgram(true), {0xC0, 1}, 2},
      {"stop program", BuildStopProgram(), {0xBF}, 1},
      {"step forward", BuildStepForward(), {0xC1}, 1},
      {"step back", BuildStepBack(), {0xC2}, 1},
      {"factory", BuildRestoreFactory(), {0xE4}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case checks the exact size, then the leading bytes, then that everything after them is
    // zero.
    EXPECT_EQ(c.payload.size(), c.size);
    EXPECT_EQ(Head(c.payload, c.head.size()), c.head);
    EXPECT_TRUE(ZeroFrom(c.payload, c.head.size()));
  }
}

TEST(RequestBytes, RampsCarryTwelveRealsForAllAxes) {
  RampSet ramps{};
  // Each axis gets three distinct values offset by its index, so an axis or slot written in the
  // wrong place shows up.
  for (int a = 0; a < kAxisCount; ++a) ramps[a] = {10.0f + a, 100.0f + a, 200.0f + a};
  const Payload p = BuildSetRamps(ramps);
  // Twelve reals of 4 bytes each take 48 bytes, which run from offset 2, after the code and mask
  // 15, up to 50, and are followed by zero padding to 63.
  ASSERT_EQ(p.size(), 63u);
  EXPECT_EQ(p[0], 0x98);
  EXPECT_EQ(p[1], 15);
  for (int a = 0; a < kAxisCount; ++a) {
    EXPECT_EQ(controller::GetF32(p.data() + 2 + 12 * a), 10.0f + a);
    EXPECT_EQ(controller::GetF32(p.data() + 6 + 12 * a), 100.0f + a);
    EXPECT_EQ(controller::GetF32(p.data() + 10 + 12 * a), 200.0f + a);
  }
  EXPECT_TRUE(ZeroFrom(p, 50));
  std::uint8_t mask = 0;
  RampSet back{};
  // Decoding returns the mask through its own argument and the ramps for every axis.
  EXPECT_TRUE(DecodeSetRamps(p.bytes(), mask, back));
  EXPECT_EQ(back, ramps);
}

TEST(BlockLayout, AxisBlockFieldOffsets) {
  AxisBlock b;
  b.unit = 3;
  b.gear = 400.0f;
  b.speed = 50.0f;
  b.motorResolution = 1600;
  b.encoderOffset = 65436;
  b.homeMode = 2;
  b.homeInputRight = 20;
  b.kp = 7;
  b.limitLeft = 12345.0f;
  b.errorTimeMs = 2000;
  b.kpSpeed = 10.0f;
  const Payload p = BuildWriteAxisBlock(2, b);
  ASSERT_EQ(p.size(), 63u);
  // The offsets below are relative to the block. Fields this test leaves at their defaults are not
  // checked.
  const std::uint8_t* blk = p.data() + 2;  // the block follows code and block number
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(blk[0], 3);
  EXPECT_EQ(controller::GetF32(blk + 1), 400.0f);
  EXPECT_EQ(controller::GetF32(blk + 13), 50.0f);
  EXPECT_EQ(controller::GetI32(blk + 17), 1600);
  EXPECT_EQ(controller::GetU16(blk + 25), 65436);
  EXPECT_EQ(blk[27], 2);
  EXPECT_EQ(blk[30], 20);
  EXPECT_EQ(blk[33], 7);
  EXPECT_EQ(controller::GetF32(blk + 34), 12345.0f);
  EXPECT_EQ(controller::GetU16(blk + 42), 2000);
  EXPECT_EQ(controller::GetF32(blk + 44), 10.0f);
  // Past the block, the write request is zero up to its 63 bytes.
  EXPECT_TRUE(ZeroFrom(p, 2 + kAxisBlockSize));

  // The same bytes in a read reply decode to the same block.
  const Payload reply = EncodeAxisBlockReply(2, b);
  ASSERT_EQ(reply.size(), kAxisBlockReplySize);
  // From byte 1 onward, the reply repeats the write request's bytes, block number and block at the
  // same offsets, so the two differ only in their first byte.
  EXPECT_TRUE(std::equal(reply.data() + 1, reply.data() + reply.size(), p.data() + 1));
  std::uint8_t n = 0;
  AxisBlock back;
  EXPECT_TRUE(DecodeAxisBlock(reply.bytes(), n, back));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(back, b);
}

TEST(BlockLayout, CommunicationBlockKeepsGapsZero) {
  CommBlock c;
  c.com0Baud = 9600;
  c.com0Parity = 2;
  c.com1Baud = 115200;
  c.com1Parity = 1;
  c.com2Baud = 38400;
  c.com2TimeoutMs = 250;
  c.com2Retries = 20;
  c.com2Parity = 2;
  c.com2ModbusMaster = 1;
  c.slaveAddress = 200;
  const Payload r = EncodeCommBlockReply(c);
  ASSERT_EQ(r.size(), 1 + kCommBlockSize);
  const std::uint8_t* b = r.data() + 1;
  EXPECT_EQ(controller::GetI32(b), 9600);
  // The comm block has gaps that stay zero: bytes 4 and 5 after the first baud rate, and byte 7
  // after its parity. The third port's timeout, retries, parity, master flag and slave address are
  // single bytes at 20 to 24, which is why 250 and 200 must fit in a byte.
  EXPECT_EQ(Bytes(b + 4, b + 6), (Bytes{0, 0}));
  EXPECT_EQ(b[6], 2);
  EXPECT_EQ(b[7], 0);
  EXPECT_EQ(controller::GetI32(b + 8), 115200);
  EXPECT_EQ(b[14], 1);
  EXPECT_EQ(controller::GetI32(b + 16), 38400);
  EXPECT_EQ(Bytes(b + 20, b + 25), (Bytes{250, 20, 2, 1, 200}));
  CommBlock back;
  // The write request decodes to the same block the reply encodes, so both directions share one
  // layout.
  EXPECT_TRUE(DecodeCommBlock(BuildWriteCommBlock(c).bytes(), back));
  EXPECT_EQ(back, c);
}

TEST(BlockLayout, InputAnalogAndActivationRoundTrip) {
  InputBlock in;
  // Each input takes three bytes. The third byte is set to the input's index, so a record that
  // lands out of place is caught.
  for (std::size_t i = 0; i < kInputCount; ++i) in.inputs[i] = {static_cast<std::uint8_t>(i % 6), 1, static_cast<std::uint8_t>(i)};
  const Payload inReply = EncodeInputBlockReply(in);
  ASSERT_EQ(inReply.size(), 1 + kInputBlockSize);
  EXPECT_EQ(inReply[1 + 3 * 19 + 2], 19);  // interrupt byte of IN20
  InputBlock inBack;
  EXPECT_TRUE(DecodeInputBlock(BuildWriteInputBlock(in).bytes(), inBack));
  EXPECT_EQ(inBack, in);

  AnalogBlock an;
  an.inputs[0] = {-5.0f, 5.0f};
  an.inputs[1] = {0.0f, 100.0f};
  const Payload anReply = EncodeAnalogBlockReply(an);
  ASSERT_EQ(anReply.size(), 1 + kAnalogBlockSize);
  // Each analog input holds two floats, so the second input's second float is at 1 + 8 + 4 = 13.
  EXPECT_EQ(controller::GetF32(anReply.data() + 13), 100.0f);
  AnalogBlock anBack;
  EXPECT_TRUE(DecodeAnalogBlock(anReply.bytes(), anBack));
  EXPECT_EQ(anBack, an);

  const Payload act = EncodeActivationReply({1, 3, 7});
  // The activation reply is its code followed by three bytes, with no padding.
  EXPECT_EQ(act.ToVector(), (Bytes{0x36, 1, 3, 7}));
}

TEST(StatusLayout, IoStatusFieldPositions) {
  IoStatus s;
  s.lamps = 0x0B;
  s.cpuLoad = 42;
  s.portActivity = 0x05;
  s.driveOutputs = 0x0105;
  s.encoderCounts = {-1, 2, 3, 0x01020304};
  s.encoderPositions = {1.5f, 0, 0, -2.0f};
  s.inputs = 0x0800'0004;
  s.outputs = 0x8001;
  s.analogMillivolts = {2500, 10000};
  s.modbusError = 16;
  s.extension = 1;
  s.runState = 3;
  s.programError = 251;
  s.instruction = 3999;
  s.diagnostic = 9;
  // Each field gets a value whose bytes differ from its neighbours', so a field written at the
  // wrong offset changes a checked byte.
  const Payload p = EncodeIoStatusReply(s);
  ASSERT_EQ(p.size(), kIoStatusReplySize);
  ASSERT_EQ(p.size(), 63u);
  EXPECT_EQ(p[1], 0x0B);
  EXPECT_EQ(p[2], 42);
  EXPECT_EQ(p[3], 0x05);
  EXPECT_EQ(controller::GetU16(p.data() + 4), 0x0105);
  EXPECT_EQ(controller::GetI32(p.data() + 6), -1);
  EXPECT_EQ(controller::GetI32(p.data() + 18), 0x01020304);
  EXPECT_EQ(controller::GetF32(p.data() + 22), 1.5f);
  EXPECT_EQ(controller::GetF32(p.data() + 34), -2.0f);
  EXPECT_EQ(controller::GetU32(p.data() + 38), 0x0800'0004u);
  EXPECT_EQ(controller::GetU16(p.data() + 42), 0x8001);
  // No field set here covers bytes 44 and 45, and they stay zero between the outputs and the
  // analog values.
  EXPECT_EQ(controller::GetU16(p.data() + 44), 0);
  EXPECT_EQ(controller::GetU16(p.data() + 46), 2500);
  EXPECT_EQ(controller::GetU16(p.data() + 48), 10000);
  EXPECT_EQ(controller::GetI16(p.data() + 50), 16);
  // Bytes 52 to 56 are likewise left zero between the Modbus error and the extension byte.
  for (int i = 52; i <= 56; ++i) EXPECT_EQ(p[i], 0) << i;
  EXPECT_EQ(p[57], 1);
  EXPECT_EQ(p[58], 3);
  EXPECT_EQ(p[59], 251);
  EXPECT_EQ(controller::GetU16(p.data() + 60), 3999);
  EXPECT_EQ(p[62], 9);
  IoStatus back;
  EXPECT_TRUE(DecodeIoStatus(p.bytes(), back));
  EXPECT_EQ(back, s);
}

TEST(StatusLayout, AxisStatusRecordsOfNineBytes) {
  AxisStatus s{};
  for (int a = 0; a < kAxisCount; ++a) s[a] = {static_cast<std::uint8_t>(a + 1), 10.0f * a, -1.0f * a};
  const Payload p = EncodeAxisStatusReply(s);
  // Each axis takes a 9-byte record of one byte and two floats, so four axes give 1 + 36 = 37
  // bytes.
  ASSERT_EQ(p.size(), 37u);
  for (int a = 0; a < kAxisCount; ++a) {
    const std::uint8_t* r = p.data() + 1 + 9 * a;
    EXPECT_EQ(r[0], a + 1);
    EXPECT_EQ(controller::GetF32(r + 1), 10.0f * a);
    EXPECT_EQ(controller::GetF32(r + 5), -1.0f * a);
  }
}

TEST(StatusLayout, IdentityTextsAreCutToTheirFields) {
  // The layout is a float at 1, a 16-byte name from 5 to 20, a 32-byte note from 21 to 52 and a
  // float at 53, for 57 bytes. An over-long note is cut to 31 characters so that byte 52 stays a
  // terminator.
  const DeviceIdentity id{1.8f, "QTR316", "a note that is far too long to fit in thirty-two bytes", 1.0f};
  const Payload p = EncodeIdentityReply(id);
  ASSERT_EQ(p.size(), 57u);
  EXPECT_EQ(controller::GetF32(p.data() + 1), 1.8f);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 5)), "QTR316");
  EXPECT_EQ(p[52], 0);  // the note keeps its terminator
  EXPECT_EQ(controller::GetF32(p.data() + 53), 1.0f);
  DeviceIdentity back;
  EXPECT_TRUE(DecodeIdentity(p.bytes(), back));
  EXPECT_EQ(back.name, "QTR316");
  EXPECT_EQ(back.note, id.note.substr(0, 31));

  // A name that fills its field without a terminator is still read whole.
  Payload full = p;
  // Filling all 16 name bytes leaves no terminator. Decoding stops at the field's end rather than
  // running on into the note.
  std::fill(full.data() + 5, full.data() + 21, 'X');
  EXPECT_TRUE(DecodeIdentity(full.bytes(), back));
  EXPECT_EQ(back.name, std::string(16, 'X'));
}

// A short payload fills only the fields it wholly holds; the others keep
// what they had. Checked for every length of the status reply.
TEST(ShortPayloads, IoStatusTakesWhatIsThere) {
  // Every value here differs from the sentinel's 0xEE pattern, so each field shows whether it was
  // overwritten.
  IoStatus full;
  full.lamps = 1;
  full.cpuLoad = 2;
  full.driveOutputs = 0x1111;
  full.encoderCounts = {5, 6, 7, 8};
  full.inputs = 0xABCDEF;
  full.analogMillivolts = {1234, 4321};
  full.runState = 1;
  full.instruction = 77;
  full.diagnostic = 5;
  const Payload p = EncodeIoStatusReply(full);
  IoStatus sentinel;
  sentinel.lamps = 0xEE;
  sentinel.cpuLoad = 0xEE;
  sentinel.driveOutputs = 0xEEEE;
  sentinel.encoderCounts = {-9, -9, -9, -9};
  sentinel.inputs = 0xEEEEEEEE;
  sentinel.analogMillivolts = {0xEEEE, 0xEEEE};
  sentinel.runState = 0xEE;
  sentinel.instruction = 0xEEEE;
  sentinel.diagnostic = 0xEE;
  struct Field {
    std::size_t end;  // payload position after the field
    bool (*same)(const IoStatus&, const IoStatus&);
  };
  // Each field's end is one past its last byte: lamps at 1 ends at 2, driveOutputs at 4–5 ends at
  // 6, the first encoder count at 6–9 ends at 10, and the instruction at 60–61 ends at 62.
  const Field fields[] = {
      {2, [](const IoStatus& a, const IoStatus& b) { return a.lamps == b.lamps; }},
      {3, [](const IoStatus& a, const IoStatus& b) { return a.cpuLoad == b.cpuLoad; }},
      {6, [](const IoStatus& a, const IoStatus& b) { return a.driveOutputs == b.driveOutputs; }},
      {10, [](const IoStatus& a, const IoStatus& b) { return a.encoderCounts[0] == b.encoderCounts[0]; }},
      {22, [](const IoStatus& a, const IoStatus& b) { return a.encoderCounts[3] == b.encoderCounts[3]; }},
      {42, [](const IoStatus& a, const IoStatus& b) { return a.inputs == b.inputs; }},
      {48, [](const IoStatus& a, const IoStatus& b) { return a.analogMillivolts[0] == b.analogMillivolts[0]; }},
      {50, [](const IoStatus& a, const IoStatus& b) { return a.analogMillivolts[1] == b.analogMillivolts[1]; }},
      {59, [](const IoStatus& a, const IoStatus& b) { return a.runState == b.runState; }},
      {62, [](const IoStatus& a, const IoStatus& b) { return a.instruction == b.instruction; }},
      {63, [](const IoStatus& a, const IoStatus& b) { return a.diagnostic == b.diagnostic; }},
  };
  // At length 9, for example, the first encoder count still lacks byte 9 and keeps the sentinel's
  // -9, while lamps, cpuLoad and driveOutputs are already filled.
  for (std::size_t len = 0; len <= p.size(); ++len) {
    SCOPED_TRACE(len);
    // An exact-size copy, so that reading beyond it is a real overrun.
    const std::vector<std::uint8_t> cut(p.data(), p.data() + len);
    IoStatus s = sentinel;
    // Only the full 63 bytes report success, although shorter lengths still fill the fields they
    // wholly hold.
    EXPECT_EQ(DecodeIoStatus(cut, s), len == p.size());
    for (const auto& f : fields) {
      if (len >= f.end) {
        EXPECT_TRUE(f.same(s, full)) << "field ending at " << f.end;
      } else {
        EXPECT_TRUE(f.same(s, sentinel)) << "field ending at " << f.end;
      }
    }
  }
}

// A decoder given the first n bytes of a reply reads those and no more: the
// same n bytes followed by other bytes decode alike, and only the whole
// reply counts as complete. Checked for every length of every reply the
// studio decodes.
template <class T, class Decode>
void ExpectStopsAtTheEnd(const Payload& full, const T& original, Decode decode) {
  for (std::size_t len = 0; len <= full.size(); ++len) {
    SCOPED_TRACE(len);
    Bytes other = full.ToVector();
    // Bytes from len onward become 0xA5 in the copy. A decoder that read past its span would see
    // different bytes there and produce a different result.
    std::fill(other.begin() + static_cast<std::ptrdiff_t>(len), other.end(), 0xA5);
    // Both targets start value-initialised, so agreement between them shows that the bytes past
    // len were not used.
    T fromFull{}, fromOther{};
    const bool complete = decode(std::span<const std::uint8_t>(full.data(), len), fromFull);
    EXPECT_EQ(complete, len == full.size());
    EXPECT_EQ(decode(std::span<const std::uint8_t>(other.data(), len), fromOther), complete);
    EXPECT_TRUE(fromFull == fromOther);
    if (complete) {
      // Only a complete decode must equal the original; a partial one only has to match the other
      // partial decode.
      EXPECT_TRUE(fromFull == original);
    }
  }
}

TEST(ShortPayloads, ReplyDecodersStopAtTheEnd) {
  // NumberedBlock pairs the block number with the block, so the template can compare a single
  // value.
  struct NumberedBlock {
    std::uint8_t number = 0;
    AxisBlock block;
    bool operator==(const NumberedBlock&) const = default;
  };
  NumberedBlock axis{2, {}};
  axis.block.unit = 3;
  axis.block.gear = 1.5f;
  axis.block.motorResolution = -7;
  axis.block.kpSpeed = 9.25f;
  ExpectStopsAtTheEnd(EncodeAxisBlockReply(axis.number, axis.block), axis,
                      [](std::span<const std::uint8_t> r, NumberedBlock& b) { return DecodeAxisBlock(r, b.number, b.block); });
  InputBlock inputs;
  for (std::size_t i = 0; i < inputs.inputs.size(); ++i) inputs.inputs[i] = {std::uint8_t(i + 1), 1, std::uint8_t(i)};
  ExpectStopsAtTheEnd(EncodeInputBlockReply(inputs), inputs, DecodeInputBlock);
  const AnalogBlock analog{{{{1.0f, 2.0f}, {3.0f, 4.0f}}}};
  ExpectStopsAtTheEnd(EncodeAnalogBlockReply(analog), analog, DecodeAnalogBlock);
  CommBlock comm;
  comm.com0Baud = 57600;
  comm.com2Parity = 2;
  comm.slaveAddress = 9;
  ExpectStopsAtTheEnd(EncodeCommBlockReply(comm), comm, DecodeCommBlock);
  const Activation activation{1, 2, 3};
  ExpectStopsAtTheEnd(EncodeActivationReply(activation), activation, DecodeActivation);
  const DeviceIdentity identity{1.8f, "QTR316", "note", 2.0f};
  ExpectStopsAtTheEnd(EncodeIdentityReply(identity), identity, DecodeIdentity);
  AxisStatus status;
  for (int a = 0; a < kAxisCount; ++a) status[a] = {std::uint8_t(a + 1), 0.5f * a, 10.0f + a};
  ExpectStopsAtTheEnd(EncodeAxisStatusReply(status), status, DecodeAxisStatus);
  WatchValues watch;
  // Distinct values, each with 0.5 added, make a value that lands in the wrong slot or is read
  // incompletely fail the comparison.
  for (std::size_t i = 0; i < watch.size(); ++i) watch[i] = float(i) + 0.5f;
  ExpectStopsAtTheEnd(EncodeWatchValuesReply(watch), watch, DecodeWatchValues);
}

TEST(ShortPayloads, RequestDecodersKeepDefaultsOfMissingFields) {
  MotionCommand m{0x0F, 99.0f};
  const std::vector<std::uint8_t> maskOnly{0x9A, 0x01};
  // Two bytes fill the mask but not the float value, which keeps 99, and the result is false.
  EXPECT_FALSE(DecodeMotion(maskOnly, m));
  EXPECT_EQ(m.mask, 1);
  EXPECT_EQ(m.value, 99.0f);

  std::uint8_t block = 7;
  const std::vector<std::uint8_t> codeOnly{0x32};
  EXPECT_FALSE(DecodeByteField(codeOnly, block));
  EXPECT_EQ(block, 7);

  TransferHeader h{1, 2, 3};
  const std::vector<std::uint8_t> partial{0xBC, 0, 9, 0, 0xAA};
  EXPECT_FALSE(DecodeTransferHeader(partial, h));
  // The count at bytes 2–3 is present and read as 9. The checksum needs bytes 4 and 5 but only
  // byte 4 is there, so it keeps 2, and the bank at 6 keeps 3.
  EXPECT_EQ(h.count, 9);
  EXPECT_EQ(h.checksum, 2);
  EXPECT_EQ(h.bank, 3);

  UserRegisterWrite w;
  const std::vector<std::uint8_t> noValue{0x8E, 2, 5, 0, 1, 2};
  EXPECT_FALSE(DecodeUserRegisterWrite(noValue, w));
  EXPECT_EQ(w.address, 5);
  // The value needs bytes 4 to 7, and only two are present. None of them are taken, so raw stays
  // all zero while the type and address are read.
  EXPECT_EQ(w.raw, (std::array<std::uint8_t, 4>{}));
}

TEST(UserRegValues, TypesReadTheSameBytesDifferently) {
  // The same bytes FF FF 00 00 read as 65535 when taken as an unsigned word, as -1 when taken as a
  // 16-bit INT, and as 65535 when taken as a DINT, because the upper two bytes are zero.
  const UserRegValue ones = UserRegValue::FromRaw(UserRegType::Word, {0xFF, 0xFF, 0, 0});
  EXPECT_EQ(ones.AsWord(), 65535);
  EXPECT_EQ(ones.AsInt(), -1);
  EXPECT_EQ(ones.AsDint(), 65535);
  EXPECT_EQ(UserRegValue::Real(3.14159f).AsReal(), 3.14159f);
  EXPECT_EQ(UserRegValue::Dint(-100000).AsDint(), -100000);
  EXPECT_EQ(UserRegValue::Int(-5).Width(), 2u);
  EXPECT_EQ(UserRegValue::Real(0).Width(), 4u);

  PolledRegisterValues values{};
  // One non-zero entry at index 14 checks that a late entry survives the round trip along with the
  // zeros.
  values[14] = {1, 2, 3, 4};
  const Payload p = EncodeRegisterValuesReply(values);
  ASSERT_EQ(p.size(), 61u);
  PolledRegisterValues back{};
  EXPECT_TRUE(DecodeRegisterValues(p.bytes(), back));
  EXPECT_EQ(back, values);
}

TEST(PayloadCapacity, FieldsThatDoNotFitAreLeftOut) {
  Payload p(Cmd::Identify);
  p.Resize(Payload::kCapacity - 1);
  FieldWriter w(p);
  // FieldWriter leaves out any field that does not fit whole rather than writing part of it. The
  // U8 that follows still fills the last byte.
  w.U16(0x1234);  // needs two bytes, one is left
  EXPECT_EQ(p.size(), Payload::kCapacity - 1);
  w.U8(0x56);
  EXPECT_EQ(p.size(), Payload::kCapacity);
  EXPECT_EQ(p[Payload::kCapacity - 1], 0x56);
  // Resize clamps to kCapacity, so asking for 10 more bytes stops at the capacity.
  p.Resize(Payload::kCapacity + 10);
  EXPECT_EQ(p.size(), Payload::kCapacity);
}
