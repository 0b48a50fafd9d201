// Our decoders against Qt's on the same bytes: a 100-frame 176 x 208 animated GIF and a
// 1024 x 768 PNG. The ratios printed at the end are ours / Qt's (at most 1.0 is the goal).

#include "cpu_times_reporter.h"
#include "gif_writer.h"
#include "images/page_image.h"
#include "images/png_decoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 208;
constexpr int kFrames = 100;

// Frames of moving diagonal bands over a 64-colour palette, the kind of banner animation
// pages carry, with a noisy patch so LZW meets unpredictable data too.
QByteArray animatedGif() {
    GifSpec desc;
    desc.width = kScreenWidth;
    desc.height = kScreenHeight;
    for (int i = 0; i < 64; ++i) {
        desc.globalTable.push_back(qRgb(i * 4, 255 - i * 4, (i * 37) & 255));
    }
    unsigned seed = 1;
    for (int frame = 0; frame < kFrames; ++frame) {
        GifFrameSpec frameDesc;
        frameDesc.width = kScreenWidth;
        frameDesc.height = kScreenHeight;
        frameDesc.delay = 10;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                const bool patch = x > 40 && x < 80 && y > 60 && y < 100;
                frameDesc.indices.push_back(
                    std::uint8_t(patch ? (seed >> 16) & 63 : ((x + y + frame * 3) / 6) & 63));
            }
        }
        desc.frames.push_back(std::move(frameDesc));
    }
    return writeGif(desc);
}

QByteArray largePng() {
    QImage picture(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            row[x] = qRgb(x & 255, y & 255, ((x ^ y) * 3) & 255);
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return data;
}

const QByteArray& gifBytes() {
    static const QByteArray bytes = animatedGif();
    return bytes;
}

const QByteArray& pngBytes() {
    static const QByteArray bytes = largePng();
    return bytes;
}

void GifOurs(benchmark::State& state) {
    for (auto _ : state) {
        const PageImage image = PageImage::fromGif(gifBytes());
        if (image.count() != kFrames) {
            state.SkipWithError("wrong frame count");
        }
        benchmark::DoNotOptimize(image.currentFrame().constBits());
    }
}
BENCHMARK(GifOurs)->Unit(benchmark::kMillisecond);

void GifQt(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray copy = gifBytes();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        int frames = 0;
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
            benchmark::DoNotOptimize(frame.constBits());
            ++frames;
        }
        if (frames != kFrames) {
            state.SkipWithError("wrong frame count");
        }
    }
}
BENCHMARK(GifQt)->Unit(benchmark::kMillisecond);

void PngOurs(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<QImage> picture = decodePng(pngBytes());
        if (!picture) {
            state.SkipWithError("no picture");
        }
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(PngOurs)->Unit(benchmark::kMillisecond);

void PngQt(benchmark::State& state) {
    for (auto _ : state) {
        const QImage picture = QImage::fromData(pngBytes(), "png");
        if (picture.isNull()) {
            state.SkipWithError("no picture");
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(PngQt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CpuTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("GIF, 100 frames of 176 x 208: ours / Qt", "GifOurs", "GifQt");
    reporter.printRatio("PNG, 1024 x 768: ours / Qt", "PngOurs", "PngQt");
    benchmark::Shutdown();
    return 0;
}
