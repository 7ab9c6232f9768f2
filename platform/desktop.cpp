/*
 * Carries out the prompter, shell and exit requests with Qt's own dialogs and services. Each
 * dialog is parented to whichever window is active at the call. The message box maps the program's
 * buttons and icon onto QMessageBox, and maps the pressed button back onto an answer. Exit marks
 * the request, hides the top-level windows and leaves the event loops.
 */
#include "platform/desktop.h"

#include "platform/windows_rgb.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

namespace {

// None, and any value the switch does not name, give a box with no icon.
QMessageBox::Icon toIcon(Prompt::Icon icon) {
    switch (icon) {
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompt::Icon::Critical:
        return QMessageBox::Critical;
    case Prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Prompt::Answer DialogPrompter::ask(const Prompt::Message& message) {
    QMessageBox box(toIcon(message.icon), message.title, message.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (message.buttons) {
    case Prompt::Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Prompt::Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Prompt::Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // exec() returns the standard button that was pressed. Any result other than Ok, Yes or No is
    // taken as Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Prompt::Answer::Ok;
    case QMessageBox::Yes:
        return Prompt::Answer::Yes;
    case QMessageBox::No:
        return Prompt::Answer::No;
    default:
        return Prompt::Answer::Cancel;
    }
}

QString DialogPrompter::openFile(const Prompt::FileRequest& request) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.directory, request.filter);
}

QString DialogPrompter::saveFile(const Prompt::FileRequest& request) {
    // With a suggested name the dialog opens on that file inside the directory. Without one it
    // opens on the directory alone.
    const QString start =
        request.suggestedName.isEmpty() ? request.directory : request.directory + u'/' + request.suggestedName;
    QString chosenFilter;
    QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start, request.filter, &chosenFilter);
    // Only a name typed without an extension is changed. With "CSV file (*.csv)" chosen, "report"
    // becomes "report.csv" and "report.txt" stays as typed. "All files (*)" has no pattern to
    // match, so nothing is added.
    if (request.addFilterSuffix && !path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        // "CSV file (*.csv)": the extension of its first pattern.
        static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[A-Za-z0-9]+)"));
        const QRegularExpressionMatch match = pattern.match(chosenFilter);
        if (match.hasMatch())
            path += match.captured(1);
    }
    return path;
}

std::optional<int> DialogPrompter::chooseColor(int initial) {
    const QColor chosen = QColorDialog::getColor(fromWindowsRgb(initial), QApplication::activeWindow());
    // The dialog gives an invalid colour when cancelled. A chosen colour is turned back into a
    // Windows RGB value.
    if (!chosen.isValid())
        return std::nullopt;
    return toWindowsRgb(chosen);
}

bool DesktopShell::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void ApplicationExit::exit(int code) {
    m_requested = true;
    // Windows vanish at once without running their close handlers; every running event loop, nested
    // ones included, is left, and start-up code checks requested() before it goes on.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        window->hide();
    QCoreApplication::exit(code);
}
