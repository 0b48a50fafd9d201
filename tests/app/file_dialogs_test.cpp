#include "app/file_dialogs.h"

#include "config/config_store.h"
#include "core/notice.h"
#include "net/encoding_choices.h"
#include "net/encodings.h"
#include "net/loaded_document.h"

#include "modal_dialog_answer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(FileDialogs, FiltersShowTheirOwnTexts) {
    EXPECT_EQ(dialogNameFilters(),
              QStringList({
                  "WML-files(*.wml) (*.wml)",
                  "XHTML-files(*.xhtml,*.html,*.htm) (*.xhtml *.html *.htm)",
                  "CSS-files (*.css)",
                  "Images (*.wbmp *.bmp *.gif *.jpg *.jpeg *.png)",
                  "All supported types (*.wml *.xhtml *.html *.htm *.css *.wbmp *.bmp *.gif "
                  "*.jpg *.jpeg *.png)",
                  "All files(*.*) (*)",
              }));

    EncodingFileDialog dialog(nullptr, QFileDialog::AcceptOpen, indexOfCodePage(1251));
    QComboBox* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i) {
        shown.append(types->itemText(i));
    }
    QStringList expected;
    for (const FileFilter& filter : documentFileFilters()) {
        expected.append(QString::fromLatin1(filter.text));
    }
    EXPECT_EQ(shown, expected);

    const struct {
        int stored;
        int selected;
    } numbers[] = {{1, 1}, {3, 3}, {6, 6}, {0, 1}, {7, 1}, {-2, 1}};
    for (const auto& n : numbers) {
        dialog.selectFilterNumber(n.stored);
        EXPECT_EQ(dialog.filterNumber(), n.selected) << n.stored;
    }
}

TEST(FileDialogs, EncodingRowListsEveryEncoding) {
    EncodingFileDialog dialog(nullptr, QFileDialog::AcceptSave, indexOfCodePage(932));
    QLabel* label = nullptr;
    for (QLabel* candidate : dialog.findChildren<QLabel*>()) {
        if (candidate->text() == "Encoding:") {
            label = candidate;
        }
    }
    ASSERT_TRUE(label);
    ASSERT_TRUE(dialog.layout());
    EXPECT_GE(dialog.layout()->indexOf(label), 0);
    auto* encodings = qobject_cast<QComboBox*>(label->buddy());
    ASSERT_TRUE(encodings);
    ASSERT_EQ(encodings->count(), int(encodingTable().size()));
    EXPECT_EQ(encodings->currentText(), "Japanese (Shift-JIS)");
    EXPECT_EQ(dialog.encodingIndex(), indexOfCodePage(932));
    dialog.setEncodingIndex(-1);
    EXPECT_EQ(dialog.encodingIndex(), 0);
}

TEST(FileDialogs, DefaultSaveSuffixFollowsTheContentType) {
    const struct {
        const char* contentType;
        const char* suffix;
    } cases[] = {
        {"text/html", "xhtml"},
        {"application/vnd.wap.xhtml+xml", "xhtml"},
        {"application/xhtml+xml", "xhtml"},
        {"text/vnd.wap.xhtml+xml", "xhtml"},
        {"text/xhtml+xml", "xhtml"},
        {"text/xhtml", "xhtml"},
        {"text/vnd.wap.wml", "wml"},
        {"text/css", "css"},
        {"image/vnd.wap.wbmp", "wbmp"},
        {"image/gif", "gif"},
        {"image/jpeg", "jpg"},
        {"image/png", "png"},
        {"text/plain", ""},
        {"TEXT/HTML", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultSaveSuffix(c.contentType), QString::fromLatin1(c.suffix)) << c.contentType;
    }
}

class SaveDocument : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    RecordingNotifier notices_;
    ScopedNotifier scope_{&notices_};
};

TEST_F(SaveDocument, ConvertsTextToTheChosenEncoding) {
    const QByteArray cyrillic =
        "<?xml version=\"1.0\" encoding='windows-1251'?>\n"
        "<wml><card>\xCF\xF0\xE8\xE2\xE5\xF2</card></wml>";
    ASSERT_TRUE(saveDocumentAs(nullptr, path("deck.wml"), cyrillic, "text/vnd.wap.wml",
                               indexOfCodePage(1251), indexOfCodePage(65001)));
    EXPECT_EQ(
        readFile(path("deck.wml")),
        QByteArray("<?xml version=\"1.0\" encoding='utf-8'?>\n"
                   "<wml><card>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82</card></wml>"));
    EXPECT_TRUE(notices_.notices.empty());
}

TEST_F(SaveDocument, KeepsBytesWhenThereIsNothingToConvert) {
    const QByteArray picture("\x89PNG\r\n\x1A\n\xFF\xFE", 10);
    const QByteArray latin = "caf\xE9";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* contentType;
        int from;
        int to;
    } cases[] = {
        {"same.txt", latin, "text/plain", indexOfCodePage(1252), indexOfCodePage(1252)},
        {"picture.png", picture, "image/png", indexOfCodePage(1252), indexOfCodePage(65001)},
        {"unknown.txt", latin, "text/plain", -1, indexOfCodePage(65001)},
        {"empty.wml", QByteArray(), "text/vnd.wap.wml", indexOfCodePage(1251),
         indexOfCodePage(65001)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(saveDocumentAs(nullptr, path(c.name), c.bytes, c.contentType, c.from, c.to))
            << c.name;
        EXPECT_EQ(readFile(path(c.name)), c.bytes) << c.name;
    }
    EXPECT_TRUE(notices_.notices.empty());
}

TEST_F(SaveDocument, FailureKeepsTheOldFileAndSaysSo) {
    // The temporary file written beside a name this long would exceed the file-name limit.
    const QString longName = path(QString(250, QLatin1Char('d')) + ".wml");
    const QString lossyName = path("lossy.wml");
    for (const QString& name : {longName, lossyName}) {
        ASSERT_TRUE(writeFile(name, "old"));
    }

    EXPECT_FALSE(saveDocumentAs(nullptr, longName, "new", "text/vnd.wap.wml",
                                indexOfCodePage(65001), indexOfCodePage(65001)));
    // Japanese text has no place in windows-1251; writing '?' instead would lose it.
    EXPECT_FALSE(saveDocumentAs(nullptr, lossyName, "\xE6\x97\xA5", "text/vnd.wap.wml",
                                indexOfCodePage(65001), indexOfCodePage(1251)));

    ASSERT_EQ(notices_.notices.size(), 2u);
    for (const Notice& notice : notices_.notices) {
        EXPECT_EQ(notice.caption, "Error");
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
        EXPECT_EQ(notice.text, "Can't save file!");
    }
    EXPECT_EQ(readFile(longName), "old");
    EXPECT_EQ(readFile(lossyName), "old");
}

using FileDialogAnswer = ModalDialogAnswer<EncodingFileDialog>;

// Types the path into the file name box as a user does. (QFileDialog::selectFile leaves the box
// alone once it has the focus, which the shown dialog gains at a moment of its own.)
void typeFileName(EncodingFileDialog& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
}

TEST_F(SaveDocument, OpenDialogReportsTheChoiceAndRemembersTheFilter) {
    const QString file = path("page.xhtml");
    ASSERT_TRUE(writeFile(file, "<html/>"));
    ConfigStore config;
    config.setInt("open.ext", 5);
    EncodingChoices encodings;
    const int koi8 = indexOfCodePage(20866);

    const FileDialogAnswer user([&](EncodingFileDialog& dialog) {
        EXPECT_EQ(dialog.filterNumber(), 5);
        EXPECT_EQ(dialog.encodingIndex(), encodings.defaultIndex());
        dialog.selectFilterNumber(2);
        dialog.setEncodingIndex(koi8);
        typeFileName(dialog, file);
        static_cast<QDialog&>(dialog).accept();
    });
    const auto choice = openDialog(nullptr, config, encodings, Url());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, file);
    EXPECT_EQ(choice->contentType, QByteArray("application/vnd.wap.xhtml+xml"));
    EXPECT_EQ(choice->charset, "koi8-r");
    EXPECT_EQ(choice->encoding, koi8);
    EXPECT_EQ(encodings.recent(), std::vector<int>{koi8});
    EXPECT_EQ(config.getInt("open.ext"), 2);
    EXPECT_EQ(config.getString("open.dir"), dir_.path());

    const FileDialogAnswer cancel([](EncodingFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(openDialog(nullptr, config, encodings, Url()));
    EXPECT_EQ(config.getInt("open.ext"), 2);
}

TEST_F(SaveDocument, SaveDialogPreselectsTheDocumentEncoding) {
    EncodingChoices encodings;
    const QString file = path("saved");
    const FileDialogAnswer user([&](EncodingFileDialog& dialog) {
        EXPECT_EQ(dialog.encodingIndex(), indexOfCodePage(1251));
        EXPECT_EQ(dialog.defaultSuffix(), "wml");
        dialog.setEncodingIndex(indexOfCodePage(65001));
        typeFileName(dialog, file);
        static_cast<QDialog&>(dialog).accept();
    });
    LoadedDocument document;
    document.data = "\xC4\xE0";
    document.contentType = "text/vnd.wap.wml";
    document.charset = "windows-1251";
    ConfigStore config;
    EXPECT_EQ(saveDialog(nullptr, document, config, encodings), SaveOutcome::Saved);
    EXPECT_EQ(readFile(file + ".wml"), "\xD0\x94\xD0\xB0");
    EXPECT_EQ(encodings.recent(), std::vector<int>{indexOfCodePage(65001)});
}

TEST(FileDialogs, StartAtTheDocumentsFolderOrTheLastOneAndProposeItsName) {
    ConfigStore config;
    config.setString("open.dir", "/srv/last");
    const struct {
        const char* address;
        const char* folder;
        const char* fileName;
    } cases[] = {
        {"file:///home/ann/site/deck.wml", "/home/ann/site", "deck.wml"},
        {"file:///deck.wml", "/", "deck.wml"},
        {"http://example.org/wap/my%20deck.wml?x=1#top", "/srv/last", "my deck.wml"},
        {"http://example.org/", "/srv/last", ""},
        {"http://example.org/a/%2E%2E", "/srv/last", ""},
        {"http://example.org/a%2Fb%0A.wml", "/srv/last", "b.wml"},
        {"", "/srv/last", ""},
    };
    for (const auto& c : cases) {
        const DialogStart start = dialogStart(Url::parse(c.address), config);
        EXPECT_EQ(start.folder, c.folder) << c.address;
        EXPECT_EQ(start.fileName, c.fileName) << c.address;
    }
}

TEST_F(SaveDocument, DialogsOpenInTheDocumentsFolderAndSaveKeepsItsName) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("site"));
    const QString site = path("site");
    LoadedDocument document;
    document.address = Url::fromLocalPath(site + "/deck.wml");
    document.data = "<wml/>";
    document.contentType = "text/vnd.wap.wml";
    document.charset = "utf-8";
    ConfigStore config;
    EncodingChoices encodings;

    const FileDialogAnswer open([&](EncodingFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), site);
        dialog.reject();
    });
    EXPECT_FALSE(openDialog(nullptr, config, encodings, document.address));

    // Accepted as proposed, Save writes the document back under its own name.
    const FileDialogAnswer save([&](EncodingFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), site);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(saveDialog(nullptr, document, config, encodings), SaveOutcome::Saved);
    EXPECT_EQ(readFile(site + "/deck.wml"), "<wml/>");
    EXPECT_EQ(config.getString("open.dir"), site);
}

}  // namespace
