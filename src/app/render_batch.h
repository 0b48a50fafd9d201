#pragma once

#include "net/url.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// One page of a --batch list: where it is and the name its files get.
struct BatchPage {
    QString line;  // as written in the list, for the summary
    Url address;
    QString name;  // file name without extension, unique within the list
};

// The pages of a list: one address or local path a line, optionally followed by "#card".
// Blank lines and lines starting with '#' are skipped; relative paths are taken from baseDir.
std::vector<BatchPage> readBatchList(const QString& text, const QString& baseDir);

// One picture with each shot side by side, top-aligned, its name centred under it.
QImage contactSheet(const std::vector<std::pair<QString, QImage>>& shots);
