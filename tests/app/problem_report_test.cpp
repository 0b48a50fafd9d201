#include "core/problem_report.h"
#include "core/notice.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ProblemReport, TextCaptionAndIconByKindAndSource) {
    const struct {
        std::optional<QString> source;
        int line;
        int kind;
        const char* caption;
        NoticeIcon icon;
        const char* text;
    } cases[] = {
        {std::nullopt, 286, kProblemWarning, "Attention", NoticeIcon::Warning,
         "No card with id 'x' in the document"},
        {QString("./src/browser"), 286, kProblemWarning, "Attention", NoticeIcon::Warning,
         "File ./src/browser, line 286:\nNo card with id 'x' in the document"},
        {QString("./src/phone"), 238, kProblemError, "Error", NoticeIcon::Error,
         "File ./src/phone, line 238:\nNo card with id 'x' in the document"},
        {std::nullopt, 0, 0, "Attention", NoticeIcon::Warning,
         "No card with id 'x' in the document"},
    };
    for (const auto& c : cases) {
        RecordingNotifier recorder;
        ScopedNotifier scope(&recorder);
        reportProblem(c.source, c.line, c.kind, nullptr, "No card with id '%s' in the document",
                      {QString("x")});
        ASSERT_EQ(recorder.notices.size(), 1u);
        EXPECT_EQ(recorder.notices[0].caption, c.caption);
        EXPECT_EQ(recorder.notices[0].icon, c.icon);
        EXPECT_EQ(recorder.notices[0].text, c.text);
    }
}

TEST(ProblemReport, FormatsValuesAndCutsLongTexts) {
    EXPECT_EQ(formatMessage("%s is %d%% done, %s", {QString("load"), 50}), "load is 50% done, ");
    EXPECT_EQ(formatMessage("100%", {}), "100%");

    RecordingNotifier recorder;
    ScopedNotifier scope(&recorder);
    reportProblem(QString("./src/config"), 227, kProblemWarning, nullptr, "Can't load image '%s'",
                  {QString(5000, 'x')});
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].text.size(), 1023);
    EXPECT_TRUE(recorder.notices[0].text.startsWith("File ./src/config, line 227:\nCan't load"));
}

TEST(ProblemReport, RequireSurface) {
    {
        RecordingNotifier recorder;
        ScopedNotifier scope(&recorder);
        QImage surface(4, 4, QImage::Format_RGB32);
        requireSurface(QString("./src/xtable"), 708, kProblemError, nullptr, &surface);
        EXPECT_TRUE(recorder.notices.empty());
    }
    // Without a recorder the default notifier prints the report before the program ends.
    EXPECT_EXIT(requireSurface(QString("./src/xtable"), 708, kProblemError, nullptr, nullptr),
                testing::ExitedWithCode(255), "Error: File ./src/xtable, line 708:\nDC=NULL");
}

}  // namespace
