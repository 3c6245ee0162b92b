/*
 * Turns the command line into Settings by matching each word against the caller's option table;
 * the matched entry's Field picks the member to set, so programs with different letters share one
 * parser.
 */
#include "command_line.h"

#include "decimal_value.h"

namespace {

const Option* findOption(const char* word, std::span<const Option> options)
{
    // A lone "-" has the ending zero as its letter, which no table entry uses, so it becomes the
    // input word.
    if (word[0] != '-') return nullptr;
    for (const Option& option : options)
        if (word[1] == option.letter) return &option;
    return nullptr;
}

void setField(Settings& settings, Field field, const char* value)
{
    switch (field) {
    case Field::Rate: settings.rate = readDecimal(value); break;
    case Field::Time: settings.time = readDecimal(value); break;
    case Field::SongNo: settings.songNo = readDecimal(value); break;
    case Field::SyncType: settings.syncType = readDecimal(value); break;
    case Field::Output: settings.output = value; break;
    }
}

}  // namespace

Settings readCommandLine(int argc, char** argv, std::span<const Option> options)
{
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const Option* option = findOption(argv[i], options);
        if (!option) {
            settings.input = argv[i];
            break;
        }
        const char* value = argv[i] + 2;
        if (*value == '\0') {
            if (i + 1 >= argc) break;  // the value is missing: no input word
            // For "-t 5" the value is the next word, taken even if it starts with '-'.
            value = argv[++i];
        }
        setField(settings, option->field, value);
    }
    return settings;
}
