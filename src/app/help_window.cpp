#include "app/help_window.h"

#include "app/help_topics.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QString helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(std::move(helpFolder)),
      browser_(new QTextBrowser(this)) {
    setWindowTitle(tr("Zembra Help"));
    browser_->setOpenExternalLinks(true);
    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(tr("Back"), browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(tr("Forward"), browser_, &QTextBrowser::forward);
    bar->addAction(tr("Contents"), this, [this] { showTopic(kHelpStartTopic); });
    back->setShortcuts(QKeySequence::Back);
    forward->setShortcuts(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
    resize(640, 560);
}

void HelpWindow::showTopic(int topic) {
    showPage(helpPageOf(topic));
}

void HelpWindow::showPage(const QString& page) {
    const QString file = page.section('#', 0, 0);
    const QString path = QDir(folder_).filePath(file);
    if (!QFileInfo::exists(path)) {
        browser_->setPlainText(tr("The help pages are missing: %1 was not found.").arg(path));
    } else {
        QUrl address = QUrl::fromLocalFile(path);
        if (const QString anchor = page.section('#', 1); !anchor.isEmpty())
            address.setFragment(anchor);
        browser_->setSource(address);
    }
    show();
    raise();
    activateWindow();
}
