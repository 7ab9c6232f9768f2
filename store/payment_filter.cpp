/*
 * Filters the payment grid's rows for views. PaymentMatcher turns a PaymentQuery into encoded,
 * folded bytes and day numbers, and tests one grid row at a time. PaymentFilter, a proxy over
 * PaymentGrid, keeps m_shown: the source rows of the matching records, in ascending order.
 * setQuery builds a matcher and refilters, over only the rows already shown when the new matcher
 * narrows the old one. The grid's insert, remove, change, layout and reset signals keep m_shown in
 * step. Source rows are one less than the grid rows that cellBytes and matches take.
 */
#include "store/payment_filter.h"

#include "store/date_text.h"
#include "store/payment_grid.h"
#include "store/sort_keys.h"
#include "store/text_codec.h"

#include <algorithm>
#include <QScopeGuard>
#include <QSet>
#include <utility>

namespace {

// Maps each byte through the table; the result has the same length as the input.
QByteArray folded(QByteArrayView bytes, const std::array<quint8, 256>& fold) {
    QByteArray result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        result[i] = char(fold[static_cast<unsigned char>(bytes[i])]);
    return result;
}

// An invalid date gives no day, so that side of the range has no bound.
std::optional<double> dayOf(const QDate& date) {
    if (!date.isValid())
        return std::nullopt;
    return double(date.toJulianDay());
}

// How many rows ahead a pass over the grid asks for their bytes.
constexpr int Ahead = 12;

} // namespace

// A text TextCodec cannot encode can never stand in the grid's bytes, so m_nothing makes every row
// fail. The search text is folded once with the same table containsText applies to the grid's
// bytes, so the two compare byte for byte. The creditor stays unfolded, because matches compares
// it exactly.
PaymentMatcher::PaymentMatcher(const PaymentQuery& query)
    : m_least(query.least)
    , m_most(query.most)
    , m_fold(&foldedByteRanks()) {
    if (!query.text.isEmpty()) {
        const std::optional<QByteArray> bytes = TextCodec::encode(query.text);
        if (bytes) {
            m_text = folded(*bytes, *m_fold);
            // This "|" decides, in matches(), whether the record's whole line can be searched at
            // once.
            m_textCrossesFields = bytes->contains('|');
        } else {
            m_nothing = true;
        }
    }
    if (!query.creditor.isEmpty()) {
        const std::optional<QByteArray> bytes = TextCodec::encode(query.creditor);
        // Set even when encoding fails: m_nothing then rejects every row, and narrows() still sees
        // a creditor filter.
        m_byCreditor = true;
        if (bytes)
            m_creditor = *bytes;
        else
            m_nothing = true;
    }
    m_fromDay = dayOf(query.from);
    m_toDay = dayOf(query.to);
}

// When this holds, every row this matcher accepts was accepted by the wider one. Refiltering only
// m_shown then gives the same rows as a full pass. For example, "ab" followed by "abc".
bool PaymentMatcher::narrows(const PaymentMatcher& wider) const {
    // Typing on in the box: the new text holds the old one, and nothing else changed.
    return !m_nothing && !wider.m_nothing && m_text.contains(wider.m_text) &&
           m_textCrossesFields == wider.m_textCrossesFields && m_byCreditor == wider.m_byCreditor &&
           m_creditor == wider.m_creditor && m_fromDay == wider.m_fromDay && m_toDay == wider.m_toDay &&
           m_least == wider.m_least && m_most == wider.m_most;
}

// Tries each start from 0 to last, folding the grid's bytes on the fly against the already folded
// text. With 5 bytes and a 3-byte text, last is 2, so starts 0, 1 and 2 are tried. A text longer
// than the bytes makes last negative and fails at once. needle[0] needs a non-empty text, which
// matches() ensures.
bool PaymentMatcher::containsText(QByteArrayView bytes) const {
    const qsizetype m = m_text.size();
    const qsizetype last = bytes.size() - m;
    if (last < 0)
        return false;
    const auto& fold = *m_fold;
    const auto* hay = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(m_text.constData());
    const unsigned char first = needle[0];
    for (qsizetype i = 0; i <= last; ++i) {
        if (fold[hay[i]] != first)
            continue;
        qsizetype k = 1;
        while (k < m && fold[hay[i + k]] == needle[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool PaymentMatcher::matches(const PaymentGrid& grid, int row) const {
    // The cheapest tests come first: an exact byte comparison of the creditor, then the date, then
    // the amount, then the text search.
    if (m_nothing || !grid.holdsRecord(row))
        return false;
    if (m_byCreditor && grid.cellBytes(row, PaymentGrid::Creditor) != m_creditor)
        return false;
    // Both bounds are inclusive Julian day numbers, as dayOf makes them. A row whose date does not
    // read as a date fails whenever either bound is set.
    if (m_fromDay || m_toDay) {
        static const SortKeyMaker dates(SortKind::Numeric);
        const SortKey key = dates.make(grid.cellBytes(row, PaymentGrid::Date));
        if (key.category != SortKey::Date || (m_fromDay && key.value < *m_fromDay) || (m_toDay && key.value > *m_toDay))
            return false;
    }
    // A row whose payment does not read as a number fails whenever least or most is set.
    if (m_least || m_most) {
        static const SortKeyMaker numbers(SortKind::Numeric);
        const SortKey key = numbers.make(grid.cellBytes(row, PaymentGrid::Payment));
        if (key.category != SortKey::Number || (m_least && key.value < *m_least) || (m_most && key.value > *m_most))
            return false;
    }
    if (m_text.isEmpty())
        return true;
    // A text without "|" cannot reach from one field into the next, so the record's line is searched in one
    // go; one with it is looked for in each field (a confirmation may hold a "|").
    if (!m_textCrossesFields)
        return containsText(grid.recordBytes(row));
    for (int c = 0; c < PaymentGrid::RecordColumns; ++c) {
        if (containsText(grid.cellBytes(row, c)))
            return true;
    }
    return false;
}

// Lists the distinct non-empty creditors of the grid's rows, from row 1 on. The views point into
// the grid's bytes, so the names are decoded into strings before they are returned.
QStringList creditorsOf(const PaymentGrid& grid) {
    QSet<QByteArrayView> seen;
    std::vector<QByteArrayView> distinct;
    QByteArrayView last;
    for (int row = 1; row < grid.rows(); ++row) {
        const QByteArrayView creditor = grid.cellBytes(row, PaymentGrid::Creditor);
        // Logs often hold runs of one creditor: no need to hash those again.
        if (creditor.isEmpty() || creditor == last)
            continue;
        last = creditor;
        if (!seen.contains(creditor)) {
            seen.insert(creditor);
            distinct.push_back(creditor);
        }
    }
    // When compareText finds two different byte strings equal, falling back to the bytes gives
    // them a fixed order, and each spelling is still kept.
    std::sort(distinct.begin(), distinct.end(), [](QByteArrayView a, QByteArrayView b) {
        const int order = SortKeyMaker::compareText(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    QStringList names;
    names.reserve(qsizetype(distinct.size()));
    for (const QByteArrayView creditor : distinct)
        names.append(TextCodec::decode(creditor));
    return names;
}

// Each grid signal goes to a handler that translates grid rows into places among those shown. On a
// reset, the by-place index is dropped and the rows are refiltered before the reset ends, so views
// read the new m_shown.
PaymentFilter::PaymentFilter(PaymentGrid& grid, QObject* parent)
    : QAbstractProxyModel(parent)
    , m_grid(grid) {
    QAbstractProxyModel::setSourceModel(&grid);
    connect(&grid, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsAboutToBeRemoved(first, last); });
    connect(&grid, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsRemoved(first, last); });
    connect(&grid, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsAboutToBeInserted(first, last); });
    connect(&grid, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsInserted(first, last); });
    connect(&grid, &QAbstractItemModel::dataChanged, this, &PaymentFilter::sourceDataChanged);
    connect(&grid, &QAbstractItemModel::layoutAboutToBeChanged, this, &PaymentFilter::sourceLayoutAboutToBeChanged);
    connect(&grid, &QAbstractItemModel::layoutChanged, this, &PaymentFilter::sourceLayoutChanged);
    connect(&grid, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_byPlaceValid = false;
        beginResetModel();
    });
    connect(&grid, &QAbstractItemModel::modelReset, this, [this] {
        refilter(false);
        endResetModel();
        Q_EMIT shownChanged();
    });
    connect(&grid, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

// An equal query returns without a reset, so views keep their selection. An empty query leaves no
// matcher, which shows every grid row.
void PaymentFilter::setQuery(const PaymentQuery& query) {
    if (query == m_query)
        return;
    std::optional<PaymentMatcher> matcher;
    if (!query.isEmpty())
        matcher.emplace(query);
    // Both matchers are needed: a move from no filter to a filter, or back, is always a full pass.
    const bool onlyShown = matcher && m_matcher && matcher->narrows(*m_matcher);
    beginResetModel();
    m_query = query;
    m_matcher = std::move(matcher);
    refilter(onlyShown);
    endResetModel();
    Q_EMIT shownChanged();
}

// Without a matcher, m_shown is emptied. With onlyShown, m_shown is compacted in place, which
// keeps it ascending.
void PaymentFilter::refilter(bool onlyShown) {
    if (!m_matcher) {
        m_shown = {};
        return;
    }
    if (m_matcher->byLineAlone()) {
        matchByPlace(onlyShown);
        return;
    }
    if (onlyShown) {
        size_t kept = 0;
        for (size_t i = 0; i < m_shown.size(); ++i) {
            if (i + size_t(Ahead) < m_shown.size())
                m_grid.prefetchRow(m_shown[i + Ahead] + 1);
            if (m_matcher->matches(m_grid, m_shown[i] + 1))
                m_shown[kept++] = m_shown[i];
        }
        m_shown.resize(kept);
        return;
    }
    matchAll();
}

// Builds the list of record lines with their grid rows, in the order of their addresses in the
// grid's buffer. The list stays valid until rows are inserted, removed, changed, sorted or reset.
// Rows with no line or an empty creditor are left out.
void PaymentFilter::ensureByPlace() {
    if (m_byPlaceValid)
        return;
    m_byPlace.clear();
    m_byPlace.reserve(size_t(m_grid.rows()));
    const int rows = m_grid.rows();
    bool inOrder = true;
    for (int row = 1; row < rows; ++row) {
        const QByteArrayView line = m_grid.recordBytes(row);
        if (line.isEmpty() || m_grid.cellBytes(row, PaymentGrid::Creditor).isEmpty())
            continue;
        inOrder = inOrder && (m_byPlace.empty() || m_byPlace.back().line < line.data());
        m_byPlace.push_back({line.data(), quint32(line.size()), quint32(row)});
    }
    // Straight after a load the grid's order is the memory's; after a sort, the lines are put in order by
    // their place, two rounds of sixteen bits of it.
    if (!inOrder && !m_byPlace.empty()) {
        const char* base = m_byPlace.front().line;
        for (const ByPlace& entry : m_byPlace)
            base = std::min(base, entry.line);
        const auto placeOf = [base](const ByPlace& entry) { return quint64(entry.line - base); };
        quint64 most = 0;
        for (const ByPlace& entry : m_byPlace)
            most = std::max(most, placeOf(entry));
        // Two rounds of sixteen bits cover only 32 bits of place, so a wider span is sorted by
        // comparing the pointers.
        if (most >> 32) {
            std::sort(m_byPlace.begin(), m_byPlace.end(),
                      [](const ByPlace& a, const ByPlace& b) { return a.line < b.line; });
        } else {
            std::vector<ByPlace> other(m_byPlace.size());
            for (int shift = 0; shift < 32; shift += 16) {
                // Each round is a stable counting sort on one 16-bit digit, lowest digit first.
                // The second round keeps the first round's order among equal high digits.
                std::vector<size_t> counts(size_t(1) << 16, 0);
                for (const ByPlace& entry : m_byPlace)
                    ++counts[(placeOf(entry) >> shift) & 0xFFFF];
                size_t sum = 0;
                for (size_t& count : counts)
                    sum += std::exchange(count, sum);
                for (const ByPlace& entry : m_byPlace)
                    other[counts[(placeOf(entry) >> shift) & 0xFFFF]++] = entry;
                // After the two rounds, two swaps have put the sorted entries back in m_byPlace.
                m_byPlace.swap(other);
            }
        }
    }
    m_byPlaceValid = true;
}

// Tests the lines in memory order and marks the hits by grid row. It then collects them in row
// order, so m_shown comes out ascending. With onlyShown, only rows already shown are tested.
void PaymentFilter::matchByPlace(bool onlyShown) {
    ensureByPlace();
    const size_t rows = size_t(m_grid.rows());
    std::vector<quint8> hit(rows, 0);
    if (onlyShown) {
        std::vector<quint8> shown(rows, 0);
        for (const int source : m_shown)
            shown[size_t(source) + 1] = 1;
        for (const ByPlace& entry : m_byPlace) {
            if (shown[entry.row] && m_matcher->lineMatches(QByteArrayView(entry.line, entry.length)))
                hit[entry.row] = 1;
        }
    } else {
        for (const ByPlace& entry : m_byPlace) {
            if (m_matcher->lineMatches(QByteArrayView(entry.line, entry.length)))
                hit[entry.row] = 1;
        }
    }
    m_shown.clear();
    for (size_t row = 1; row < rows; ++row) {
        if (hit[row])
            m_shown.push_back(int(row) - 1);
    }
}

// A full pass in grid order, asking for the bytes of the row Ahead rows on.
void PaymentFilter::matchAll() {
    if (m_matcher->byLineAlone()) {
        matchByPlace(false);
        return;
    }
    m_shown.clear();
    const int rows = m_grid.rows();
    for (int row = 1; row < rows; ++row) {
        m_grid.prefetchRow(row + Ahead);
        if (m_matcher->matches(m_grid, row))
            m_shown.push_back(row - 1);
    }
}

int PaymentFilter::shownRecords() const {
    return filtering() ? int(m_shown.size()) : m_grid.recordCount();
}

// Gives grid rows, not source rows. Without a filter, these are the rows that hold a record.
std::vector<int> PaymentFilter::shownRecordRows() const {
    std::vector<int> rows;
    if (filtering()) {
        rows.reserve(m_shown.size());
        for (const int source : m_shown)
            rows.push_back(source + 1);
        return rows;
    }
    for (int row = 1; row < m_grid.rows(); ++row) {
        if (m_grid.holdsRecord(row))
            rows.push_back(row);
    }
    return rows;
}

// Relies on m_shown being ascending. With {2, 5, 9}, lowerBound(5) is 1 and lowerBound(6) is 2.
size_t PaymentFilter::lowerBound(int sourceRow) const {
    return size_t(std::lower_bound(m_shown.begin(), m_shown.end(), sourceRow) - m_shown.begin());
}

// Gives 0 for a view row out of range; mapToSource reads 0 as no row.
int PaymentFilter::gridRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rowCount())
        return 0;
    return (filtering() ? m_shown[size_t(viewRow)] : viewRow) + 1;
}

// Gives -1 when the grid row is out of range or is not among the rows shown.
int PaymentFilter::viewRow(int gridRow) const {
    const int source = gridRow - 1;
    if (source < 0 || source >= m_grid.rowCount())
        return -1;
    if (!filtering())
        return source;
    const size_t at = lowerBound(source);
    return at < m_shown.size() && m_shown[at] == source ? int(at) : -1;
}

QModelIndex PaymentFilter::index(int row, int column, const QModelIndex& parent) const {
    const int rows = filtering() ? int(m_shown.size()) : m_grid.rows() - 1;
    if (parent.isValid() || row < 0 || row >= rows || column < 0 || column >= PaymentGrid::Columns)
        return {};
    return createIndex(row, column);
}

QModelIndex PaymentFilter::parent(const QModelIndex&) const {
    return {};
}

int PaymentFilter::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return filtering() ? int(m_shown.size()) : m_grid.rowCount();
}

int PaymentFilter::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QModelIndex PaymentFilter::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int row = gridRow(proxyIndex.row());
    return row > 0 ? m_grid.index(row - 1, proxyIndex.column()) : QModelIndex();
}

QModelIndex PaymentFilter::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &m_grid)
        return {};
    const int row = viewRow(sourceIndex.row() + 1);
    return row >= 0 ? createIndex(row, sourceIndex.column()) : QModelIndex();
}

Qt::ItemFlags PaymentFilter::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Columns past the record columns can be neither selected nor enabled.
    if (index.column() >= PaymentGrid::RecordColumns)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QVariant PaymentFilter::headerData(int section, Qt::Orientation orientation, int role) const {
    return m_grid.headerData(section, orientation, role);
}

// Rows come and go one to one while nothing is filtered; while filtering, only those shown are announced, and
// the grid rows the list names are moved along.
void PaymentFilter::sourceRowsAboutToBeRemoved(int first, int last) {
    // Removing rows shifts the grid rows, so the by-place list is built again on its next use.
    m_byPlaceValid = false;
    if (!filtering()) {
        beginRemoveRows({}, first, last);
        return;
    }
    // While filtering, the shown rows in the range leave the view here, because their places are
    // known only before the grid changes. sourceRowsRemoved then moves the rest down.
    const size_t from = lowerBound(first);
    const size_t to = lowerBound(last + 1);
    if (from == to)
        return;
    beginRemoveRows({}, int(from), int(to) - 1);
    m_shown.erase(m_shown.begin() + qsizetype(from), m_shown.begin() + qsizetype(to));
    endRemoveRows();
}

void PaymentFilter::sourceRowsRemoved(int first, int last) {
    if (!filtering()) {
        endRemoveRows();
        return;
    }
    const int count = last - first + 1;
    // After the erase, every entry from lowerBound(first) on lies past the removed range. With {2,
    // 5, 9} and rows 4 to 6 removed, 5 goes and 9 becomes 6.
    for (size_t i = lowerBound(first); i < m_shown.size(); ++i)
        m_shown[i] -= count;
    Q_EMIT shownChanged();
}

void PaymentFilter::sourceRowsAboutToBeInserted(int first, int last) {
    m_byPlaceValid = false;
    if (!filtering())
        beginInsertRows({}, first, last);
}

void PaymentFilter::sourceRowsInserted(int first, int last) {
    if (!filtering()) {
        endInsertRows();
        return;
    }
    // Later rows are moved up first, and then only the new rows are tested and inserted at `at`,
    // which keeps the order. With {2, 5} and rows 3 to 4 inserted, 5 becomes 7; if row 4 matches,
    // the list becomes {2, 4, 7}.
    const int count = last - first + 1;
    const size_t at = lowerBound(first);
    for (size_t i = at; i < m_shown.size(); ++i)
        m_shown[i] += count;
    std::vector<int> matching;
    for (int source = first; source <= last; ++source) {
        if (m_matcher->matches(m_grid, source + 1))
            matching.push_back(source);
    }
    if (matching.empty()) {
        Q_EMIT shownChanged();
        return;
    }
    beginInsertRows({}, int(at), int(at + matching.size()) - 1);
    m_shown.insert(m_shown.begin() + qsizetype(at), matching.begin(), matching.end());
    endInsertRows();
    Q_EMIT shownChanged();
}

void PaymentFilter::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    m_byPlaceValid = false;
    if (!filtering()) {
        Q_EMIT dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()));
        return;
    }
    // A changed cell may let a record in or keep it out; either way the count of records may be another.
    const auto announce = qScopeGuard([this] { Q_EMIT shownChanged(); });
    for (int source = topLeft.row(); source <= bottomRight.row(); ++source) {
        const size_t at = lowerBound(source);
        // Each changed row either stays, leaves or enters. Inserting at its lower bound keeps
        // m_shown ascending.
        const bool shown = at < m_shown.size() && m_shown[at] == source;
        const bool matches = m_matcher->matches(m_grid, source + 1);
        if (shown && matches) {
            Q_EMIT dataChanged(index(int(at), topLeft.column()), index(int(at), bottomRight.column()));
        } else if (shown) {
            beginRemoveRows({}, int(at), int(at));
            m_shown.erase(m_shown.begin() + qsizetype(at));
            endRemoveRows();
        } else if (matches) {
            beginInsertRows({}, int(at), int(at));
            m_shown.insert(m_shown.begin() + qsizetype(at), source);
            endInsertRows();
        }
    }
}

// A sort moves the grid's rows: the records shown are the same, in the new order. The places views hold on to
// (the current cell, the selection) follow their records.
void PaymentFilter::sourceLayoutAboutToBeChanged() {
    m_byPlaceValid = false;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The proxy's persistent indexes are saved with their source indexes as persistent indexes,
    // which the grid moves along with its sort. After the layout change, each is mapped back to
    // its new place.
    m_layoutProxy = persistentIndexList();
    m_layoutSource.clear();
    for (const QModelIndex& index : std::as_const(m_layoutProxy))
        m_layoutSource.append(QPersistentModelIndex(mapToSource(index)));
}

void PaymentFilter::sourceLayoutChanged() {
    // The matching rows are the same set: only their places changed.
    if (filtering())
        matchAll();
    QModelIndexList moved;
    moved.reserve(m_layoutSource.size());
    for (const QPersistentModelIndex& source : std::as_const(m_layoutSource))
        moved.append(mapFromSource(source));
    changePersistentIndexList(m_layoutProxy, moved);
    m_layoutProxy.clear();
    m_layoutSource.clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
