/*
 * Builds a log of register writes in one of two layouts, chosen by the sync type. With sync type 0
 * each write goes straight into the records behind the cycles since the one before. Otherwise
 * writes gather in an open group, which playTick() closes behind its count. bytes() leaves that
 * open group as it is, so recording can go on afterwards.
 */
#include "nsd_recorder.h"

#include <algorithm>

namespace wavora {

namespace {

void putVarint(std::vector<uint8_t>& out, uint64_t value)
{
    // Seven bits to a byte, lowest first, with the top bit set on all but the last: 300 becomes AC
    // 02.
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

void putLe(std::vector<uint8_t>& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void NsdRecorder::start(const NsdSongInfo& info)
{
    info_ = info;
    records_.clear();
    frame_.clear();
    frameWrites_ = writes_ = frames_ = 0;
    lastTime_ = playedUntil_ = 0;
    flags_ = 0;
}

bool NsdRecorder::room(size_t more)
{
    // The open group counts towards the limit because it joins the records later. Once set, the
    // flag stops all recording until start().
    if (records_.size() + frame_.size() + more <= kMaxRecordBytes && writes_ < UINT32_MAX) return true;
    flags_ |= Truncated;
    return false;
}

void NsdRecorder::soundWrite(uint16_t address, uint8_t value, Cycle time)
{
    // 13 is the longest record: a ten-byte varint, two address bytes and the value.
    if ((flags_ & Truncated) || !room(13)) return;
    if (cpuSync()) {
        // A time before the last one is logged as a gap of 0, and lastTime_ does not move back.
        putVarint(records_, static_cast<uint64_t>(std::max<Cycle>(time - lastTime_, 0)));
        lastTime_ = std::max(time, lastTime_);
        putLe(records_, address, 2);
        records_.push_back(value);
    } else {
        putLe(frame_, address, 2);
        frame_.push_back(value);
        ++frameWrites_;
    }
    ++writes_;
}

void NsdRecorder::closeFrame()
{
    putVarint(records_, frameWrites_);
    records_.insert(records_.end(), frame_.begin(), frame_.end());
    frame_.clear();
    frameWrites_ = 0;
    ++frames_;
}

void NsdRecorder::playTick()
{
    // 5 bytes hold the longest varint of a 32-bit count.
    if (cpuSync() || (flags_ & Truncated) || !room(5)) return;
    closeFrame();
}

std::vector<uint8_t> NsdRecorder::bytes() const
{
    std::vector<uint8_t> out(kTag, kTag + 4);
    putLe(out, kVersion, 2);
    putLe(out, kHeaderSize, 2);
    putLe(out, static_cast<uint32_t>(syncType_), 4);
    out.push_back(info_.song);
    out.push_back(static_cast<uint8_t>(info_.region));
    out.push_back(info_.expansion);
    out.push_back(flags_);
    putLe(out, info_.cpuHz, 4);
    putLe(out, info_.playMicroseconds, 4);
    putLe(out, writes_, 4);
    if (cpuSync()) {
        putLe(out, static_cast<uint32_t>(std::min<Cycle>(playedUntil_, UINT32_MAX)), 4);
        out.insert(out.end(), records_.begin(), records_.end());
    } else {
        // The group still open is the last one.
        putLe(out, frames_ + 1, 4);
        out.insert(out.end(), records_.begin(), records_.end());
        putVarint(out, frameWrites_);
        out.insert(out.end(), frame_.begin(), frame_.end());
    }
    return out;
}

}  // namespace wavora
