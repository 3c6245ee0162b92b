// Shared pieces of the front-end tests: expected texts that every listing
// and object file share, and a builder for cases that assemble sources.
#pragma once

#include "kit_harness.h"

#include <string>
#include <vector>

namespace front {

inline const std::string usageText =
    "\nQUOREL+ Assembler V02.10\n\n"
    "Usage: [-dqxgalopswzf] file1 [file2 file3 ...]\n"
    "  -d    decimal listing\n"
    "  -q    octal   listing\n"
    "  -x    hex     listing (default)\n"
    "  -g    undefined symbols made global\n"
    "  -a    all user symbols made global\n"
    "  -p    disable listing pagination\n"
    "  -w    wide listing format for symbol table\n"
    "  -z    enable case sensitivity for symbols\n"
    "  -f    flag relocatable references by  `   in listing file\n"
    " -ff    flag relocatable references by mode in listing file\n"
    "  -l [LSTFILE] create list   output [file1.lst]\n"
    "  -o [OBJFILE] create object output [file1.o]\n"
    "  -s [SYMFILE] create symbol output [file1.sym]\n"
    "\n";

// The four lines that begin every listing page.
inline std::string pageHeader(int page, const std::string& title = "", const std::string& subtitle = "") {
    return "\fPellux Assembler V02.10  (Zilog Z80/180, Hitachi HD64180/Z, Ascii R800, Ricoh DMG), page " +
           std::to_string(page) + ".\n" + title + "\n" + subtitle + "\n\n";
}

// The object header of a program with one area and no global symbol of its own.
inline std::string objectHeader(const std::string& codeSize) {
    return "XL\nH 1 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size " + codeSize + " flags 0\n";
}

// The symbol and area tables of a program whose only symbol is .__.ABS.,
// starting at page `page`.
inline std::string emptyTables(int page, const std::string& codeSize, const std::string& title = "") {
    return pageHeader(page, title, "Symbol Table") + "    .__.ABS.=  0000 G\n" +
           pageHeader(page + 1, title, "Area Table") + "   0 _CODE      size " + codeSize + "   flags 0\n";
}

// A run of quorel with the given arguments and files; standard output is
// always the single line feed that the program begins with.
inline kit::Case assemble(std::string name, std::vector<std::string> args, kit::Files files, kit::Files written,
                          std::string err = "", int status = 0) {
    kit::Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = std::move(files);
    c.expect.out = "\n";
    c.expect.err = std::move(err);
    c.expect.status = status;
    c.expect.written = std::move(written);
    return c;
}

// The error line of a message on standard error.
inline std::string errorLine(const std::string& file, int line, const std::string& message) {
    return file + ":" + std::to_string(line) + ": Error: " + message + "\n";
}

}  // namespace front
