#pragma once

#include "views/source_text.h"
#include "views/zm_viewer.h"

// The source view ("Source"): the base view painting each character in the colour of its code,
// with the colours read once when the window is made. It carries "Decode entities", checked
// while srcviewer.escape is set, and reports the caret's place while the reader clicks or drags.
class ZmSrcViewer : public ZmViewer {
    Q_OBJECT

public:
    ZmSrcViewer(SourceText& source, ConfigStore& config, QWidget* parent = nullptr);

    bool isCommandEnabled(int id) const override;
    bool isCommandChecked(int id) const override;

    // "Line %d, Col. %d" of the caret, counted from 1.
    QString caretPositionText() const;

signals:
    void caretPositionShown(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    SourceText& source_;
    ConfigStore& config_;
};
