/*
 * Turns each FailedWrite into a fixed pair of strings and hands it to the prompter: most cases go
 * through fail(), CreditorList through inform(). Each listed case shows one message and returns at
 * once.
 */
#include "app/write_failure.h"

#include "platform/prompter.h"

// A value outside the enum's listed cases matches no case and shows nothing.
void tellWriteFailed(Prompter& prompter, FailedWrite command) {
    switch (command) {
    case FailedWrite::PaymentLog:
        prompter.fail(QStringLiteral("Failed to Save to DataBase"), QStringLiteral("Disk Access Error 02"));
        return;
    case FailedWrite::CreditorList:
        // The same words as for the log, but shown as information, as the creditor command always has.
        prompter.inform(QStringLiteral("Failed to Save to DataBase"), QStringLiteral("Disk Access Error 02"));
        return;
    case FailedWrite::StorageCopy:
        prompter.fail(QStringLiteral("Error creating File"), QStringLiteral("Disk Access Error 01"));
        return;
    case FailedWrite::MonthlyBackup:
        prompter.fail(QStringLiteral("Error creating DataBase Back Up. Check your disk and try again"),
                      QStringLiteral("Disk Error 03"));
        return;
    case FailedWrite::Export:
        prompter.fail(QStringLiteral("Error creating File. Check your disk and try again"),
                      QStringLiteral("Export Error"));
        return;
    case FailedWrite::BillRules:
        prompter.fail(QStringLiteral("Error saving the due rule. Check your disk and try again"),
                      QStringLiteral("Disk Access Error 02"));
        return;
    }
}
