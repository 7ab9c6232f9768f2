#pragma once

#include <array>
#include <optional>
#include <QAbstractProxyModel>
#include <QByteArray>
#include <QDate>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <vector>

class PaymentGrid;

// What the find box asks for. A record is shown when it meets every part that is set.
struct PaymentQuery {
    QString text;                      // the creditor, date, amount or confirmation contains it, without regard to case
    QString creditor;                  // exactly this creditor
    QDate from, to;                    // the record's date within, either end open when not valid
    std::optional<double> least, most; // the amount within

    bool isEmpty() const {
        return text.isEmpty() && creditor.isEmpty() && !from.isValid() && !to.isValid() && !least && !most;
    }
    bool operator==(const PaymentQuery&) const = default;
};

// The query turned into the log's bytes once, so that a million records are tested without decoding any.
class PaymentMatcher {
public:
    explicit PaymentMatcher(const PaymentQuery& query);
    bool matches(const PaymentGrid& grid, int row) const;
    // Every record that this one shows, the other shows too: only the rows shown now need a look.
    bool narrows(const PaymentMatcher& wider) const;
    // Only a text without "|" is asked for: a record's line alone tells whether it matches.
    bool byLineAlone() const {
        return !m_nothing && !m_text.isEmpty() && !m_textCrossesFields && !m_byCreditor && !m_fromDay && !m_toDay &&
               !m_least && !m_most;
    }
    bool lineMatches(QByteArrayView line) const { return containsText(line); }

private:
    bool containsText(QByteArrayView bytes) const;

    QByteArray m_text; // folded
    bool m_textCrossesFields = false;
    bool m_nothing = false; // the text holds a character that no record can hold
    QByteArray m_creditor;
    bool m_byCreditor = false;
    std::optional<double> m_fromDay, m_toDay;
    std::optional<double> m_least, m_most;
    const std::array<quint8, 256>* m_fold;
};

// The creditors of the grid's records, each once, in the order of the grid's creditor sort.
QStringList creditorsOf(const PaymentGrid& grid);

// The rows of the grid that the find box lets through, as a model for the grid's view. Without a query it
// shows every row, empty rows included, one to one; with one, only the records that match, in grid order.
//
// The rows shown are a list of grid rows, kept in step with every change of the grid (a record added,
// removed, put back, a cell set, a sort, a load), so that each command of the grid acts on the record the
// user sees.
class PaymentFilter final : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit PaymentFilter(PaymentGrid& grid, QObject* parent = nullptr);

    const PaymentGrid& grid() const { return m_grid; }
    void setQuery(const PaymentQuery& query);
    const PaymentQuery& query() const { return m_query; }
    bool filtering() const { return m_matcher.has_value(); }
    // Records shown; every record while no query is set.
    int shownRecords() const;

    // The grid rows of the records shown, in the view's order.
    std::vector<int> shownRecordRows() const;
    // The grid row (from 1) of a view row, and back; 0 and -1 when there is none.
    int gridRow(int viewRow) const;
    int viewRow(int gridRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    // The grid's own rule, by column alone: views ask it of every row, a million times over.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The grid's own headers, also while no row is shown.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The rows shown are others, or records of the grid changed while filtering: another query, records came,
    // went or were changed.
    void shownChanged();

private:
    void refilter(bool onlyShown);
    // Every row of the grid looked at afresh.
    void matchAll();
    // The same for a text alone, reading the records in the order their bytes lie in memory: after a sort the
    // grid's order jumps all over the buffer, and a million records read that way wait on memory four times
    // as long. With onlyShown, only the rows shown now are looked at.
    void matchByPlace(bool onlyShown);
    void ensureByPlace();
    // The place of a source row in m_shown: the first entry not below it.
    size_t lowerBound(int sourceRow) const;
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved(int first, int last);
    void sourceRowsAboutToBeInserted(int first, int last);
    void sourceRowsInserted(int first, int last);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    PaymentGrid& m_grid;
    PaymentQuery m_query;
    std::optional<PaymentMatcher> m_matcher;
    std::vector<int> m_shown; // source rows, ascending; used only while filtering
    // Every record's line and grid row, in the order of the line's place in memory; made when a text is first
    // looked for, dropped at any change of the grid.
    struct ByPlace {
        const char* line;
        quint32 length;
        quint32 row;
    };
    std::vector<ByPlace> m_byPlace;
    bool m_byPlaceValid = false;
    QModelIndexList m_layoutProxy;
    QList<QPersistentModelIndex> m_layoutSource;
};
