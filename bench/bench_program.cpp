#include "bench/bench_program.h"

#include "bench/log_generator.h"
#include "bench/measuring.h"

#include <QDir>
#include <QTemporaryDir>

namespace Bench {

GeneratedFolder makeFolder(const QTemporaryDir& base, const QString& name, int records, const QByteArray& creditors) {
    const QString folder = base.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/data"));
    LogGenerator::LogShape shape;
    shape.records = records;
    const QByteArray log = LogGenerator::paymentLog(shape);
    if (!writeFile(folder + QStringLiteral("/data/db.db"), log) ||
        !writeFile(folder + QStringLiteral("/data/creditors.dat"), creditors))
        giveUp(QStringLiteral("cannot write the generated files"));
    return {folder, LogGenerator::fingerprint(log)};
}

} // namespace Bench
