// Test entry point: a QApplication exists for every test, so widget and font code can run
// headless (the platform is offscreen unless the environment says otherwise).
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A proxy from the developer's shell would send the tests' loopback requests elsewhere (the
// transfer library reads these variables); programs the tests start inherit the cleared set.
void forgetProxies() {
    for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "no_proxy",
                             "HTTP_PROXY", "HTTPS_PROXY", "FTP_PROXY", "ALL_PROXY", "NO_PROXY"}) {
        qunsetenv(name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    forgetProxies();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // Keeps tests away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
