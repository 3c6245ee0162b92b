// The console register tables and the table of mappers without one of
// their own.
#include "register_tables.h"
#include "sjis.h"

// The I/O page as seen when it is mapped at logical $0000.
const RegisterRange pcEngineConsoleTable[] = {
    rw(0x0000, 0x0003, "HuC6270 VDC"),
    rw(0x0400, 0x0407, "HuC6260 VCE"),
    rw(0x0800, sjis<"HuC6280 Sound チャンネル選択">),
    rw(0x0801, sjis<"HuC6280 Sound 主音量調整">),
    rw(0x0802, sjis<"HuC6280 Sound 周波数下位">),
    rw(0x0803, sjis<"HuC6280 Sound 周波数上位">),
    rw(0x0804, sjis<"HuC6280 Sound DAOn/音量">),
    rw(0x0805, sjis<"HuC6280 Sound パンポット">),
    rw(0x0806, sjis<"HuC6280 Sound DAOut/波形">),
    rw(0x0807, sjis<"HuC6280 Sound ノイズ制御">),
    rw(0x0808, sjis<"HuC6280 Sound LFO周波数">),
    rw(0x0809, sjis<"HuC6280 Sound LFO制御">),
    wo(0x0C00, sjis<"HuC6280 Timer カウンタ">),
    rw(0x0C01, sjis<"HuC6280 Timer 制御">),
    rw(0x1402, sjis<"HuC6280 割り込み禁止">),
    rw(0x1403, sjis<"HuC6280 割り込み要求">),
    endOfTable,
};

// PPU, sound chip, sprite DMA and joypads, then the expansion and work RAM
// windows.
const RegisterRange famicomConsoleTable[] = {
    rw(0x2000, sjis<"PPU 制御Reg.#1">),
    rw(0x2001, sjis<"PPU 制御Reg.#2">),
    rw(0x2002, "PPU Status Reg."),
    rw(0x2003, "SPR-RAM Addr.Reg."),
    rw(0x2004, "SPR-RAM I/O Reg."),
    rw(0x2005, "BG Scrool Reg."),
    rw(0x2006, "VRAM Addr.Reg."),
    rw(0x2007, "VRAM I/O Reg."),
    rw(0x4000, sjis<"矩形波ch1 制御Reg.#1">),
    rw(0x4001, sjis<"矩形波ch1 制御Reg.#2">),
    rw(0x4002, sjis<"矩形波ch1 Freq. Reg.L">),
    rw(0x4003, sjis<"矩形波ch1 Freq. Reg.H">),
    rw(0x4004, sjis<"矩形波ch2 制御Reg.#1">),
    rw(0x4005, sjis<"矩形波ch2 制御Reg.#2">),
    rw(0x4006, sjis<"矩形波ch2 Freq. Reg.L">),
    rw(0x4007, sjis<"矩形波ch2 Freq. Reg.H">),
    rw(0x4008, sjis<"三角波ch3 制御Reg.#1">),
    rw(0x4009, sjis<"三角波ch3 制御Reg.#2">),
    rw(0x400A, sjis<"三角波ch3 Freq.Reg.L">),
    rw(0x400B, sjis<"三角波ch3 Freq.Reg.H">),
    rw(0x400C, sjis<"ノイズ波ch4 制御Reg.#1">),
    rw(0x400D, sjis<"ノイズ波ch4 制御Reg.#2">),
    rw(0x400E, sjis<"ノイズ波ch4 Freq.Reg.L">),
    rw(0x400F, sjis<"ノイズ波ch4 Freq.Reg.H">),
    rw(0x4010, sjis<"DPCM 制御Reg.">),
    rw(0x4011, sjis<"DPCM 音量Reg.">),
    rw(0x4012, "DPCM DMA-Addr.Reg."),
    rw(0x4013, "DPCM DMA-Length Reg."),
    rw(0x4014, "SPR-RAM DMA Reg."),
    rw(0x4015, sjis<"SoundChannel 制御Reg.">),
    rw(0x4016, sjis<"Joy-Pad #1 制御Reg.">),
    rw(0x4017, sjis<"Joy-Pad #2 制御Reg.">),
    rw(0x408B, 0x47FF, "Unknown Register"),
    rw(0x6000, 0x7FFF, "Save/Work RAM"),
    endOfTable,
};

// Any mapper number without a table of its own: every write to the ROM
// area may switch banks.
const RegisterRange genericBankTable[] = {
    wo(0x8000, 0xFFFF, sjis<"バンク切り替え？">),
    endOfTable,
};
