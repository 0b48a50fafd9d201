#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct LoadedDocument;

// What a resource window shows it in: a picture in the image viewer, a style sheet in a
// source view.
enum class ResourceKind { Picture = 1, StyleSheet = 2 };

// One row of the resources view.
struct ResourceRow {
    QString address;
    QByteArray contentType;
    qsizetype size = 0;
    QString status;
    // Set for a loaded picture or style sheet: it can be opened in a window of its own.
    std::optional<ResourceKind> kind;
    QImage thumbnail;  // kThumbnailSize
};

inline constexpr QSize kThumbnailSize{64, 32};

// The rows for a page's resources in the order they were asked for: every loaded picture and
// style sheet, and every resource that failed or is still coming (so that a missing one shows);
// loaded resources of other types (scripts) give no row.
std::vector<ResourceRow> resourceRows(
    const std::vector<std::unique_ptr<LoadedDocument>>& resources);

// The kind by content type: a picture as isPictureType tells, a style sheet for exactly
// "text/css", none for any other type.
std::optional<ResourceKind> resourceKindOf(const QByteArray& contentType);

// A picture's size inside a thumbnail: reduced to fit, keeping its proportions (the width
// first, then the height); smaller pictures keep their size.
QSize thumbnailFit(QSize picture);
// The picture on a white 64 x 32 thumbnail, fitted and centred.
QImage thumbnailOf(const QImage& picture);
