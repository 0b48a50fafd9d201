#include "app/message_box_notifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers every box that opens, pressing "No" where there is one, and notes its text.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenBox(); });
        timer_.start(10);
    }
    QStringList texts;

    void waitFor(int count) {
        QElapsedTimer waited;
        waited.start();
        while (texts.size() < count && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        texts << box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "No") {
                button->click();
                return;
            }
        }
        box->accept();
    }

    QTimer timer_;
};

}  // namespace

TEST(MessageBoxNotifier, NoticesAndQuestionsWaitUntilTheWorkHasReturned) {
    MessageBoxNotifier boxes;
    ScopedNotifier scoped(&boxes);
    BoxAnswerer answerer;

    showNotice("Attention", NoticeIcon::Warning, "first");
    showNotice("Error", NoticeIcon::Error, "second");
    Question question;
    question.notice = Notice{"Attention", NoticeIcon::Warning, "go back?"};
    question.answers = {"Yes", "No"};
    std::optional<int> answered;
    askQuestionLater(question, [&](const Answer& answer) { answered = answer.index; });
    // Nothing was shown while the raising work ran.
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_FALSE(answered.has_value());

    answerer.waitFor(3);
    EXPECT_EQ(answerer.texts, QStringList({"first", "second", "go back?"}));
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, 1);
}

TEST(MessageBoxNotifier, FlushShowsWhatIsQueuedAtOnce) {
    MessageBoxNotifier boxes;
    ScopedNotifier scoped(&boxes);
    BoxAnswerer answerer;
    showNotice("Error", NoticeIcon::Error, "before the program ends");
    boxes.flush();
    EXPECT_EQ(answerer.texts, QStringList({"before the program ends"}));
}
