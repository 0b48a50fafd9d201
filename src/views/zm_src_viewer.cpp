#include "views/zm_src_viewer.h"

#include "config/config_store.h"

#include <QMouseEvent>

ZmSrcViewer::ZmSrcViewer(SourceText& source, ConfigStore& config, QWidget* parent)
    : ZmViewer(source, config, tr("Source"), parent), source_(source), config_(config) {
    const auto colours = source_colour::configuredColours(config);
    textPainter().setCodeColours({colours.begin(), colours.end()});
    textPainter().setRowEnd(TextPainter::RowEnd::White);
}

bool ZmSrcViewer::isCommandEnabled(int id) const {
    if (id == view_command::kDecodeEntities) {
        return true;
    }
    if (id == view_command::kIndentDocument) {
        return source_.highlighted();
    }
    return ZmViewer::isCommandEnabled(id);
}

bool ZmSrcViewer::isCommandChecked(int id) const {
    if (id == view_command::kDecodeEntities) {
        return config_.getInt("srcviewer.escape") != 0;
    }
    return ZmViewer::isCommandChecked(id);
}

QString ZmSrcViewer::caretPositionText() const {
    const TextPos caret = source_.caret();
    return tr("Line %1, Col. %2").arg(caret.line + 1).arg(caret.column + 1);
}

void ZmSrcViewer::mousePressEvent(QMouseEvent* event) {
    ZmViewer::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit caretPositionShown(caretPositionText());
    }
}

void ZmSrcViewer::mouseMoveEvent(QMouseEvent* event) {
    ZmViewer::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) {
        emit caretPositionShown(caretPositionText());
    }
}
