#include "bench/bench_program.h"

#include "bench/log_generator.h"
#include "bench/measuring.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace Bench {

namespace {

// Due rules for twenty of the log's creditors: half of them due now, so that the Due panel shows at start,
// half paid for years ahead by the log's many payments. Every start reads the whole log for them.
QByteArray dueRules() {
    const QStringList names = LogGenerator::creditorNames(BilledCreditors);
    const QByteArray thisMonth = QDate::currentDate().toString(QStringLiteral("yyyy-MM")).toLatin1();
    QByteArray rules;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool dueNow = i % 2 == 0;
        rules += names[i].toLatin1() + "|month|" + QByteArray::number(i % 28 + 1) + "|1|" +
                 (dueNow ? thisMonth : QByteArray("2006-01")) + "|" + QByteArray::number(i * 10 + 15) + ".00|" +
                 (dueNow ? "31" : "5") + "\r\n";
    }
    return rules;
}

} // namespace

GeneratedFolder makeFolder(const QTemporaryDir& base, const QString& name, int records, const QByteArray& creditors) {
    const QString folder = base.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/data"));
    LogGenerator::LogShape shape;
    shape.records = records;
    const QByteArray log = LogGenerator::paymentLog(shape);
    if (!writeFile(folder + QStringLiteral("/data/db.db"), log) ||
        !writeFile(folder + QStringLiteral("/data/creditors.dat"), creditors) ||
        !writeFile(folder + QStringLiteral("/data/bills.dat"), dueRules()))
        giveUp(QStringLiteral("cannot write the generated files"));
    return {folder, LogGenerator::fingerprint(log)};
}

} // namespace Bench
