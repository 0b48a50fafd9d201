// The Zembra desktop program.
#include "app/authentication_dialog.h"
#include "app/command_ids.h"
#include "app/command_line.h"
#include "app/main_configuration.h"
#include "app/main_frame.h"
#include "app/message_box_notifier.h"
#include "app/session.h"
#include "app/session_bus_probe.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before anything needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zembra %s\n", ZEMBRA_VERSION);
        return 0;
    }
    const bool withoutSessionBus = avoidSilentSessionBus();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Zembra");
    QApplication::setApplicationName("Zembra");
    // Start-up boxes come before any window and have no owner.
    MessageBoxNotifier messageBoxes;
    setNotifier(&messageBoxes);
    if (withoutSessionBus)
        reportSilentSessionBus();

    const QStringList pieces = commandLinePieces(QCoreApplication::arguments());
    const QString programDir = dataFolder(QCoreApplication::applicationDirPath());
    ConfigStore config;
    if (!loadMainConfiguration(config, programDir)) {
        showNotice("Error", NoticeIcon::Error,
                   "Can't read the configuration file!\nPlease reinstall Zembra!");
        messageBoxes.flush();
        return 1;
    }

    Session session(config, programDir);
    if (!session.start()) {
        messageBoxes.flush();
        return 1;
    }
    PhoneDisplay display(session);
    session.setPageDisplay(&display);
    MainFrame frame(session);
    // A device switch replaces the phone window, and the card window on its screen with it.
    QObject::connect(&frame, &MainFrame::phoneWindowChanged, &frame, [&display](ZmPhone* phone) {
        if (phone)
            display.attach(*phone);
    });
    if (frame.phoneWindow())
        display.attach(*frame.phoneWindow());
    frame.setPageTitleSource([&display] { return display.pageTitle(); });
    if (pieces.size() > 1) {
        session.openStartupAddress(startupAddress(pieces[1]));
    }
    frame.showAsStored();
    if (config.getInt("show_tips") != 0)
        QTimer::singleShot(0, &frame, [&frame] { frame.runCommand(command::Tips); });
    const int status = QApplication::exec();

    // The frame has stored its layout and the session its settings when it closed.
    if (!saveMainConfiguration(config))
        messageBoxes.flush();
    return status;
}
