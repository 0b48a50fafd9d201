#pragma once

#include <QWidget>

class QTextBrowser;

// The help pages in a window of their own, with Back, Forward and Contents; links to the web
// open in the desktop's browser.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    HelpWindow(QString helpFolder, QWidget* parent);
    // Shows the page of the topic and brings the window to the front.
    void showTopic(int topic);
    // Shows a page of the help folder ("page.html#anchor").
    void showPage(const QString& page);
    QTextBrowser& browser() const { return *browser_; }

private:
    QString folder_;
    QTextBrowser* browser_;
};
