// Times zembra-render on the example decks on every device: one process per page against one
// --batch run, per page rendered.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool render(const QString& renderer, const QStringList& arguments) {
    QProcess process;
    process.start(renderer, arguments);
    if (process.waitForFinished(300000) && process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "zembra-render %s failed: %s\n", qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString renderer = QCoreApplication::applicationDirPath() + "/zembra-render";
    const QDir examples(QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/wml"));
    const QStringList decks = examples.entryList({"*.wml"}, QDir::Files, QDir::Name);
    const QStringList devices = {"0", "1", "2"};
    QTemporaryDir out;
    QFile list(out.filePath("pages.txt"));
    if (decks.isEmpty() || !list.open(QIODevice::WriteOnly))
        return 1;
    for (const QString& deck : decks)
        list.write(examples.filePath(deck).toUtf8() + '\n');
    list.close();
    const int pages = int(decks.size() * devices.size());

    QElapsedTimer clock;
    clock.start();
    for (const QString& device : devices) {
        for (const QString& deck : decks) {
            if (!render(renderer, {"--device", device, "--text", "--out", out.filePath("one.png"),
                                   examples.filePath(deck)})) {
                return 1;
            }
        }
    }
    const double separate = double(clock.nsecsElapsed()) / 1e6 / pages;

    clock.restart();
    if (!render(renderer, {"--batch", list.fileName(), "--device", devices.join(','), "--out-dir",
                           out.filePath("batch")})) {
        return 1;
    }
    const double batch = double(clock.nsecsElapsed()) / 1e6 / pages;
    std::printf("%d pages (%lld example decks on %lld devices)\n", pages,
                static_cast<long long>(decks.size()), static_cast<long long>(devices.size()));
    std::printf("  a process per page: %7.1f ms a page\n", separate);
    std::printf("  one --batch run:    %7.1f ms a page (%.1fx faster)\n", batch, separate / batch);
    return 0;
}
