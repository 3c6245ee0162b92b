/*
 * Routes CPU accesses above RAM in two stages. A flag per 256-byte page sends an access to the
 * claimed path, where the exact ranges are then compared; an address that no range holds falls
 * back to its 4 KB window. Claims only accumulate, while watches come and go, so the read flags
 * are rebuilt from both lists.
 */
#include "memory_map.h"

#include <algorithm>

namespace wavora {

void MemoryMap::markPages(std::array<bool, 256>& pages, uint16_t first, uint16_t last)
{
    // An int counter can pass 255, so a range ending at $FFFF still ends the loop.
    for (int page = first >> 8; page <= last >> 8; ++page) pages[page] = true;
}

void MemoryMap::claimRead(uint16_t first, uint16_t last, BusDevice& device)
{
    reads_.push_back({first, last, &device, false});
    markPages(readClaimed_, first, last);
}

void MemoryMap::claimWrite(uint16_t first, uint16_t last, BusDevice& device, bool soundRegister)
{
    writes_.push_back({first, last, &device, soundRegister});
    markPages(writeClaimed_, first, last);
}

void MemoryMap::watchReads(uint16_t first, uint16_t last, ReadWatcher& watcher, bool on)
{
    const Watch watch{first, last, &watcher};
    const bool watching = std::find(watches_.begin(), watches_.end(), watch) != watches_.end();
    if (on == watching) return;
    if (on)
        watches_.push_back(watch);
    else
        std::erase(watches_, watch);
    // A page may be shared with a claim or another watch, so its flag cannot simply be cleared.
    markReadPages();
}

// The pages whose reads take the claimed path: every claim's and every watch's.
void MemoryMap::markReadPages()
{
    readClaimed_.fill(false);
    for (const Claim& claim : reads_) markPages(readClaimed_, claim.first, claim.last);
    for (const Watch& watch : watches_) markPages(readClaimed_, watch.first, watch.last);
}

void MemoryMap::mapWindow(int index, uint8_t* bytes, bool writable)
{
    readWindow_[index] = bytes;
    writeWindow_[index] = writable ? bytes : nullptr;
}

void MemoryMap::mapWindowReadOnly(int index, const uint8_t* bytes)
{
    readWindow_[index] = bytes;
    writeWindow_[index] = nullptr;
}

uint8_t MemoryMap::claimedRead(uint16_t address, Cycle time)
{
    const uint8_t value = answerRead(address, time);
    for (const Watch& watch : watches_)
        if (address >= watch.first && address <= watch.last) watch.watcher->readSeen(address, value, time);
    return value;
}

uint8_t MemoryMap::answerRead(uint16_t address, Cycle time)
{
    // The earliest claim that holds the address answers alone; later ones are not asked.
    for (const Claim& claim : reads_)
        if (address >= claim.first && address <= claim.last) return claim.device->read(address, time);
    const uint8_t* window = readWindow_[address >> 12];
    // An unmapped window reads as the address's high byte: $5123 gives $51.
    return window ? window[address & 0xFFF] : static_cast<uint8_t>(address >> 8);
}

bool MemoryMap::claimedWrite(uint16_t address, uint8_t value, Cycle time)
{
    // Stays false when only the page matched: with $4000-$4013 claimed, a write to $4014 goes on
    // to the window.
    bool claimed = false;
    bool sound = false;
    for (const Claim& claim : writes_) {
        if (address < claim.first || address > claim.last) continue;
        claimed = true;
        sound = sound || claim.sound;
        claim.device->write(address, value, time);
    }
    // Reported once, after the devices, however many sound claims matched.
    if (sound && recording_ && observer_) observer_->soundWrite(address, value, time);
    return claimed;
}

}  // namespace wavora
