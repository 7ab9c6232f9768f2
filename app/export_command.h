#pragma once

#include <QObject>
#include <QString>

class PaymentFilter;
class ProgramFiles;
struct Services;

// Store > Export...: the records the grid shows (all of them, or those the find box lets through) written to
// a file of the user's choice, as CSV or OFX by the name's extension.
class ExportCommand final : public QObject {
    Q_OBJECT

public:
    ExportCommand(const PaymentFilter& filter, const ProgramFiles& files, Services& services,
                  QObject* parent = nullptr);

    void Exportmnu_Click();
    // The export to a chosen file, after the dialog. False when nothing was written; the user has been told.
    bool exportTo(const QString& path);

private:
    const PaymentFilter& m_filter;
    const ProgramFiles& m_files;
    Services& m_services;
};
