#pragma once

class Prompter;

// The commands whose write can fail, each with the program's own message for it.
enum class FailedWrite {
    PaymentLog,    // a record added to the log, or the log rewritten after a removal
    CreditorList,  // a creditor added to the list
    StorageCopy,   // a copy of the log in the data folder: the Backup command, the log kept before a rewrite
    MonthlyBackup, // the monthly backup file and its marker
    Export,        // the payments written to a CSV or OFX file of the user's choice
    BillRules,     // a creditor's due rule
};

// Tells the user that a command's write failed. The texts are fixed and name the command, not the cause:
// whatever went wrong, a command shows its one message. This is the only place that holds them.
void tellWriteFailed(Prompter& prompter, FailedWrite command);
