#include "app/startup.h"

#include "app/creditor_list_form.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/hardening.h"
#include "platform/instance_lock.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "prefs/password_request.h"
#include "prefs/preferences.h"
#include "store/creditor_store.h"
#include "store/data_folder.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

QString linkedFilesMessage(const QStringList& linked) {
    QStringList names;
    for (const QString& path : linked)
        names.append(QDir::toNativeSeparators(path));
    return QStringLiteral("These files are links to other files:\n\n%1\n\nQuorvane does not follow links in its "
                          "data folder: they are neither read nor written until each is replaced by the file "
                          "itself.")
        .arg(names.join(u'\n'));
}

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace

Startup::Startup(Services& services)
    : m_services(services) {}

Startup::~Startup() {
    delete m_splash.data();
}

bool Startup::Main() {
    const ProgramFiles files(m_services.programFolder);
    m_lock = std::make_unique<InstanceLock>(files.lockFile());
    if (!m_lock->claim(m_services.prompter)) {
        m_services.exit.exit(0);
        return false;
    }
    // The data folder may have come from elsewhere with wider rights.
    restrictDataFolder(files);

    LoadPreferences(m_services.settings, m_prefs);
    // Refused or given up: the program never starts without the password once one is set.
    QString given;
    if (m_prefs.passwordAtStart() && StartPasswordCheck(m_prefs, m_services, &given) != PasswordResult::Ok) {
        m_services.exit.exit(0);
        return false;
    }
    // A record from before hashes keeps the password itself: from now on only its hash is kept.
    if (!given.isEmpty())
        UpgradePasswordSlot(m_prefs, m_services, given);
    // The encrypted creditor list opens with the start password, before any window shows a creditor.
    m_creditors = openCreditorStore(files, m_services.prompter, given);
    given.fill(u'\0');
    given.clear();

    // A link in place of the log or the creditor list is refused before anything reads or writes through it.
    const QStringList linked = linkedDataFiles(files);
    if (!linked.isEmpty()) {
        m_services.prompter.fail(linkedFilesMessage(linked), QStringLiteral("Data Folder Error"));
    } else if (!EnsurePaymentLog(files)) {
        // A program folder that cannot be written: say so plainly, then go on with an empty log.
        m_services.prompter.fail(QStringLiteral("Quorvane cannot create its data folder or payment log in \"%1\".\n\n"
                                                "Records cannot be saved until that folder can be written.")
                                     .arg(QDir::toNativeSeparators(files.DataFolder())),
                                 QStringLiteral("Data Folder Error"));
    }

    m_splash = new Splash(m_services.shell, [this] { ShowMainWindow(); });
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    centreOnScreen(m_splash);
    m_splash->show();
    return true;
}

void Startup::ShowMainWindow() {
    if (m_main)
        return;
    m_main = std::make_unique<MainWindow>(m_services);
    m_main->setCreditorStore(std::move(m_creditors));
    m_main->Form_Load();
    if (attachToMainWindow)
        attachToMainWindow(*m_main, m_services);
    centreOnScreen(m_main.get());
    m_main->show();
}

int QuorvaneMain(QApplication& application, std::function<void(MainWindow&, Services&)> attachToMainWindow) {
    protectProcessMemory();
    QCoreApplication::setOrganizationName(QStringLiteral("Brellick"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(QUORVANE_VERSION_MAJOR).arg(QUORVANE_VERSION_MINOR));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvane"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintProgramPicture(painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(picture);
    }
    QApplication::setWindowIcon(icon);

    SettingsStore settings(Preferences::applicationName());
    DialogPrompter prompter;
    SystemClock clock;
    DesktopShell shell;
    ApplicationExit exit;
    Services services{QCoreApplication::applicationDirPath(), settings, prompter, clock, shell, exit};

    Startup startup(services);
    startup.attachToMainWindow = std::move(attachToMainWindow);
    if (!startup.Main() || exit.requested())
        return 0;
    return application.exec();
}
