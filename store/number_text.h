#pragma once

#include <QByteArrayView>
#include <QStringView>

// Reading numbers out of texts as the program has always read them.
namespace NumberText {

// The leading number of a text: blanks, a sign, digits with at most one ".", nothing after them counting;
// 0 when the text does not start with a number. "." is the decimal point whatever the locale. The text is the
// files' bytes: leading spaces and tabs are blanks.
double leadingNumber(QByteArrayView text);
// The same for a typed text, where any kind of leading white space is a blank.
double leadingNumber(QStringView text);

} // namespace NumberText
