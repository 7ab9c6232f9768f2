// Not a test: takes docs/charts.png and docs/charts-dark.png, the charts window over a year and a half of
// payments to a dozen creditors. Run it under Xvfb (see the README):
//   shot_charts FILE [PAGE] [dark]
// writes the window to FILE, with the first page (PAGE 0, by month) or the one-creditor page (PAGE 1); with
// "dark", under a dark desktop palette such as a dark theme gives.
#include "app/main_window.h"
#include "reports/charts_window.h"
#include "scripted.h"
#include "store/date_text.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

int main(int argc, char* argv[]) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    if (arguments.value(3) == u"dark") {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
        dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
        dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2d));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3d));
        dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x58));
        QApplication::setPalette(dark);
    }
    TestProgram program;
    program.clock.set(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));

    struct Bill {
        const char* creditor;
        int cents;
        int day;
    };
    const Bill bills[] = {{"Mortgage", 145000, 1},   {"Car Loan", 38920, 5},  {"Visa", 41275, 12},
                          {"Mastercard", 22810, 18}, {"City Water", 6127, 9}, {"Northwind Power", 9840, 14},
                          {"Phone", 4500, 20},       {"Internet", 5999, 22},  {"Insurance", 11230, 3},
                          {"Gym", 3500, 2},          {"Streaming", 1599, 25}, {"Amex", 18760, 27}};
    QByteArray log;
    int confirmation = 4100;
    for (QDate month(2025, 6, 1); month <= QDate(2026, 12, 1); month = month.addMonths(1)) {
        for (const Bill& bill : bills) {
            // Card and utility bills vary from month to month; loans do not.
            const int swing = bill.cents > 100000 || bill.day == 5 ? 0 : (confirmation * 7919 % 41) - 20;
            const qint64 cents = bill.cents + qint64(bill.cents) * swing / 100;
            const QDate day(month.year(), month.month(), std::min(bill.day, month.daysInMonth()));
            if (day > program.clock.today())
                continue;
            log += QByteArray(bill.creditor) + '|' + DateText::format(day).toLatin1() + '|' +
                   QByteArray::number(double(cents) / 100.0, 'f', 2) + "|N" + QByteArray::number(++confirmation) +
                   "\r\n";
        }
    }
    program.writeData(QStringLiteral("db.db"), log);

    std::unique_ptr<MainWindow> window = openMainWindow(program.services);
    window->showCharts();
    ChartsWindow* charts = window->charts();
    charts->move(10, 10);
    if (arguments.size() > 2 && arguments.at(2) == u"1") {
        charts->Pages->setCurrentIndex(1);
        charts->CreditorChoice->setCurrentIndex(charts->CreditorChoice->findText(QStringLiteral("Visa")));
    }
    charts->activateWindow();
    QTest::qWait(800);
    return charts->grab().save(arguments.at(1)) ? 0 : 1;
}
