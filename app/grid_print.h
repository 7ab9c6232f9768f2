#pragma once

#include "reports/print_layout.h"

#include <optional>
#include <QString>

class PaymentFilter;
class Prompter;

namespace GridPrint {

// Above this many records a printout asks first.
constexpr int AskAbove = 5000;

// The printout of the grid: the records it shows (all, or those the find box lets through) in its order,
// under the title "Payments" (naming the stored copy the grid shows, if any) and the filter in words. With
// more than AskAbove records the user is asked first, under the command's caption; no printout when the
// answer is no.
std::optional<PrintDocument> printout(const PaymentFilter& filter, Prompter& prompter, const QString& command,
                                      const QString& shownCopy = QString());

} // namespace GridPrint
