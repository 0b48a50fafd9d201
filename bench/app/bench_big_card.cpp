// zembra-render on one big card: wall time and peak memory for 1 MB and 4 MB of card text,
// beside xmllint --noout on the same files and the Qt floor (a program that only paints a picture
// of the same size and saves it), as ratios measured in one run. Memory must follow what is
// shown, not the size of the card; time must stay close to parsing plus painting.
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3;

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// Runs a program to its end and reads its own peak resident size from wait4.
Run runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);  // the child must not write what the parent has buffered
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The best of a few runs: the machine is shared, the best run is the least disturbed.
Run best(const std::vector<std::string>& arguments) {
    Run result;
    for (int i = 0; i < kRuns; ++i) {
        const Run run = runProgram(arguments);
        if (!run.ok) {
            return run;
        }
        if (i == 0 || run.seconds < result.seconds) {
            result.seconds = run.seconds;
        }
        result.peakMegabytes = std::max(result.peakMegabytes, run.peakMegabytes);
        result.ok = true;
    }
    return result;
}

// One card of paragraphs with formatting and links, about megabytes of text.
QByteArray bigCard(int megabytes) {
    const QByteArray paragraph =
        "<p>Words of an ordinary paragraph, with <b>bold</b> and <i>italic</i> parts and a "
        "<a href=\"#x\">link</a>, wrap over several rows of the phone screen as they go.</p>\n";
    QByteArray deck = "<?xml version=\"1.0\"?>\n<wml><card id=\"big\" title=\"Big\">\n";
    const qsizetype target = qsizetype(megabytes) * 1024 * 1024;
    deck.reserve(target + 1024);
    while (deck.size() < target) {
        deck += paragraph;
    }
    return deck + "</card><card id=\"x\"><p>x</p></card></wml>\n";
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int, char** argv) {
    const std::string binDir = [&] {
        std::string self = argv[0];
        return self.substr(0, self.rfind('/'));
    }();
    const std::string renderer = binDir + "/zembra-render";
    QTemporaryDir dir;
    const std::string png = dir.filePath("shot.png").toStdString();
    std::vector<Run> renders;
    std::vector<Run> lints;
    for (int megabytes : {1, 4}) {
        const QString deck = dir.filePath(QString("big%1.wml").arg(megabytes));
        if (!writeFile(deck, bigCard(megabytes))) {
            return 1;
        }
        renders.push_back(best({renderer, "--out", png, deck.toStdString()}));
        lints.push_back(best({"/usr/bin/xmllint", "--noout", deck.toStdString()}));
        if (!renders.back().ok) {
            std::fprintf(stderr, "zembra-render failed on %d MB\n", megabytes);
            return 1;
        }
        std::printf("%d MB card: zembra-render %.3f s, %.0f MB peak; xmllint --noout %.3f s\n",
                    megabytes, renders.back().seconds, renders.back().peakMegabytes,
                    lints.back().ok ? lints.back().seconds : -1.0);
    }
    const QSize size = QImageReader(QString::fromStdString(png)).size();
    const Run floor =
        best({binDir + "/qt_paint_floor", std::to_string(size.width()),
              std::to_string(size.height()), dir.filePath("floor.png").toStdString()});
    if (!floor.ok || !lints[0].ok) {
        std::fprintf(stderr, "qt_paint_floor or xmllint failed\n");
        return 1;
    }
    std::printf("Qt floor (paint and save a PNG of that size): %.3f s\n", floor.seconds);
    std::printf("1 MB / (xmllint + Qt floor): %.2f (at most 5)\n",
                renders[0].seconds / (lints[0].seconds + floor.seconds));
    std::printf("4 MB / 1 MB time: %.2f (at most 4.5)\n", renders[1].seconds / renders[0].seconds);
    std::printf("1 MB: %.3f s (at most 0.2), %.0f MB (at most 80); 4 MB: %.0f MB (at most 120)\n",
                renders[0].seconds, renders[0].peakMegabytes, renders[1].peakMegabytes);
    return 0;
}
