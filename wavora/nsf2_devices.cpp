/*
 * Puts two devices on the memory map: a six-byte overlay over the CPU vectors and a timer that is
 * worked out on demand instead of being stepped each cycle. The timer stores the cycle of its next
 * underflow, and its reads and writes call catchUp() before they use or change its state. They end
 * with lines_.update(), as the cycle from irqFrom() may have moved.
 */
#include "nsf2_devices.h"

namespace wavora {

VectorOverlay::VectorOverlay(MemoryMap& memory, uint16_t nmi, uint16_t reset)
{
    bytes_[0] = static_cast<uint8_t>(nmi);
    bytes_[1] = static_cast<uint8_t>(nmi >> 8);
    bytes_[2] = static_cast<uint8_t>(reset);
    bytes_[3] = static_cast<uint8_t>(reset >> 8);
    memory.claimRead(0xFFFA, 0xFFFF, *this);
    memory.claimWrite(0xFFFA, 0xFFFF, *this, false);
}

void VectorOverlay::reset(const MemoryMap& memory)
{
    bytes_[4] = memory.windowByte(0xFFFE);
    bytes_[5] = memory.windowByte(0xFFFF);
}

void VectorOverlay::write(uint16_t address, uint8_t value, Cycle)
{
    // The NMI and RESET bytes keep their values; writes to them are dropped.
    if (address >= 0xFFFE) bytes_[address - 0xFFFA] = value;
}

IrqTimer::IrqTimer(MemoryMap& memory, CpuLines& lines) : lines_(lines)
{
    memory.claimRead(0x401D, 0x401D, *this);
    memory.claimWrite(0x401B, 0x401D, *this, false);
    lines.addIrqSource(*this);
}

void IrqTimer::reset()
{
    reload_ = 0;
    running_ = flag_ = false;
    flagAt_ = nextUnderflow_ = kNever;
    lines_.update();
}

void IrqTimer::catchUp(Cycle time)
{
    if (!running_ || nextUnderflow_ >= time) return;
    if (!flag_) {
        flag_ = true;
        flagAt_ = nextUnderflow_;
    }
    // Skips to the first underflow not before `time`: with period 10, next 10 and time 31 it adds
    // 30, giving 40.
    nextUnderflow_ += ((time - 1 - nextUnderflow_) / period() + 1) * period();
}

uint8_t IrqTimer::read(uint16_t, Cycle time)
{
    catchUp(time + 1);
    const uint8_t value = static_cast<uint8_t>((flag_ ? 0x80 : 0) | (running_ ? 0x01 : 0));
    flag_ = false;
    flagAt_ = kNever;
    lines_.update();
    return value;
}

void IrqTimer::write(uint16_t address, uint8_t value, Cycle time)
{
    // The + 1 takes in an underflow on this very cycle. Catching up first counts past underflows
    // with the old reload value.
    catchUp(time + 1);
    switch (address) {
    case 0x401B: reload_ = static_cast<uint16_t>((reload_ & 0xFF00) | value); break;
    case 0x401C: reload_ = static_cast<uint16_t>((reload_ & 0x00FF) | value << 8); break;
    default:
        if ((value & 1) && !running_) nextUnderflow_ = time + period();
        running_ = value & 1;
        if (!running_) nextUnderflow_ = kNever;
        break;
    }
    lines_.update();
}

}  // namespace wavora
