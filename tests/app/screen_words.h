#pragma once

// What a page put on the screen, as zembra-render --text printed it.
#include "render_run.h"

#include <QStringList>

#include <gtest/gtest.h>

// Every word of shown, and none of hidden, is in the printed text. Words, not lines: the text
// may wrap as the screen does.
inline void expectScreenWords(const RenderRun& run, const QStringList& shown,
                              const QStringList& hidden, const char* what) {
    const QString words = run.out.simplified();
    for (const QString& word : shown)
        EXPECT_TRUE(words.contains(word)) << what << ": no \"" << qPrintable(word) << "\" in\n"
                                          << qPrintable(run.out);
    for (const QString& word : hidden)
        EXPECT_FALSE(words.contains(word)) << what << ": \"" << qPrintable(word) << "\" in\n"
                                           << qPrintable(run.out);
}
