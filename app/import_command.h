#pragma once

#include <functional>
#include <QObject>
#include <QString>

class PaymentGrid;
class ProgramFiles;
class QWidget;
struct Services;

// Store > Import...: a CSV file of another program read, mapped and reviewed in the import window, and the
// records the user keeps added to the log in one append, which is cut back if it fails halfway.
class ImportCommand final : public QObject {
    Q_OBJECT

public:
    ImportCommand(PaymentGrid& grid, const ProgramFiles& files, Services& services, QWidget& window,
                  QObject* parent = nullptr);

    void Importmnu_Click();
    // The import of a chosen file, after the file dialog. The review window is shown by `review`, which
    // tests replace; it answers whether the user confirmed.
    void importFrom(const QString& path);

    // Shows the import window modal; the tests drive it through this hook instead.
    std::function<bool(class ImportDialog&)> review;

private:
    PaymentGrid& m_grid;
    const ProgramFiles& m_files;
    Services& m_services;
    QWidget& m_window;
};
