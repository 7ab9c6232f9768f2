#include "store/number_text.h"

#include <charconv>
#include <QByteArray>

namespace NumberText {

double leadingNumber(QByteArrayView text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const qsizetype start = i;
    // Digits gathered as a whole number and divided once by a power of ten round exactly as the decimal
    // text would: each step is exact up to fifteen digits.
    static constexpr double Scale[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 whole = 0;
    int digits = 0;
    int decimals = 0;
    const auto take = [&](char c) {
        if (digits++ < 18)
            whole = whole * 10 + (c - '0');
    };
    for (; i < n && isDigit(text[i]); ++i)
        take(text[i]);
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i, ++decimals)
            take(text[i]);
    }
    if (digits == 0)
        return 0;
    double value = 0;
    if (digits <= 15)
        value = double(whole) / Scale[decimals];
    else
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    return negative ? -value : value;
}

double leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // A number is written in plain ASCII: what follows the blanks is read up to the first other character.
    QByteArray ascii;
    for (; i < text.size() && text[i].unicode() < 128; ++i)
        ascii.append(char(text[i].unicode()));
    return leadingNumber(QByteArrayView(ascii));
}

} // namespace NumberText
