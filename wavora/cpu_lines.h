// The CPU's inputs besides the bus: the /IRQ line, which any source can hold
// low, and the DMA that halts the CPU while the sample channel fetches a
// byte. Sources run behind the CPU (they catch up when accessed), so each
// tells from its state when it will next act; the CPU compares those cycles
// with its own time after every instruction. A source calls update() after
// every change of its state, so the cycles stay current.
#pragma once

#include <algorithm>
#include <vector>

#include "clock.h"

namespace wavora {

class IrqSource {
public:
    virtual ~IrqSource() = default;
    // The cycle from which the source holds /IRQ low as its state stands
    // (it may lie in the past), or kNever.
    virtual Cycle irqFrom() const = 0;
};

class DmaSource {
public:
    virtual ~DmaSource() = default;
    // The cycle of the next fetch whose stall the CPU has not yet taken, or kNever.
    virtual Cycle nextDma() const = 0;
    // Counts that fetch as taken and returns the CPU cycles it halts the
    // CPU for (3 for the first byte after a start, 4 for the others).
    virtual int takeDma() = 0;
    // Counts every fetch before `until` as taken, halting nothing (the CPU
    // was waiting).
    virtual void passDma(Cycle until) = 0;
};

class CpuLines {
public:
    void addIrqSource(IrqSource& source)
    {
        irqSources_.push_back(&source);
        update();
    }
    void setDmaSource(DmaSource* source)
    {
        dma_ = source;
        update();
    }
    void update()
    {
        irqFrom_ = kNever;
        for (const IrqSource* source : irqSources_) irqFrom_ = std::min(irqFrom_, source->irqFrom());
        dmaAt_ = dma_ ? dma_->nextDma() : kNever;
        attention_ = std::min(irqFrom_ == kNever ? kNever : irqFrom_ + 1, dmaAt_);
    }
    Cycle irqFrom() const { return irqFrom_; }
    // After this cycle a DMA or an interrupt request may be due.
    Cycle attention() const { return attention_; }
    Cycle dmaAt() const { return dmaAt_; }
    // A fetch taken changes only when the next one comes.
    int takeDma()
    {
        const int stall = dma_->takeDma();
        dmaUpdated();
        return stall;
    }
    void passDma(Cycle until)
    {
        if (!dma_) return;
        dma_->passDma(until);
        dmaUpdated();
    }

private:
    void dmaUpdated()
    {
        dmaAt_ = dma_->nextDma();
        attention_ = std::min(irqFrom_ == kNever ? kNever : irqFrom_ + 1, dmaAt_);
    }

    std::vector<IrqSource*> irqSources_;
    DmaSource* dma_ = nullptr;
    Cycle irqFrom_ = kNever;
    Cycle dmaAt_ = kNever;
    Cycle attention_ = kNever;
};

}  // namespace wavora
