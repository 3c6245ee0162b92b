// The register tables of the cartridge mappers that have one, by mapper
// number; searched from the top, the first match wins.
#include "register_tables.h"
#include "sjis.h"

#include <array>
#include <cstddef>

namespace {

// Mapper $01 (1), 4 records.
constexpr RegisterRange mapper01[] = {
    wo(0x8000, 0x9FFF, "MMC1 Reg#0"),
    wo(0xA000, 0xBFFF, "MMC1 Reg#1"),
    wo(0xC000, 0xDFFF, "MMC1 P$1000 4K BnkSlct"),
    wo(0xE000, 0xFFFF, "MMC1 $8000 16K BnkSlct"),
    endOfTable,
};

// Mapper $02 (2), 1 record.
constexpr RegisterRange mapper02[] = {
    wo(0x8000, 0xFFFF, "UNROM Select PRG-ROM Bank"),
    endOfTable,
};

// Mapper $03 (3), 1 record.
constexpr RegisterRange mapper03[] = {
    wo(0x8000, 0xFFFF, "CNROM Select V-ROM Bank"),
    endOfTable,
};

// Mapper $04 (4), 8 records.
constexpr RegisterRange mapper04[] = {
    rw(0x8000, "MMC3 Selector/Command Set"),
    rw(0x8001, "MMC3 SetPageNumber"),
    rw(0xA000, "MMC3 SelectMirroring"),
    rw(0xA001, "MMC3 SaveRAM Enabler"),
    rw(0xC000, "MMC3 IRQ Counter Reg."),
    rw(0xC001, "MMC3 IRQ Latch Reg."),
    rw(0xE000, "MMC3 IRQ dis"),
    rw(0xE001, "MMC3 IRQ en"),
    endOfTable,
};

// Mapper $05 (5), 42 records.
constexpr RegisterRange mapper05[] = {
    rw(0x5000, "MMC5 pulse#1 CtrlReg."),
    rw(0x5002, "MMC5 pulse#1 FreqReg.L"),
    rw(0x5003, "MMC5 pulse#1 FreqReg.H"),
    rw(0x5004, "MMC5 pulse#2 CtrlReg."),
    rw(0x5006, "MMC5 pulse#2 FreqReg.L"),
    rw(0x5007, "MMC5 pulse#2 FreqReg.H"),
    rw(0x5010, "MMC5 PCMch OutputEn"),
    rw(0x5011, "MMC5 PCMch OutputData"),
    rw(0x5015, "MMC5 pulse#1/2 En/Dis"),
    rw(0x5100, "MMC5 PRG-ROM PageSize"),
    rw(0x5101, "MMC5 CHR-ROM PageSize"),
    rw(0x5102, "MMC5 BBR-RAM WrtPrtct#1"),
    rw(0x5103, "MMC5 BBR-RAM WrtPrtct#2"),
    rw(0x5104, "MMC5 $5C00 1K UsageReg."),
    rw(0x5105, "MMC5 Nametbl Slct"),
    wo(0x5106, "MMC5 FillMode Slct#1"),
    wo(0x5107, "MMC5 FillMode Slct#2"),
    rw(0x5113, "MMC5 $6000 BnkSlct"),
    rw(0x5114, "MMC5 $8000 BnkSlct"),
    rw(0x5115, "MMC5 $A000/8 BnkSlct"),
    rw(0x5116, "MMC5 $C000 BnkSlct"),
    rw(0x5117, "MMC5 $E000/C/8 BnkSlct"),
    rw(0x5120, "MMC5 A PPUBnkSlct#0"),
    rw(0x5121, "MMC5 A PPUBnkSlct#1"),
    rw(0x5122, "MMC5 A PPUBnkSlct#2"),
    rw(0x5123, "MMC5 A PPUBnkSlct#3"),
    rw(0x5124, "MMC5 A PPUBnkSlct#4"),
    rw(0x5125, "MMC5 A PPUBnkSlct#5"),
    rw(0x5126, "MMC5 A PPUBnkSlct#6"),
    rw(0x5127, "MMC5 A PPUBnkSlct#7"),
    rw(0x5128, "MMC5 B PPUBnkSlct#0"),
    rw(0x5129, "MMC5 B PPUBnkSlct#1"),
    rw(0x512A, "MMC5 B PPUBnkSlct#2"),
    rw(0x512B, "MMC5 B PPUBnkSlct#3"),
    rw(0x5130, "MMC5 ???"),
    wo(0x5200, "MMC5 Split Mode Ctrl"),
    wo(0x5201, "MMC5 Split Mode Reg0"),
    wo(0x5202, "MMC5 Split Mode Reg1"),
    wo(0x5203, "MMC5 Scanline BRKpt"),
    rw(0x5204, "MMC5 IRQ En/Dis"),
    rw(0x5205, 0x5206, "MMC5 Multiplier"),
    rw(0x5C00, 0x5FBF, "MMC5 ExGfx VRAM / WorkRam"),
    endOfTable,
};

// Mapper $07 (7), 1 record.
constexpr RegisterRange mapper07[] = {
    wo(0x8000, 0xFFFF, "AOROM P-ROM BnkSlct/Mirror"),
    endOfTable,
};

// Mapper $08 (8), 1 record.
constexpr RegisterRange mapper08[] = {
    wo(0x8000, 0xFFFF, "FFE F3xx V/P-ROM BnkSlct"),
    endOfTable,
};

// Mapper $09 (9), 5 records.
constexpr RegisterRange mapper09[] = {
    wo(0xA000, 0xAFFF, "MMC2 $8000 8K BnkSlct"),
    wo(0xB000, 0xCFFF, "MMC2 P$0000 4K BnkSlct"),
    wo(0xD000, 0xDFFF, "MMC2 P$1000 $FD BnkSlct"),
    wo(0xE000, 0xEFFF, "MMC2 P$1000 $FE BnkSlct"),
    wo(0xF000, 0xFFFF, "MMC2 MirroringSlct"),
    endOfTable,
};

// Mapper $0A (10), 6 records.
constexpr RegisterRange mapper0A[] = {
    wo(0xA000, 0xAFFF, "MMC4 $8000 16K BnkSlct"),
    wo(0xB000, 0xBFFF, "MMC4 P$0000 $FD 4K BnkSlct"),
    wo(0xC000, 0xCFFF, "MMC4 P$0000 $FE 4K BnkSlct"),
    wo(0xD000, 0xDFFF, "MMC4 P$1000 $FD 4K BnkSlct"),
    wo(0xE000, 0xEFFF, "MMC4 P$1000 $FE 4K BnkSlct"),
    wo(0xF000, 0xFFFF, "MMC4 MirroringSlct"),
    endOfTable,
};

// Mapper $0F (15), 4 records.
constexpr RegisterRange mapper0F[] = {
    rw(0x8000, "100in1 $8000 BnkSlct/Mirror/Swap"),
    rw(0x8001, "100in1 P-ROM BnkSlct/Swap"),
    rw(0x8002, "100in1 P-ROM SegmentBnkSlct "),
    rw(0x8003, "100in1 $C0P-ROM BnkSlct/Mirror/Swap"),
    endOfTable,
};

// Mapper $10 (16), 42 records: each of its 14 registers answers at three
// addresses, $6000 + n, $7FF0 + n and $8000 + n.
constexpr const char* mapper10RegisterNames[14] = {
    "Bandai P$0000 1K BnkSlct", "Bandai P$0400 1K BnkSlct", "Bandai P$0800 1K BnkSlct",
    "Bandai P$0C00 1K BnkSlct", "Bandai P$1000 1K BnkSlct", "Bandai P$1400 1K BnkSlct",
    "Bandai P$1800 1K BnkSlct", "Bandai P$1C00 1K BnkSlct", "Bandai $8000 16K BnkSlct",
    "Bandai MirrorSlct",        "Bandai IRQ Enabler",       "Bandai IRQ CntLo8",
    "Bandai IRQ CntHi8",        "Bandai EPROM I/O ?",
};

// Expands the 14 names into one record per register and base address, window by window: $6000 to
// $600D fill places 0 to 13, $7FF0 to $7FFD places 14 to 27, and $8000 to $800D places 28 to 41.
// The windows do not overlap, so an address matches at most one record and the order of the bases
// does not affect which name is found. The size 43 is 3 * 14 + 1, the last place being for
// endOfTable. A further base or name means raising it in the return type, in the local array and
// at mapper10.
constexpr std::array<RegisterRange, 43> makeMapper10Table() {
    // The empty braces give each record a defined value before the loops run. If the loops ever
    // filled fewer places than the size allows, the spare records would lie behind the end mark as
    // initialised values, and the array could still be returned during constant evaluation.
    std::array<RegisterRange, 43> table{};
    // Counts across both loops and is not reset for a new base, or the second window would
    // overwrite the first. For base $7FF0 and n = 2 it is 14 + 2 = 16, so place 16 receives
    // address $7FF2 with the name at index 2, "Bandai P$0800 1K BnkSlct". The same name also
    // stands at place 2 for $6002 and at place 30 for $8002.
    std::size_t i = 0;
    // The listed bases are int constants that all fit in uint16_t. The sum base + n is computed as
    // int again, which is why it is cast back for rw; the largest one is $800D, so nothing wraps.
    // The inner limit of 14 has to agree with the length of mapper10RegisterNames, because n is
    // used both as the address offset and as the index of the name.
    for (uint16_t base : {0x6000, 0x7FF0, 0x8000})
        for (uint16_t n = 0; n < 14; ++n) table[i++] = rw(static_cast<uint16_t>(base + n), mapper10RegisterNames[n]);
    // After 3 * 14 steps i is 42, the last valid index. The end mark has to be written explicitly
    // here, since the loops produce register records only. The table is later handed on as a bare
    // pointer that carries no length, so this record is what tells a reader where to stop.
    table[i] = endOfTable;
    // A std::array can be returned by value, which a plain array cannot. This is the reason why
    // mapper 16 has a different type from the other tables in this namespace and needs data()
    // where its address is taken.
    return table;
}
// Being constexpr, the table is computed during compilation, so an index beyond its 43 places
// stops the build instead of writing outside the array at run time. It has static storage
// duration, so the pointer that mapperTables takes from it stays valid for the whole run. A
// temporary returned by makeMapper10Table could not serve there, because its records would be gone
// after the expression.
constexpr std::array<RegisterRange, 43> mapper10 = makeMapper10Table();

// Mapper $12 (18), 28 records.
constexpr RegisterRange mapper12[] = {
    rw(0x8000, "JalecoSS $8000 8K BnkSlct Lo4"),
    rw(0x8001, "JalecoSS $8000 8K BnkSlct Hi4"),
    rw(0x8002, "JalecoSS $A000 8K BnkSlct Lo4"),
    rw(0x8003, "JalecoSS $A000 8K BnkSlct Hi4"),
    rw(0x9000, "JalecoSS $C000 8K BnkSlct Lo4"),
    rw(0x9001, "JalecoSS $C000 8K BnkSlct Hi4"),
    rw(0xA000, "JalecoSS P$0000 1K BnkSlct Lo4"),
    rw(0xA001, "JalecoSS P$0000 1K BnkSlct Hi4"),
    rw(0xA002, "JalecoSS P$0400 1K BnkSlct Lo4"),
    rw(0xA003, "JalecoSS P$0400 1K BnkSlct Hi4"),
    rw(0xB000, "JalecoSS P$0800 1K BnkSlct Lo4"),
    rw(0xB001, "JalecoSS P$0800 1K BnkSlct Hi4"),
    rw(0xB002, "JalecoSS P$0C00 1K BnkSlct Lo4"),
    rw(0xB003, "JalecoSS P$0C00 1K BnkSlct Hi4"),
    rw(0xC000, "JalecoSS P$1000 1K BnkSlct Lo4"),
    rw(0xC001, "JalecoSS P$1000 1K BnkSlct Hi4"),
    rw(0xC002, "JalecoSS P$1400 1K BnkSlct Lo4"),
    rw(0xC003, "JalecoSS P$1400 1K BnkSlct Hi4"),
    rw(0xD000, "JalecoSS P$1800 1K BnkSlct Lo4"),
    rw(0xD001, "JalecoSS P$1800 1K BnkSlct Hi4"),
    rw(0xD002, "JalecoSS P$1C00 1K BnkSlct Lo4"),
    rw(0xD003, "JalecoSS P$1C00 1K BnkSlct Hi4"),
    rw(0xE000, 0xE001, "JalecoSS IRQ Cnt Lo8"),
    rw(0xE002, 0xE003, "JalecoSS IRQ Cnt Hi8"),
    rw(0xF000, "JalecoSS IRQ En"),
    rw(0xF001, "JalecoSS IRQ En/Dis"),
    rw(0xF002, "JalecoSS Mirroring"),
    rw(0xF003, "JalecoSS Ext-I/O Port? "),
    endOfTable,
};

// Mapper $13 (19), 19 records.
constexpr RegisterRange mapper13[] = {
    rw(0x4800, "Namcot106 ExI/O DataReg."),
    rw(0x5000, 0x57FF, "Namcot106 IRQ Cnt Lo8"),
    rw(0x5800, 0x5FFF, "Namcot106 IRQ Cnt Hi8/En"),
    wo(0x8000, 0x87FF, "Namcot106 P$0000 1K BnkSlct"),
    wo(0x8800, 0x8FFF, "Namcot106 P$0400 1K BnkSlct"),
    wo(0x9000, 0x97FF, "Namcot106 P$0800 1K BnkSlct"),
    wo(0x9800, 0x9FFF, "Namcot106 P$0C00 1K BnkSlct"),
    wo(0xA000, 0xA7FF, "Namcot106 P$1000 1K BnkSlct"),
    wo(0xA800, 0xAFFF, "Namcot106 P$1400 1K BnkSlct"),
    wo(0xB000, 0xB7FF, "Namcot106 P$1800 1K BnkSlct"),
    wo(0xB800, 0xBFFF, "Namcot106 P$1C00 1K BnkSlct"),
    wo(0xC000, 0xC7FF, "Namcot106 P$2000 1K BnkSlct"),
    wo(0xC800, 0xCFFF, "Namcot106 P$2400 1K BnkSlct"),
    wo(0xD000, 0xD7FF, "Namcot106 P$2800 1K BnkSlct"),
    wo(0xD800, 0xDFFF, "Namcot106 P$2C00 1K BnkSlct"),
    wo(0xE000, 0xE7FF, "Namcot106 $8000 8K BnkSlct"),
    wo(0xE800, 0xEFFF, "Namcot106 $A000 8K BnkSlct"),
    wo(0xF000, 0xF7FF, "Namcot106 $C000 8K BnkSlct"),
    wo(0xF800, "Namcot106 ExI/O AddrReg."),
    endOfTable,
};

// Mapper $14 (20), 22 records.
constexpr RegisterRange mapper14[] = {
    rw(0x4020, sjis<"FDS TimerIRQ 制御Reg. #1">),
    rw(0x4021, sjis<"FDS TimerIRQ 制御Reg. #2">),
    rw(0x4022, sjis<"FDS TimerIRQ 制御Reg. #3">),
    rw(0x4023, sjis<"FDS TimerIRQ 制御Reg. #4">),
    rw(0x4024, sjis<"FDS Port 出力 Reg.">),
    rw(0x4025, sjis<"FDS 制御Reg. 入力">),
    rw(0x4026, sjis<"FDS 拡張Port 出力">),
    rw(0x4030, "FDS DiskStatus Reg. #1"),
    rw(0x4031, "FDS PortInput Reg."),
    rw(0x4032, "FDS DiskStatus Reg. #2"),
    rw(0x4033, sjis<"FDS 拡張Port 入力">),
    rw(0x4040, 0x407F, sjis<"FDS PM音源 WaveData">),
    rw(0x4080, sjis<"FDS PM音源 音量制御Reg.">),
    rw(0x4082, sjis<"FDS PM音源 Freq.Reg.L">),
    rw(0x4083, sjis<"FDS PM音源 Freq.Reg.H">),
    rw(0x4084, sjis<"FDS PM音源 LFO制御Reg.">),
    rw(0x4085, sjis<"FDS PM音源 LFO OffsetReg.">),
    rw(0x4086, sjis<"FDS PM音源 LFO SpeedReg.L">),
    rw(0x4087, sjis<"FDS PM音源 LFO SpeedReg.H">),
    rw(0x4088, sjis<"FDS PM音源 PortamentSpeed">),
    rw(0x4089, sjis<"FDS PM音源 発音制御Reg.">),
    rw(0x408A, "FDS ???"),
    endOfTable,
};

// Mapper $15 (21), 21 records.
constexpr RegisterRange mapper15[] = {
    rw(0x9000, "VRC42A Mirroring"),
    rw(0xB000, "VRC42A P$0000 1K BnkSlct Lo4"),
    rw(0xB040, "VRC42A P$0000 1K BnkSlct Hi4"),
    rw(0xB080, "VRC42A P$0400 1K BnkSlct Lo4"),
    rw(0xB0C0, "VRC42A P$0400 1K BnkSlct Hi4"),
    rw(0xC000, "VRC42A P$0800 1K BnkSlct Lo4"),
    rw(0xC040, "VRC42A P$0800 1K BnkSlct Hi4"),
    rw(0xC080, "VRC42A P$0C00 1K BnkSlct Lo4"),
    rw(0xC0C0, "VRC42A P$0C00 1K BnkSlct Hi4"),
    rw(0xD000, "VRC42A P$1000 1K BnkSlct Lo4"),
    rw(0xD040, "VRC42A P$1000 1K BnkSlct Hi4"),
    rw(0xD080, "VRC42A P$1400 1K BnkSlct Lo4"),
    rw(0xD0C0, "VRC42A P$1400 1K BnkSlct Hi4"),
    rw(0xE000, "VRC42A P$1800 1K BnkSlct Lo4"),
    rw(0xE040, "VRC42A P$1800 1K BnkSlct Hi4"),
    rw(0xE080, "VRC42A P$1C00 1K BnkSlct Lo4"),
    rw(0xE0C0, "VRC42A P$1C00 1K BnkSlct Hi4"),
    rw(0xF000, "VRC42A $8000 8K BnkSlct??"),
    rw(0xF040, "VRC42A $A000 8K BnkSlct??"),
    rw(0xF080, "VRC42A BnkSwitch??"),
    rw(0xF0C0, "VRC42A SaveRAM Enabler??"),
    endOfTable,
};

// Mapper $16 (22), 11 records.
constexpr RegisterRange mapper16[] = {
    rw(0x8000, "VRC2A $8000 8K BnkSlct"),
    rw(0x9000, "VRC2A Mirroring"),
    rw(0xA000, "VRC2A $A000 8K BnkSlct"),
    rw(0xB000, "VRC2A P$0000 1K BnkSlct"),
    rw(0xB001, "VRC2A P$0400 1K BnkSlct"),
    rw(0xC000, "VRC2A P$0800 1K BnkSlct"),
    rw(0xC001, "VRC2A P$0C00 1K BnkSlct"),
    rw(0xD000, "VRC2A P$1000 1K BnkSlct"),
    rw(0xD001, "VRC2A P$1400 1K BnkSlct"),
    rw(0xE000, "VRC2A P$1800 1K BnkSlct"),
    rw(0xE001, "VRC2A P$1C00 1K BnkSlct"),
    endOfTable,
};

// Mapper $17 (23), 32 records.
constexpr RegisterRange mapper17[] = {
    wo(0x8000, "VRC2B $8/C000 8K BnkSlct"),
    wo(0x8004, "VRC2B $8/C000 8K BnkSlct"),
    wo(0x8008, "VRC2B $8/C000 8K BnkSlct"),
    wo(0x800C, "VRC2B $8/C000 8K BnkSlct"),
    wo(0x8FFF, "VRC2B $8/C000 8K BnkSlct"),
    rw(0x9000, "VRC2B Mirroring"),
    wo(0x9008, "VRC2B $8000/$C000 Swap"),
    wo(0xA000, "VRC2B $A000 8K BnkSlct"),
    wo(0xA004, "VRC2B $A000 8K BnkSlct"),
    wo(0xA008, "VRC2B $A000 8K BnkSlct"),
    wo(0xA00C, "VRC2B $A000 8K BnkSlct"),
    wo(0xAFFF, "VRC2B $A000 8K BnkSlct"),
    wo(0xB000, "VRC2B P$0000 1K BnkSlct Lo4"),
    wo(0xB004, "VRC2B P$0000 1K BnkSlct Hi4"),
    wo(0xB008, "VRC2B P$0400 1K BnkSlct Lo4"),
    wo(0xB00C, "VRC2B P$0400 1K BnkSlct Hi4"),
    wo(0xC000, "VRC2B P$0800 1K BnkSlct Lo4"),
    wo(0xC004, "VRC2B P$0800 1K BnkSlct Hi4"),
    wo(0xC008, "VRC2B P$0C00 1K BnkSlct Lo4"),
    wo(0xC00C, "VRC2B P$0C00 1K BnkSlct Hi4"),
    wo(0xD000, "VRC2B P$1000 1K BnkSlct Lo4"),
    wo(0xD004, "VRC2B P$1000 1K BnkSlct Hi4"),
    wo(0xD008, "VRC2B P$1400 1K BnkSlct Lo4"),
    wo(0xD00C, "VRC2B P$1400 1K BnkSlct Hi4"),
    wo(0xE000, "VRC2B P$1800 1K BnkSlct Lo4"),
    wo(0xE004, "VRC2B P$1800 1K BnkSlct Hi4"),
    wo(0xE008, "VRC2B P$1C00 1K BnkSlct Lo4"),
    wo(0xE00C, "VRC2B P$1C00 1K BnkSlct Hi4"),
    wo(0xF000, "VRC2B IRQ Cnt Lo"),
    wo(0xF004, "VRC2B IRQ Cnt Hi"),
    wo(0xF008, "VRC2B IRQ 1:CntEn/Dis 0:$F00Cen/dis"),
    wo(0xF00C, "VRC2B IRQ En/Dis"),
    endOfTable,
};

// Mapper $18 (24), 23 records.
constexpr RegisterRange mapper18[] = {
    rw(0x8000, "VRC6 $8000 16K BnkSlct"),
    wo(0x9000, "VRC6 pulse#1 Duty/Vol/Gate"),
    wo(0x9001, "VRC6 pulse#1 Freq.Low8bit"),
    wo(0x9002, "VRC6 pulse#1 Freq.Up4bit/En"),
    wo(0xA000, "VRC6 pulse#2 Duty/Vol/Gate"),
    wo(0xA001, "VRC6 pulse#2 Freq.Low8bit"),
    wo(0xA002, "VRC6 pulse#2 Freq.Up4bit/En"),
    wo(0xB000, "VRC6 sawtooth Phase acc."),
    wo(0xB001, "VRC6 sawtooth Freq.Low8bit"),
    wo(0xB002, "VRC6 sawtooth Freq.Up4bit/En"),
    rw(0xB003, "VRC6 Mirroring"),
    rw(0xC000, "VRC6 $C000 8K BnkSlct"),
    rw(0xD000, "VRC6 P$0000 1K BnkSlct"),
    rw(0xD001, "VRC6 P$0400 1K BnkSlct"),
    rw(0xD002, "VRC6 P$0800 1K BnkSlct"),
    rw(0xD003, "VRC6 P$0C00 1K BnkSlct"),
    rw(0xE000, "VRC6 P$1000 1K BnkSlct"),
    rw(0xE001, "VRC6 P$1400 1K BnkSlct"),
    rw(0xE002, "VRC6 P$1800 1K BnkSlct"),
    rw(0xE003, "VRC6 P$1C00 1K BnkSlct"),
    rw(0xF000, "VRC6 IRQ CntReg."),
    rw(0xF001, "VRC6 IRQ En/Dis"),
    rw(0xF002, "VRC6 IRQ CntReset"),
    endOfTable,
};

// Mapper $19 (25), 32 records.
constexpr RegisterRange mapper19[] = {
    rw(0x8000, "VRC4 $8/C000 8K BnkSlct"),
    rw(0x9000, "VRC4 Mirroring"),
    rw(0x9002, "VRC4 SaveRAM Enabler / Bnk$8/C"),
    rw(0x9003, "VRC4 Ext-I/O Port ?"),
    rw(0xA000, "VRC4 $A000 8K BnkSlct"),
    rw(0xB000, "VRC4 P$0000 1K BnkSlct Lo4"),
    rw(0xB001, "VRC4 P$0400 1K BnkSlct Lo4"),
    rw(0xB002, "VRC4 P$0000 1K BnkSlct Hi4"),
    rw(0xB003, "VRC4 P$0400 1K BnkSlct Hi4"),
    rw(0xB004, "VRC4 P$0400 1K BnkSlct Lo4"),
    rw(0xB006, "VRC4 P$0400 1K BnkSlct Hi4"),
    rw(0xC000, "VRC4 P$0800 1K BnkSlct Lo4"),
    rw(0xC001, "VRC4 P$0C00 1K BnkSlct Lo4"),
    rw(0xC002, "VRC4 P$0800 1K BnkSlct Hi4"),
    rw(0xC003, "VRC4 P$0C00 1K BnkSlct Hi4"),
    rw(0xC004, "VRC4 P$0C00 1K BnkSlct Lo4"),
    rw(0xC006, "VRC4 P$0C00 1K BnkSlct Hi4"),
    rw(0xD000, "VRC4 P$1000 1K BnkSlct Lo4"),
    rw(0xD001, "VRC4 P$1400 1K BnkSlct Lo4"),
    rw(0xD002, "VRC4 P$1000 1K BnkSlct Hi4"),
    rw(0xD003, "VRC4 P$1400 1K BnkSlct Hi4"),
    rw(0xD004, "VRC4 P$1400 1K BnkSlct Lo4"),
    rw(0xD006, "VRC4 P$1400 1K BnkSlct Hi4"),
    rw(0xE000, "VRC4 P$1800 1K BnkSlct Lo4"),
    rw(0xE001, "VRC4 P$1C00 1K BnkSlct Lo4"),
    rw(0xE002, "VRC4 P$1800 1K BnkSlct Hi4"),
    rw(0xE003, "VRC4 P$1C00 1K BnkSlct Hi4"),
    rw(0xE004, "VRC4 P$1C00 1K BnkSlct Lo4"),
    rw(0xE006, "VRC4 P$1C00 1K BnkSlct Hi4"),
    rw(0xF000, 0xF001, "VRC4 IRQ CntReg."),
    rw(0xF002, "VRC4 IRQ En/Dis"),
    rw(0xF003, "VRC4 IRQ CntReset"),
    endOfTable,
};

// Mapper $20 (32), 11 records.
constexpr RegisterRange mapper20[] = {
    rw(0x8FFF, "IREMG101 $8/C000 8K BnkSlct"),
    rw(0x9FFF, "IREMG101 Mirror/ $8/CSwitch"),
    rw(0xAFFF, "IREMG101 $A000 8K BnkSlct"),
    rw(0xBFF0, "IREMG101 P$0000 1K BnkSlct"),
    rw(0xBFF1, "IREMG101 P$0400 1K BnkSlct"),
    rw(0xBFF2, "IREMG101 P$0800 1K BnkSlct"),
    rw(0xBFF3, "IREMG101 P$0C00 1K BnkSlct"),
    rw(0xBFF4, "IREMG101 P$1000 1K BnkSlct"),
    rw(0xBFF5, "IREMG101 P$1400 1K BnkSlct"),
    rw(0xBFF6, "IREMG101 P$1800 1K BnkSlct"),
    rw(0xBFF7, "IREMG101 P$1C00 1K BnkSlct"),
    endOfTable,
};

// Mapper $21 (33), 11 records.
constexpr RegisterRange mapper21[] = {
    rw(0x8000, "TaitoTC $8000 8K BnkSlct"),
    rw(0x8001, "TaitoTC $A000 8K BnkSlct"),
    rw(0x8002, "TaitoTC P$0000 2K BnkSlct"),
    rw(0x8003, "TaitoTC P$0800 2K BnkSlct"),
    rw(0xA000, "TaitoTC P$1000 1K BnkSlct"),
    rw(0xA001, "TaitoTC P$1400 1K BnkSlct"),
    rw(0xA002, "TaitoTC P$1800 1K BnkSlct"),
    rw(0xA003, "TaitoTC P$1C00 1K BnkSlct"),
    rw(0xC000, "TaitoTC RasterIRQ CntSet"),
    rw(0xC001, 0xC002, "TaitoTC RasterIRQ En/Dis"),
    rw(0xE000, "TaitoTC Mirroring"),
    endOfTable,
};

// Mapper $42 (66), 1 record.
constexpr RegisterRange mapper42[] = {
    wo(0x8000, 0xFFFF, "GNROM P$0000 8K / $8000 32K BnkSlct"),
    endOfTable,
};

// Mapper $44 (68), 8 records.
constexpr RegisterRange mapper44[] = {
    rw(0x8000, "SunMap4 P$0000 2K BnkSlct"),
    rw(0x9000, "SunMap4 P$0800 2K BnkSlct"),
    rw(0xA000, "SunMap4 P$1000 2K BnkSlct"),
    rw(0xB000, "SunMap4 P$1800 2K BnkSlct"),
    rw(0xC000, "SunMap4 P$2000 1K BnkSlct"),
    rw(0xD000, "SunMap4 P$2400 1K BnkSlct"),
    rw(0xE000, "SunMap4 Mirroring"),
    rw(0xF000, "SunMap4 $8000 16K BnkSlct"),
    endOfTable,
};

// Mapper $45 (69), 4 records.
constexpr RegisterRange mapper45[] = {
    rw(0x8000, "SunFME7 Reg#0"),
    rw(0xA000, "SunFME7 Reg#1 BnkSlct"),
    wo(0xC000, "SunFME7 AY3-8910 AddrReg"),
    wo(0xE000, "SunFME7 AY3-8910 DataReg"),
    endOfTable,
};

// Mapper $4B (75), 5 records.
constexpr RegisterRange mapper4B[] = {
    wo(0x8000, 0x8FFF, "VRC1 $8000 8K BnkSlct"),
    wo(0xA000, 0xAFFF, "VRC1 $A000 8K BnkSlct"),
    wo(0xD000, 0xDFFF, "VRC1 $C000 8K BnkSlct"),
    wo(0xE000, 0xEFFF, "VRC1 P$0000 4K BnkSlct"),
    wo(0xF000, 0xFFFF, "VRC1 P$1000 4K BnkSlct"),
    endOfTable,
};

// Mapper $4E (78), 1 record.
constexpr RegisterRange mapper4E[] = {
    wo(0x8000, 0xFFFF, "IREM74HC $8000 16K / P$0000 8K BnkSlct"),
    endOfTable,
};

// Mapper $55 (85), 17 records.
constexpr RegisterRange mapper55[] = {
    wo(0x8000, "VRC7 $8000 8K BnkSlct"),
    wo(0x8010, "VRC7 $A000 8K BnkSlct"),
    wo(0x9000, "VRC7 $C000 8K BnkSlct"),
    wo(0x9010, "VRC7 ExSound Addr."),
    wo(0x9030, "VRC7 ExSound I/O"),
    wo(0xA000, "VRC7 P$0000 1K BnkSlct"),
    wo(0xA010, "VRC7 P$0400 1K BnkSlct"),
    wo(0xB000, "VRC7 P$0800 1K BnkSlct"),
    wo(0xB010, "VRC7 P$0C00 1K BnkSlct"),
    wo(0xC000, "VRC7 P$1000 1K BnkSlct"),
    wo(0xC010, "VRC7 P$1400 1K BnkSlct"),
    wo(0xD000, "VRC7 P$1800 1K BnkSlct"),
    wo(0xD010, "VRC7 P$1C00 1K BnkSlct"),
    wo(0xE000, "VRC7 Mirroring"),
    wo(0xE010, "VRC7 IRQ CntSet"),
    wo(0xF000, "VRC7 IRQ En/DisFlag"),
    wo(0xF010, "VRC7 IRQ En/DisPort"),
    endOfTable,
};

// Mapper $59 (89), 1 record.
constexpr RegisterRange mapper59[] = {
    wo(0x8000, 0xFFFF, "SunEM cpppmccc c:P$0BS p:$8BS m:Mir"),
    endOfTable,
};

// Mapper $B8 (184), 1 record.
constexpr RegisterRange mapperB8[] = {
    wo(0x6000, "SUNMDL PPU BnkSlct??"),
    endOfTable,
};

// Mapper $FF (255), 8 records.
constexpr RegisterRange mapperFF[] = {
    rw(0x5FF8, "NSF $8000 4K BnkSlct"),
    rw(0x5FF9, "NSF $9000 4K BnkSlct"),
    rw(0x5FFA, "NSF $A000 4K BnkSlct"),
    rw(0x5FFB, "NSF $B000 4K BnkSlct"),
    rw(0x5FFC, "NSF $C000 4K BnkSlct"),
    rw(0x5FFD, "NSF $D000 4K BnkSlct"),
    rw(0x5FFE, "NSF $E000 4K BnkSlct"),
    rw(0x5FFF, "NSF $F000 4K BnkSlct"),
    endOfTable,
};

}  // namespace

// Pairs each mapper number with the first record of its table. The numbers are hexadecimal, like
// the array names: 0x10 is mapper 16 and goes with mapper10, while mapper 10 is 0x0A. Each number
// occurs once; mapperIndex is filled from this list in order, so of two entries with the same
// number the later would win. To add a mapper, define its table above, close it with endOfTable,
// add the pair here and raise the 30. The pointers refer to arrays with static storage, so nobody
// has to free them.
constexpr MapperTable mapperTables[30] = {
    {0x01, mapper01}, {0x02, mapper02}, {0x03, mapper03}, {0x04, mapper04}, {0x05, mapper05},
    {0x07, mapper07}, {0x08, mapper08}, {0x09, mapper09}, {0x0A, mapper0A}, {0x0F, mapper0F},
    {0x10, mapper10.data()}, {0x12, mapper12}, {0x13, mapper13}, {0x14, mapper14}, {0x15, mapper15},
    {0x16, mapper16}, {0x17, mapper17}, {0x18, mapper18}, {0x19, mapper19}, {0x20, mapper20},
    {0x21, mapper21}, {0x42, mapper42}, {0x44, mapper44}, {0x45, mapper45}, {0x4B, mapper4B},
    {0x4E, mapper4E}, {0x55, mapper55}, {0x59, mapper59}, {0xB8, mapperB8}, {0xFF, mapperFF},
};

namespace {

// Mapper number -> its own table, or none for genericBankTable.
constexpr std::array<const RegisterRange*, 256> mapperIndex = [] {
    // The braces set all 256 pointers to null, and null is the sign for "no table of its own" that
    // registerTables tests. With 30 numbers listed in mapperTables, 226 places keep it. Mapper 0
    // is one of them, which is also the number that addMapper stores for values outside 0 to $FF,
    // so such an option ends up with genericBankTable.
    std::array<const RegisterRange*, 256> index{};
    // Turns the list into a direct lookup, so that finding a table costs one array access however
    // many mappers are listed. For the pair {0x42, mapper42}, place 66 receives the address of the
    // first record of mapper42. A number has to lie within 0 to 255; since this runs during
    // constant evaluation, a larger or negative one, which the cast would turn into a huge index,
    // fails to compile.
    for (const MapperTable& mapper : mapperTables) index[static_cast<std::size_t>(mapper.number)] = mapper.table;
    // Only the pointers are copied into mapperIndex; the records remain in the tables above. The
    // parentheses after the lambda call it at once, so the index is complete before the program
    // starts and needs no set-up call or order of initialisation.
    return index;
}();

}  // namespace

// Gives the first record of the register table for one element of DisasmOptions::mappers, which is
// either a mapper number or the closing consoleTableIndex. The result is never null: an element
// leads to a console table, to the mapper's own table or to genericBankTable. The caller gets no
// length and has to read on until endOfTable. The tables are static and constant, so the pointer
// may be kept and must not be freed.
const RegisterRange* registerTables(int k) {
    // This test has to come before the masking below, which would turn the special index into an
    // ordinary number from 0 to 255 and select a mapper's entry instead. The console depends on
    // cpuMode at the moment of the call, so the options have to be read first: before an "-m" is
    // processed, the same index still gives pcEngineConsoleTable. A pointer obtained earlier does
    // not follow a later change of mode.
    if (k == consoleTableIndex) return cpuMode == CpuMode::PCEngine ? pcEngineConsoleTable : famicomConsoleTable;
    // The mask keeps the index within the 256 places whatever number is passed: 4 selects
    // mapper04, and $104 would select it too. Numbers stored by addMapper are already limited to 0
    // to $FF, so for them the mask changes nothing.
    const RegisterRange* own = mapperIndex[static_cast<std::size_t>(k & 0xFF)];
    // A missing table is not an error. Mapper 5 gets mapper05, but mapper 6 has no entry, so its
    // pointer is null and the generic table is used, which covers writes to $8000 to $FFFF with a
    // single record.
    return own ? own : genericBankTable;
}
