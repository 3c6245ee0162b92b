#include "nes_apu.h"

namespace wavora {

namespace {

class NesApu : public SoundChip {
public:
    explicit NesApu(const ChipContext& context) : line_(context.mixer.addLine(1.0f))
    {
        context.memory.claimWrite(0x4000, 0x4013, *this, true);
        context.memory.claimWrite(0x4015, 0x4015, *this, true);
        context.memory.claimWrite(0x4017, 0x4017, *this, true);
        context.memory.claimRead(0x4015, 0x4015, *this);
    }
    void reset() override {}
    void runUntil(Cycle) override {}
    uint8_t read(uint16_t, Cycle) override { return 0; }
    void write(uint16_t, uint8_t, Cycle) override {}

private:
    OutputLine& line_;
};

}  // namespace

std::unique_ptr<SoundChip> makeNesApu(const ChipContext& context)
{
    return std::make_unique<NesApu>(context);
}

}  // namespace wavora
