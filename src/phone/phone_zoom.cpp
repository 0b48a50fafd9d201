#include "phone/phone_zoom.h"

#include <algorithm>

namespace {

const QString kFitWord = QStringLiteral("fit");

}  // namespace

int zoomFromSetting(const QString& value) {
    const QString word = value.trimmed();
    if (word.compare(kFitWord, Qt::CaseInsensitive) == 0)
        return kZoomFit;
    bool number = false;
    const int percent = word.toInt(&number);
    if (number && std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end())
        return percent;
    return kZoomActual;
}

QString zoomSetting(int zoom) {
    return zoom == kZoomFit ? kFitWord : QString::number(zoom);
}

int steppedZoom(qreal shownScale, int direction) {
    // Half a percent of slack, so that a scale of 1.0 counts as the 100 % step itself.
    const qreal shown = shownScale * 100;
    if (direction > 0) {
        for (int step : kZoomSteps) {
            if (step > shown + 0.5)
                return step;
        }
        return kZoomSteps.back();
    }
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < shown - 0.5)
            return *step;
    }
    return kZoomSteps.front();
}

qreal fitScale(QSize picture, QSize space) {
    if (picture.isEmpty() || space.isEmpty())
        return 1.0;
    const qreal scale =
        std::min(qreal(space.width()) / picture.width(), qreal(space.height()) / picture.height());
    return std::clamp(scale, kZoomSteps.front() / 100.0, kZoomSteps.back() / 100.0);
}
