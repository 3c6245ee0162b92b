/*
 * Interprets 6502 code one whole instruction at a time. A step charges the instruction's cycles to
 * `time`, resolves the operand address, carries out the operation, and leaves its opcode and cycle
 * count behind. The run loop compares `time` with the interrupt and DMA lines only between
 * instructions, so the service code uses that record to work back to the cycle in which an event
 * fell. Idling takes another path: it moves `time` forward without executing anything, but still
 * enters a pending interrupt.
 */
#include "cpu6502.h"

#include <algorithm>

#include "opcode_table.h"

namespace wavora {

namespace {

// Tells a NOP that has an operand in memory from one that does not; only the former makes a dummy
// read in step().
constexpr bool isMemoryMode(Mode mode) { return mode != Mode::Imp && mode != Mode::Acc && mode != Mode::Imm; }

// The write cycles of an instruction, counted from its last cycle (bit 0).
unsigned writeCycles(const Opcode& entry)
{
    switch (entry.op) {
    case Op::STA:
    case Op::STX:
    case Op::STY:
    case Op::SAX:
    case Op::SHX:
    case Op::SHY:
    case Op::AHX:
    case Op::TAS:
    case Op::PHA:
    case Op::PHP: return 0b1;
    // A shift of the accumulator never writes to the bus. In memory it writes twice, the old value
    // and then the result, in its last two cycles.
    case Op::ASL:
    case Op::LSR:
    case Op::ROL:
    case Op::ROR: return entry.mode == Mode::Acc ? 0 : 0b11;
    case Op::INC:
    case Op::DEC:
    case Op::SLO:
    case Op::RLA:
    case Op::SRE:
    case Op::RRA:
    case Op::DCP:
    case Op::ISC: return 0b11;
    case Op::JSR: return 0b110;    // the return address pushed in cycles 4 and 5 of 6
    case Op::BRK: return 0b11100;  // PC and P pushed in cycles 3 to 5 of 7
    default: return 0;
    }
}

}  // namespace

// An instruction is never cut short, so `time` may end beyond `limit`. The low four bits of PC are
// masked off before the comparison: `stopAt` must be a multiple of 16, and PC anywhere in those 16
// bytes stops the loop, even before the first step.
void Cpu6502::run(Cycle limit, uint16_t stopAt)
{
    while (time < limit && !jammed && (regs.pc & 0xFFF0) != stopAt) {
        step();
        // `time` is the first cycle after the instruction, so an event exactly at `time` belongs
        // to the next one; hence the strict comparison.
        if (time > lines.attention()) [[unlikely]]
            serveLines();
    }
}

// The DMA stalls that fell in the last instruction, then its poll: CLI,
// SEI and PLP change I after they poll. The poll sees /IRQ as it was at the
// end of the second-to-last cycle; a taken branch polls before its second
// cycle, not its third (and again before a page-crossing fix-up, which is
// the last poll as usual).
void Cpu6502::serveLines()
{
    while (time > lines.dmaAt()) time += dmaStall();
    const Op op = kOpcodes[lastOpcode_].op;
    const bool lateI = op == Op::CLI || op == Op::SEI || op == Op::PLP;
    if (((lateI ? flagsBeforeLateI_ : regs.p) & I) != 0) return;
    // Three cycles mean taken within the page; an untaken branch has two and a page-crossing one
    // four. lastCycles_ excludes DMA stalls, so these cannot upset the test.
    const bool branchTaken = kOpcodes[lastOpcode_].mode == Mode::Rel && lastCycles_ == 3;
    // If an instruction ends with `time` at 100, its last cycle was 99 and an /IRQ from 98 or
    // earlier is taken, while one from 99 waits for the next poll. For the three-cycle branch the
    // latest is 97.
    if (lines.irqFrom() <= time - (branchTaken ? 3 : 2)) interrupt(kIrqVector);
}

// The halt waits out write cycles (the CPU runs on through them); an odd
// number of them moves the fetch to the other half of the APU cycle, which
// turns a 4-cycle stall into 3 and a 3-cycle one into 4.
int Cpu6502::dmaStall()
{
    // Read before takeDma(), because the loop in serveLines() can end only if that call moves
    // dmaAt() on.
    const Cycle fetch = lines.dmaAt();
    const int stall = lines.takeDma();
    // Counted back from the last cycle, to match the bit numbers of writeCycles(): with `time` at
    // 100, a fetch at 98 gives 1.
    const Cycle fromEnd = time - 1 - fetch;
    if (fromEnd < 0 || fromEnd >= lastCycles_) return stall;
    const unsigned writes = writeCycles(kOpcodes[lastOpcode_]);
    int delay = 0;
    // Counts the unbroken writes from the fetch towards the end of the instruction. INC hit at bit
    // 1 gives 2, so the stall stands; STA hit at bit 0 gives 1, so 4 becomes 3. The count can stop
    // at bit 0, since the next instruction begins with a read.
    for (Cycle cycle = fromEnd; cycle >= 0 && (writes >> cycle & 1); --cycle) ++delay;
    return delay % 2 == 0 ? stall : 7 - stall;
}

void Cpu6502::interrupt(uint16_t vector)
{
    time += 7;
    push(static_cast<uint8_t>(regs.pc >> 8));
    push(static_cast<uint8_t>(regs.pc));
    // B is clear in the pushed copy, which is how a handler tells an interrupt from BRK.
    push(static_cast<uint8_t>((regs.p & ~B) | U));
    regs.p |= I;
    const uint8_t low = read(vector);
    regs.pc = static_cast<uint16_t>(low | read(static_cast<uint16_t>(vector + 1)) << 8);
}

void Cpu6502::returnFromInterrupt()
{
    // Pulls in the reverse order of interrupt(). B exists only in pushed copies, so it is dropped
    // here. Unlike RTS, the address is used as it is, without adding 1.
    regs.p = static_cast<uint8_t>((pull() & ~B) | U);
    const uint8_t low = pull();
    regs.pc = static_cast<uint16_t>(low | pull() << 8);
}

// Returns after at most one interrupt, with PC at the handler and none of it run. From 100 towards
// 200 with /IRQ at 150, `time` ends at 157. It can also end past `until`, as the entry itself
// takes 7 cycles.
void Cpu6502::idleUntil(Cycle until)
{
    if (lines.attention() >= until) {
        time = std::max(time, until);
        return;
    }
    const bool irq = !(regs.p & I) && lines.irqFrom() < until;
    // The line may have been active since before now; the maximum keeps `time` from running
    // backwards.
    const Cycle to = irq ? std::max(time, lines.irqFrom()) : until;
    // DMA fetches passed while idling add no stall to `time`, unlike those in serveLines().
    if (lines.dmaAt() < to) lines.passDma(to);
    time = std::max(time, to);
    if (irq) interrupt(kIrqVector);
}

// JSR saves the address of its own last byte and RTS adds the 1 back: a JSR at $8000 pushes $8002
// and returns to $8003.
void Cpu6502::pushReturnTo(uint16_t address)
{
    const uint16_t pushed = address - 1;
    push(static_cast<uint8_t>(pushed >> 8));
    push(static_cast<uint8_t>(pushed));
}

uint16_t Cpu6502::fetchWord()
{
    // The low byte needs a statement of its own: C++ does not fix the order of two fetches within
    // one expression.
    const uint8_t low = fetch();
    return static_cast<uint16_t>(low | fetch() << 8);
}

uint16_t Cpu6502::indexed(uint16_t base, uint8_t index, bool pageCrossCosts, int& cycles)
{
    const uint16_t address = static_cast<uint16_t>(base + index);
    // Compares high bytes: $80F0 + $20 = $8110 costs a cycle, $8010 + $20 does not. The cycle goes
    // to `time` for the clock and to `cycles` for the record that serveLines() and dmaStall()
    // read.
    if (pageCrossCosts && ((base ^ address) & 0xFF00) != 0) {
        ++cycles;
        ++time;
    }
    return address;
}

// Always binary: the D flag can be set and pushed but does not affect the sum. SBC comes here with
// its operand inverted, so 5 - 3 with carry set is 5 + $FC + 1 = $102, leaving 2 and carry set for
// no borrow.
void Cpu6502::adc(uint8_t value)
{
    const unsigned sum = regs.a + value + (regs.p & C);
    // Overflow means both operands share a sign that the result lacks: $50 + $50 = $A0 sets V.
    setFlag(V, (~(regs.a ^ value) & (regs.a ^ sum) & 0x80) != 0);
    setFlag(C, sum > 0xFF);
    regs.a = static_cast<uint8_t>(sum);
    setNZ(regs.a);
}

void Cpu6502::compare(uint8_t reg, uint8_t value)
{
    setFlag(C, reg >= value);
    setNZ(static_cast<uint8_t>(reg - value));
}

void Cpu6502::branch(bool taken, int& cycles)
{
    // Fetched even when the branch is not taken, to move PC past the offset. The target and the
    // page test both count from that following address.
    const int8_t offset = static_cast<int8_t>(fetch());
    if (!taken) return;
    const uint16_t target = static_cast<uint16_t>(regs.pc + offset);
    const int extra = ((target ^ regs.pc) & 0xFF00) != 0 ? 2 : 1;
    cycles += extra;
    time += extra;
    regs.pc = target;
}

int Cpu6502::step()
{
    const uint8_t opcode = fetch();
    const Opcode& entry = kOpcodes[opcode];
    int cycles = entry.cycles;
    // Charged before the operand is touched, so the operation's reads and writes happen with
    // `time` already at the end of the instruction. indexed() and branch() add their extra cycles
    // on top.
    time += cycles;

    // Effective address of the operand (for immediates: where it is stored).
    uint16_t address = 0;
    uint8_t indexRegister = 0;
    switch (entry.mode) {
    case Mode::Imp:
    case Mode::Acc:
    case Mode::Rel: break;
    case Mode::Imm: address = regs.pc++; break;
    case Mode::Zp: address = fetch(); break;
    // The cast keeps the sum in page zero: $F0 + $20 gives $10. The indirect modes wrap their
    // pointers likewise, so a pointer at $FF takes its high byte from $00.
    case Mode::ZpX: address = static_cast<uint8_t>(fetch() + regs.x); break;
    case Mode::ZpY: address = static_cast<uint8_t>(fetch() + regs.y); break;
    case Mode::Abs: address = fetchWord(); break;
    case Mode::AbsX:
        indexRegister = regs.x;
        address = indexed(fetchWord(), regs.x, entry.pageCrossCosts, cycles);
        break;
    case Mode::AbsY:
        indexRegister = regs.y;
        address = indexed(fetchWord(), regs.y, entry.pageCrossCosts, cycles);
        break;
    case Mode::IndX: {
        const uint8_t pointer = static_cast<uint8_t>(fetch() + regs.x);
        address = static_cast<uint16_t>(read(pointer) | read(static_cast<uint8_t>(pointer + 1)) << 8);
        break;
    }
    case Mode::IndY: {
        const uint8_t pointer = fetch();
        const uint16_t base = static_cast<uint16_t>(read(pointer) | read(static_cast<uint8_t>(pointer + 1)) << 8);
        indexRegister = regs.y;
        address = indexed(base, regs.y, entry.pageCrossCosts, cycles);
        break;
    }
    case Mode::Ind: {
        // The pointer's high byte comes from the same page: JMP ($xxFF) wraps.
        const uint16_t pointer = fetchWord();
        const uint16_t high = static_cast<uint16_t>((pointer & 0xFF00) | ((pointer + 1) & 0x00FF));
        address = static_cast<uint16_t>(read(pointer) | read(high) << 8);
        break;
    }
    }

    // Shifts and rotates, on the accumulator or as read-modify-write (which
    // writes the old value back before the new one, as the bus does).
    auto shift = [&](Op kind, uint8_t value) -> uint8_t {
        // Saved first, because setFlag() below overwrites the carry that a rotate has to shift in.
        const uint8_t carryIn = regs.p & C;
        uint8_t result = 0;
        switch (kind) {
        case Op::ASL:
            setFlag(C, value & 0x80);
            result = static_cast<uint8_t>(value << 1);
            break;
        case Op::LSR:
            setFlag(C, value & 0x01);
            result = value >> 1;
            break;
        case Op::ROL:
            setFlag(C, value & 0x80);
            result = static_cast<uint8_t>(value << 1 | carryIn);
            break;
        default:
            setFlag(C, value & 0x01);
            result = static_cast<uint8_t>(value >> 1 | carryIn << 7);
            break;
        }
        return result;
    };
    auto modify = [&](auto change) -> uint8_t {
        const uint8_t old = read(address);
        write(address, old);
        const uint8_t result = change(old);
        write(address, result);
        return result;
    };
    auto shiftOperand = [&](Op kind) -> uint8_t {
        if (entry.mode == Mode::Acc) return regs.a = shift(kind, regs.a);
        return modify([&](uint8_t v) { return shift(kind, v); });
    };
    // The unstable stores write the register ANDed with the address's high
    // byte + 1; when indexing crosses a page that value also becomes the high byte.
    auto unstableStore = [&](uint8_t value) {
        // Takes the index off again to find the page before indexing. With base $12F0, index $20
        // and value $01, the stored byte is $01 & $13 = $01, and the write goes to $0110 instead
        // of $1310.
        const uint16_t base = static_cast<uint16_t>(address - indexRegister);
        const uint8_t stored = value & static_cast<uint8_t>((base >> 8) + 1);
        if (((base ^ address) & 0xFF00) != 0) address = static_cast<uint16_t>(stored << 8 | (address & 0xFF));
        write(address, stored);
    };

    Registers& r = regs;
    switch (entry.op) {
    case Op::LDA:
        r.a = read(address);
        setNZ(r.a);
        break;
    case Op::LDX:
        r.x = read(address);
        setNZ(r.x);
        break;
    case Op::LDY:
        r.y = read(address);
        setNZ(r.y);
        break;
    case Op::LAX:
        r.a = r.x = read(address);
        setNZ(r.a);
        break;
    case Op::STA: write(address, r.a); break;
    case Op::STX: write(address, r.x); break;
    case Op::STY: write(address, r.y); break;
    case Op::SAX: write(address, r.a & r.x); break;
    case Op::ADC: adc(read(address)); break;
    case Op::SBC: adc(read(address) ^ 0xFF); break;
    case Op::AND:
        r.a &= read(address);
        setNZ(r.a);
        break;
    case Op::ORA:
        r.a |= read(address);
        setNZ(r.a);
        break;
    case Op::EOR:
        r.a ^= read(address);
        setNZ(r.a);
        break;
    case Op::CMP: compare(r.a, read(address)); break;
    case Op::CPX: compare(r.x, read(address)); break;
    case Op::CPY: compare(r.y, read(address)); break;
    case Op::BIT: {
        const uint8_t value = read(address);
        // N and V are copied from bits 7 and 6 of the operand itself; only Z depends on A, which
        // stays unchanged.
        r.p = (r.p & ~(N | V | Z)) | (value & (N | V)) | ((r.a & value) == 0 ? Z : 0);
        break;
    }
    case Op::ASL:
    case Op::LSR:
    case Op::ROL:
    case Op::ROR: setNZ(shiftOperand(entry.op)); break;
    case Op::INC: setNZ(modify([](uint8_t v) { return static_cast<uint8_t>(v + 1); })); break;
    case Op::DEC: setNZ(modify([](uint8_t v) { return static_cast<uint8_t>(v - 1); })); break;
    case Op::SLO:
        r.a |= shiftOperand(Op::ASL);
        setNZ(r.a);
        break;
    case Op::RLA:
        r.a &= shiftOperand(Op::ROL);
        setNZ(r.a);
        break;
    case Op::SRE:
        r.a ^= shiftOperand(Op::LSR);
        setNZ(r.a);
        break;
    // The ROR leaves the bit it shifted out in C, and adc() then adds it as the carry in.
    case Op::RRA: adc(shiftOperand(Op::ROR)); break;
    case Op::DCP: compare(r.a, modify([](uint8_t v) { return static_cast<uint8_t>(v - 1); })); break;
    case Op::ISC: adc(modify([](uint8_t v) { return static_cast<uint8_t>(v + 1); }) ^ 0xFF); break;
    case Op::BPL: branch(!(r.p & N), cycles); break;
    case Op::BMI: branch(r.p & N, cycles); break;
    case Op::BVC: branch(!(r.p & V), cycles); break;
    case Op::BVS: branch(r.p & V, cycles); break;
    case Op::BCC: branch(!(r.p & C), cycles); break;
    case Op::BCS: branch(r.p & C, cycles); break;
    case Op::BNE: branch(!(r.p & Z), cycles); break;
    case Op::BEQ: branch(r.p & Z, cycles); break;
    case Op::JMP: r.pc = address; break;
    case Op::JSR:
        pushReturnTo(r.pc);
        r.pc = address;
        break;
    case Op::RTS: {
        const uint8_t low = pull();
        r.pc = static_cast<uint16_t>((low | pull() << 8) + 1);
        break;
    }
    case Op::RTI: returnFromInterrupt(); break;
    case Op::BRK: {
        ++r.pc;  // BRK skips the byte after it
        push(static_cast<uint8_t>(r.pc >> 8));
        push(static_cast<uint8_t>(r.pc));
        push(r.p | B | U);
        r.p |= I;
        const uint8_t low = read(0xFFFE);
        r.pc = static_cast<uint16_t>(low | read(0xFFFF) << 8);
        break;
    }
    case Op::PHA: push(r.a); break;
    case Op::PHP: push(r.p | B | U); break;
    case Op::PLA:
        r.a = pull();
        setNZ(r.a);
        break;
    case Op::PLP:
        // Keeps the flags from before the change, since the poll in serveLines() must still see
        // the old I.
        flagsBeforeLateI_ = r.p;
        r.p = static_cast<uint8_t>((pull() & ~B) | U);
        break;
    case Op::TAX:
        r.x = r.a;
        setNZ(r.x);
        break;
    case Op::TAY:
        r.y = r.a;
        setNZ(r.y);
        break;
    case Op::TXA:
        r.a = r.x;
        setNZ(r.a);
        break;
    case Op::TYA:
        r.a = r.y;
        setNZ(r.a);
        break;
    case Op::TSX:
        r.x = r.s;
        setNZ(r.x);
        break;
    case Op::TXS: r.s = r.x; break;
    case Op::INX: setNZ(++r.x); break;
    case Op::INY: setNZ(++r.y); break;
    case Op::DEX: setNZ(--r.x); break;
    case Op::DEY: setNZ(--r.y); break;
    case Op::CLC: r.p &= ~C; break;
    case Op::SEC: r.p |= C; break;
    case Op::CLI:
        flagsBeforeLateI_ = r.p;
        r.p &= ~I;
        break;
    case Op::SEI:
        flagsBeforeLateI_ = r.p;
        r.p |= I;
        break;
    case Op::CLV: r.p &= ~V; break;
    case Op::CLD: r.p &= ~D; break;
    case Op::SED: r.p |= D; break;
    case Op::NOP:
        if (isMemoryMode(entry.mode)) read(address);  // the dummy read still reaches the bus
        break;
    case Op::ANC:
        r.a &= read(address);
        setNZ(r.a);
        setFlag(C, r.a & 0x80);
        break;
    case Op::ALR:
        r.a &= read(address);
        setFlag(C, r.a & 0x01);
        r.a >>= 1;
        setNZ(r.a);
        break;
    case Op::ARR:
        // The old carry enters at bit 7, then C and V come from the result instead of the bit
        // shifted out: $C0 with carry clear becomes $60, which sets C from bit 6 and clears V
        // because bits 6 and 5 agree.
        r.a = static_cast<uint8_t>((r.a & read(address)) >> 1 | (r.p & C) << 7);
        setNZ(r.a);
        setFlag(C, r.a & 0x40);
        setFlag(V, ((r.a >> 6) ^ (r.a >> 5)) & 1);
        break;
    case Op::AXS: {
        const uint8_t both = r.a & r.x;
        const uint8_t value = read(address);
        // Subtracts as a compare does: the incoming carry is ignored and V is left alone.
        setFlag(C, both >= value);
        r.x = static_cast<uint8_t>(both - value);
        setNZ(r.x);
        break;
    }
    // The unstable immediates: we take the forms that ignore bus noise.
    case Op::LXA:
        r.a = r.x = read(address);
        setNZ(r.a);
        break;
    case Op::XAA:
        r.a = r.x & read(address);
        setNZ(r.a);
        break;
    case Op::LAS:
        r.a = r.x = r.s = read(address) & r.s;
        setNZ(r.a);
        break;
    case Op::SHX: unstableStore(r.x); break;
    case Op::SHY: unstableStore(r.y); break;
    case Op::AHX: unstableStore(r.a & r.x); break;
    case Op::TAS:
        r.s = r.a & r.x;
        unstableStore(r.s);
        break;
    case Op::JAM:
        // PC goes back onto the opcode, and the flag keeps run() from stepping again.
        --r.pc;
        jammed = true;
        break;
    }
    lastOpcode_ = opcode;
    lastCycles_ = cycles;
    return cycles;
}

}  // namespace wavora
