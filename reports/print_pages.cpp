#include "reports/print_pages.h"

#include "store/date_text.h"
#include "store/payment_filter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <QStringList>

namespace PrintPages {

namespace {

// Page heights are sums of font measures: a row that fills a page to the last fraction of a unit still fits.
constexpr double Slack = 1e-6;

QString amount(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

QString filterInWords(const PaymentQuery& query, const QLocale& locale) {
    QStringList parts;
    if (!query.creditor.isEmpty())
        parts.append(QStringLiteral("Creditor: ") + query.creditor);
    const bool from = query.from.isValid();
    const bool to = query.to.isValid();
    if (from && to)
        parts.append(QStringLiteral("from %1 to %2")
                         .arg(DateText::format(query.from, locale), DateText::format(query.to, locale)));
    else if (from)
        parts.append(QStringLiteral("from ") + DateText::format(query.from, locale));
    else if (to)
        parts.append(QStringLiteral("up to ") + DateText::format(query.to, locale));
    if (query.least && query.most)
        parts.append(QStringLiteral("amount from %1 to %2").arg(amount(*query.least), amount(*query.most)));
    else if (query.least)
        parts.append(QStringLiteral("amount at least ") + amount(*query.least));
    else if (query.most)
        parts.append(QStringLiteral("amount at most ") + amount(*query.most));
    if (!query.text.isEmpty())
        parts.append(QStringLiteral("text: ") + query.text);
    return parts.isEmpty() ? QStringLiteral("All records") : parts.join(QStringLiteral("; "));
}

QString pageNumber(int page, int pageCount) {
    return QStringLiteral("page %1 of %2").arg(page).arg(pageCount);
}

std::vector<PageStart> breakPages(const std::vector<int>& itemLines, const Body& body) {
    std::vector<PageStart> pages{PageStart{}};
    const double room = body.height + Slack;
    double used = 0;
    for (int item = 0; item < int(itemLines.size()); ++item) {
        const int lines = std::max(0, itemLines[size_t(item)]);
        const double height = lines * body.lineHeight + body.itemPadding;
        if (used + height <= room) {
            used += height;
            continue;
        }
        if (height <= room) {
            // It fits on a page of its own: it starts the next one rather than being split.
            pages.push_back({item, 0});
            used = height;
            continue;
        }
        // Taller than a whole page: it fills what is left of this page and goes on over the next ones.
        int line = 0;
        while (line < lines) {
            int fitting = body.lineHeight > 0 ? int(std::floor((room - used - body.itemPadding) / body.lineHeight))
                                              : lines - line;
            if (fitting <= 0) {
                if (used > 0) {
                    pages.push_back({item, line});
                    used = 0;
                    continue;
                }
                fitting = 1; // a page lower than one line still takes one, or the printout would never end
            }
            const int taken = std::min(fitting, lines - line);
            used += taken * body.lineHeight + body.itemPadding;
            line += taken;
            if (line < lines) {
                pages.push_back({item, line});
                used = 0;
            }
        }
    }
    return pages;
}

std::vector<double> fitColumns(const std::vector<double>& natural, const std::vector<double>& minimum, double width) {
    const size_t count = natural.size();
    std::vector<double> least(count), most(count);
    for (size_t i = 0; i < count; ++i) {
        least[i] = std::max(0.0, i < minimum.size() ? minimum[i] : 0.0);
        most[i] = std::max(least[i], natural[i]);
    }
    const double wanted = std::accumulate(most.begin(), most.end(), 0.0);
    const double needed = std::accumulate(least.begin(), least.end(), 0.0);
    std::vector<double> widths(count);
    if (count == 0)
        return widths;
    if (wanted <= width) {
        for (size_t i = 0; i < count; ++i)
            widths[i] = wanted > 0 ? most[i] + (width - wanted) * most[i] / wanted : width / double(count);
        return widths;
    }
    if (needed >= width) {
        for (size_t i = 0; i < count; ++i)
            widths[i] = needed > 0 ? least[i] * width / needed : width / double(count);
        return widths;
    }
    // Every column as wide as a common level, but within its minimum and its natural width; the level that
    // fills the page is found by halving.
    const auto at = [&](double level) {
        double sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += std::clamp(level, least[i], most[i]);
        return sum;
    };
    double low = 0, high = *std::max_element(most.begin(), most.end());
    for (int step = 0; step < 64; ++step) {
        const double middle = (low + high) / 2;
        (at(middle) > width ? high : low) = middle;
    }
    for (size_t i = 0; i < count; ++i)
        widths[i] = std::clamp(low, least[i], most[i]);
    return widths;
}

} // namespace PrintPages
