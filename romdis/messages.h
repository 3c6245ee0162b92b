// Everything romdis prints besides the listing itself, in Shift_JIS.
#pragma once

#include "sjis.h"

// Printed to standard output when the program is started without arguments.
inline constexpr const char* usageLines[] = {
    "Sorabe Disassembler for PC-Engine(TG16) and Famicom(NES).  Version 0.05",
    "Usage:romdis.exe [input file] [output file] [options]",
    sjis<"入力バイナリを 6280 バイナリと見なして逆アセンブルします。">,
    sjis<"[input file] : 入力ファイル名">,
    sjis<"[output file] : 出力ファイル名 指定しない場合は標準出力へ">,
    sjis<"[options] : -s????...逆アセンブル開始アドレスを指定する。デフォルトは、">,
    sjis<"                     ファイルの最後が 0xffff となるようにする。">,
    sjis<"            -l????...逆アセンブルするバイト長を指定する。デフォルトは、">,
    sjis<"                     ファイルすべてを読み込むまで出力する。">,
    sjis<"            -o????...逆アセンブル開始オフセットを指定する。デフォルトは、">,
    sjis<"                     ファイルの先頭、つまり 0 。">,
    sjis<"            -t...ファミコン音源周波数テーブルを探し、それらしい物があれば">,
    sjis<"                 テーブルにします。デフォルトではしません。">,
    sjis<"            -m??...マッパー番号を指定します。">,
    sjis<"                   デフォルトではPC-Engineモードです。">,
    sjis<"                   最大8つまで複数の指定が可能です。">,
    sjis<"                   Ex) -m            ファミコンモード">,
    sjis<"                   Ex) -m4b -mff ... KONAMI VRC1 と NSF Mapper">,
};

// printf formats.
inline constexpr const char* inputOpenFailed = sjis<"入力ファイル %s が開けませんでした。\n">;
// Takes one string, the output file name. A "%" byte never occurs as the second byte of a
// Shift_JIS character, so printf finds only the intended conversions in the encoded text.
inline constexpr const char* outputCreateFailed = sjis<"出力ファイル %s が作れませんでした。\n">;
// Takes one string, the option text to echo. The message supplies its own line end, as the other
// formats here do.
inline constexpr const char* undefinedOption = sjis<"未定義なオプション:%s\n">;
// Has no conversions, so it takes no arguments. It tells the user that the surplus mapper numbers
// are ignored.
inline constexpr const char* tooManyMappers = sjis<"指定したマッパーの数が多すぎます。無視します。\n">;
// Takes two integers, the start of the range first. The 4 is a minimum width: 0x80 prints as 0080,
// while 0x10000 would print all five digits.
inline constexpr const char* rangeLine = sjis<"逆アセンブル範囲:%04X - %04X\n">;

// Heads the data lines of a note-period table.
inline constexpr const char* noteTableHeading = sjis<";;多分音程テーブル\n">;
