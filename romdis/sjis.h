// Japanese texts stay readable in the source, as UTF-8 literals, and become
// Shift_JIS (code page 932) bytes at compile time: sjis<"...">is a pointer
// to the converted, NUL-terminated bytes. A character without a code in
// sjis_codes.h stops the build.
#pragma once

#include "sjis_codes.h"

#include <cstddef>

namespace sjis_detail {

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <std::size_t N>
struct Bytes {
    char text[N]{};  // never longer than the UTF-8 form
};

// constexpr, not consteval: it is only called from the consteval convert,
// whose argument-dependent calls some compilers refuse to treat as constant
// when the callee is itself consteval.
constexpr unsigned codeOf(char32_t c) {
    for (const SjisCode& code : sjisCodes)
        if (code.unicode == c) return code.sjis;
    throw "character without a code page 932 code: rerun tools/make-sjis-codes.py";
}

template <std::size_t N>
consteval Bytes<N> convert(const Utf8Literal<N>& in) {
    Bytes<N> out;
    std::size_t o = 0;
    for (std::size_t i = 0; i < N && in.text[i] != '\0';) {
        const unsigned char lead = static_cast<unsigned char>(in.text[i]);
        if (lead < 0x80) {
            out.text[o++] = in.text[i++];
            continue;
        }
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        char32_t c = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(in.text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        const unsigned code = codeOf(c);
        if (code > 0xFF) out.text[o++] = static_cast<char>(code >> 8);
        out.text[o++] = static_cast<char>(code & 0xFF);
    }
    return out;
}

template <Utf8Literal S>
inline constexpr Bytes converted = convert(S);

}  // namespace sjis_detail

template <sjis_detail::Utf8Literal S>
inline constexpr const char* sjis = sjis_detail::converted<S>.text;
