// The Zembra desktop program.
#include "app/main_configuration.h"
#include "app/notice.h"
#include "config/config_store.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Zembra");
    QApplication::setApplicationName("Zembra");
    MessageBoxNotifier messageBoxes;
    setNotifier(&messageBoxes);

    const QString programDir = QCoreApplication::applicationDirPath();
    ConfigStore config;
    if (!loadMainConfiguration(config, programDir)) {
        showNotice("Error", NoticeIcon::Error,
                   "Can't read the configuration file!\nPlease reinstall Zembra!");
        return 1;
    }

    QMainWindow frame;
    frame.setWindowTitle("Zembra");
    frame.resize(config.getInt("main.rect.width"), config.getInt("main.rect.height"));
    frame.show();
    const int status = app.exec();

    saveMainConfiguration(config, programDir);
    return status;
}
