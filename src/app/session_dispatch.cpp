#include "app/command_ids.h"
#include "app/main_menus.h"
#include "app/session.h"
#include "config/config_store.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "core/page_display.h"
#include "images/picture_resource.h"
#include "markup/encoding_guess.h"
#include "markup/error_collector.h"
#include "markup/text_card_deck.h"
#include "markup/text_repair.h"
#include "markup/tree_access.h"
#include "markup/wmlc_decoder.h"
#include "net/document_kind.h"
#include "net/encodings.h"
#include "views/document_indenter.h"

#include <libxml/tree.h>

#include <algorithm>

namespace {

// A parser message quotes names from the document, which hostile input makes very long; the
// screen shows the start of it, the messages view all of it.
constexpr qsizetype kMaxShownError = 160;
constexpr int kUtf8CodePage = 65001;

// Names are compared ignoring case: the browser lowers a sloppy deck's names only as it shows it.
bool deckHasCard(xmlDocPtr deck, const QString& id) {
    const xmlNode* wml = xmlDocGetRootElement(deck);
    for (const xmlNode* child = wml ? wml->children : nullptr; child; child = child->next) {
        if (isElementIgnoringCase(child, "card") &&
            (getAttribute(child, "id") == id || getAttribute(child, "ID") == id))
            return true;
    }
    return false;
}

// Anywhere in the deck: a card inside an element WML does not know is still shown.
bool deckHasAnyCard(xmlDocPtr deck) {
    const xmlNode* wml = xmlDocGetRootElement(deck);
    for (const xmlNode* node = wml ? wml->children : nullptr; node;) {
        if (isElementIgnoringCase(node, "card"))
            return true;
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next && node->parent != wml)
            node = node->parent;
        node = node ? node->next : nullptr;
    }
    return false;
}

// "Line N: message" for the error that broke the document (the first fatal one: a validation
// complaint about a missing DTD may come before it), else the first error; nothing when the
// parser reported none.
QString firstErrorLine(const std::vector<ParseError>& errors) {
    auto shown = std::find_if(errors.begin(), errors.end(),
                              [](const ParseError& error) { return error.fatal; });
    if (shown == errors.end()) {
        shown = std::find_if(errors.begin(), errors.end(), [](const ParseError& error) {
            return error.level == ErrorCollector::kError;
        });
    }
    if (shown == errors.end())
        return QString();
    QString message = QString::fromUtf8(shown->message).simplified();
    if (message.size() > kMaxShownError)
        message = message.left(kMaxShownError) + QChar(0x2026);
    return sourceMessageText(shown->line, message);
}

}  // namespace

void Session::documentLoaded() {
    if (mainDocument_.state != LoadedDocument::Loaded)
        return;
    clearPageMessages();
    request_.reset();
    request_.address = mainDocument_.address;

    const auto parts = splitContentType(mainDocument_.contentType);
    const ContentTypeParts kind = parts.value_or(*splitContentType(kUnknownContentType));
    setCommandEnabled(command::OpenInBrowser, !mainDocument_.contentType.isEmpty());
    closePage();
    decodedWml_.clear();

    if (isCompiledWml(mainDocument_.contentType)) {
        showCompiledWml();
    } else if (isWmlScript(mainDocument_.contentType)) {
        refuseDocument(QStringLiteral("WMLScript (%1) is not supported")
                           .arg(QString::fromLatin1(mainDocument_.contentType)));
    } else if (isTextual(kind.type + '/' + kind.subtype)) {
        showTextual(kind);
    } else {
        showBinary();
    }
}

void Session::showCompiledWml() {
    auto decoded = decodeWmlc(mainDocument_.data, mainDocument_.charset);
    if (const WmlcError* error = std::get_if<WmlcError>(&decoded)) {
        refuseDocument(error->text());
        return;
    }
    WmlcText& deck = std::get<WmlcText>(decoded);
    decodedWml_ = std::move(deck.text);
    logSink().logTraffic(
        1, QStringLiteral("Compiled WML decoded: %1 bytes of WBXML").arg(mainDocument_.size()));
    showTextual(*splitContentType(kWmlContentType));
}

// What cannot be shown at all: said in the status bar, the messages, the source view and on
// the phone.
void Session::refuseDocument(const QString& reason) {
    logSink().addMessage(reason, kLogTagRed);
    logSink().refresh();
    source_.clearSource();
    source_.appendLine(reason, 2);
    source_.refresh();
    failWithErrorScreen(reason);
}

// Handsets showed a "content error" page of their own rather than a blank screen. It is a
// card for the WML browser, so it takes the phone's fonts and colours on every device.
void Session::failWithErrorScreen(const QString& reason) {
    setStatus(reason, true);
    closePage();
    QStringList lines{reason};
    if (const QString error = firstErrorLine(parser_.errors()); !error.isEmpty())
        lines << error;
    errorScreen_ = textCardDeck(QStringLiteral("Content error"), lines);
    if (display_)
        display_->showWml(errorScreen_.get(), QString());
    finishLoad(false);
}

void Session::closePage() {
    if (display_)
        display_->closeDeck();
    // Only once the browser has let go of its cards.
    errorScreen_.reset();
}

void Session::showTextual(const ContentTypeParts& parts) {
    const QByteArray& text = decodedWml_.isEmpty() ? mainDocument_.data : decodedWml_;
    const QByteArray declared = declaredEncoding(text);
    if (!declared.isEmpty() && !userChoseEncoding_) {
        mainDocument_.charset = declared;
        mainDocument_.charsetSource = CharsetSource::Document;
    }
    int encoding = indexOfCodePage(codePageOfName(mainDocument_.charset));
    if (encoding < 0) {
        encoding = encodings_.defaultIndex();
        mainDocument_.charset = nameOfIndex(encoding);
        mainDocument_.charsetSource = CharsetSource::Default;
    }
    encoding = guessEncoding(text, encoding);
    documentEncoding_ = encoding;
    emit documentEncodingChanged(encoding);
    showSourceText(encoding);
    for (int command : {command::Save, command::SelectAll, command::Copy, command::Search,
                        command::UnwrapMode, command::DecodeEntities}) {
        setCommandEnabled(command, true);
    }
    setCommandEnabled(command::IndentDocument, isIndentable(mainDocument_.contentType));

    if (!isMarkupSubtype(parts.subtype)) {
        parser_.flushErrors();
        setStatus(QStringLiteral("Done"), false);
        finishLoad(true);
        return;
    }
    if (!askAboutPageSize())
        return;

    parser_.freeParse();
    ParserSettings settings = ParserSettings::fromConfig(config_);
    settings.lenientMarkup = phone_.store().getInt("markup.lenient") != 0;
    LoadedDocument decodedDeck;
    if (!decodedWml_.isEmpty()) {
        decodedDeck = mainDocument_;
        decodedDeck.data = decodedWml_;
    }
    const LoadedDocument& markup = decodedWml_.isEmpty() ? mainDocument_ : decodedDeck;
    const bool ready = isHtmlSubtype(parts.subtype) ? parser_.parseHtml(markup, settings)
                                                    : parser_.parseXml(markup, settings);
    if (!ready) {
        if (parser_.isParsing()) {
            setCommandEnabled(command::Stop, true);
        } else {
            finishLoad(false);
        }
        return;
    }
    parseFinished();
}

// Text that is not UTF-8, with UTF-8 named by the reply or the page or only defaulted, is read
// as windows-1252 with a warning; a choice of the user stands. The index of the encoding the
// text is read with.
int Session::guessEncoding(QByteArrayView text, int encoding) {
    const CharsetSource source = mainDocument_.charsetSource;
    const bool utf8 = encodingTable()[encoding].codePage == kUtf8CodePage;
    if (source == CharsetSource::User || (!utf8 && source != CharsetSource::Guessed))
        return encoding;
    const int guessed = indexOfCodePage(codePageOfName(kGuessedCharset));
    std::optional<ParseError> warning = windows1252Guess(
        text, utf8 && source == CharsetSource::Document, mainDocument_.address.text.toUtf8());
    if (!warning || guessed < 0)
        return encoding;
    mainDocument_.charset = kGuessedCharset;
    mainDocument_.charsetSource = CharsetSource::Guessed;
    parser_.addProblem(std::move(*warning));
    return guessed;
}

// The large-page warning; true when the page is to be shown.
bool Session::askAboutPageSize() {
    if (config_.getInt("check_page_size") == 0 ||
        !exceedsPageSize(mainDocument_.size(), config_.getInt("max_page_size"))) {
        return true;
    }
    enum { Open, UseBrowser, Cancel };
    Question question;
    question.notice = Notice{QStringLiteral("Warning"), NoticeIcon::Warning,
                             QStringLiteral("The web page you are requesting does not seem to be "
                                            "suitable for mobile terminals. Are you sure you "
                                            "wish to open it?")};
    question.answers = {QStringLiteral("Open"), QStringLiteral("Use browser"),
                        QStringLiteral("Cancel")};
    question.defaultAnswer = Open;
    question.checkBoxText = QStringLiteral("Do not prompt in the future");
    const Answer answer = askQuestion(question);
    config_.setInt("check_page_size", answer.checked ? 0 : 1);
    if (answer.index == Open)
        return true;
    if (answer.index == UseBrowser)
        openInShell(nullptr);
    finishLoad(false);
    return false;
}

void Session::showBinary() {
    setCommandEnabled(command::IndentDocument, false);
    source_.clearSource();
    source_.appendLine(
        QStringLiteral("Binary data (%1)").arg(QString::fromLatin1(mainDocument_.contentType)), 2);
    source_.appendLine(QStringLiteral("Click \"%1\" (Tools menu or toolbar) to open")
                           .arg(commandName(command::OpenInBrowser)),
                       2);
    source_.refresh();
    if (!isPictureType(mainDocument_.contentType)) {
        const QByteArrayView type = mainDocument_.contentType.isEmpty()
                                        ? kUnknownContentType
                                        : QByteArrayView(mainDocument_.contentType);
        failWithErrorScreen(QStringLiteral("This phone cannot show content of type %1")
                                .arg(QString::fromLatin1(type)));
        return;
    }
    clearResources();
    addResource(std::make_unique<LoadedDocument>(mainDocument_)).state = LoadedDocument::Loaded;

    int codePage = codePageOfName(mainDocument_.charset);
    if (indexOfCodePage(codePage) < 0) {
        codePage = encodingTable()[encodings_.defaultIndex()].codePage;
    }
    const QByteArray address = fromUnicode(mainDocument_.address.text, codePage)
                                   .value_or(mainDocument_.address.text.toUtf8());
    const QByteArray bytes = mainDocument_.data;
    mainDocument_.data = imageDeck(address);
    parser_.freeParse();
    ParserSettings settings = ParserSettings::fromConfig(config_);
    settings.dtdUse = DtdUse::None;
    const bool ready = parser_.parseXml(mainDocument_, settings);
    mainDocument_.data = bytes;
    if (ready && parser_.finishParse() && display_) {
        display_->showWml(parser_.document(), QString());
        finishLoad(true);
        return;
    }
    finishLoad(false);
}

void Session::parseFinished() {
    setCommandEnabled(command::Stop, false);
    if (!parser_.finishParse()) {
        // The parser has just said why in the status bar.
        failWithErrorScreen(statusText_);
        return;
    }
    dispatchTree();
}

void Session::dispatchTree() {
    xmlDocPtr tree = parser_.document();
    QString fragment = mainDocument_.address.fragment;
    // The device changed under an error screen: the tree is shown afresh.
    if (errorScreen_)
        closePage();
    // A reload after the file changed stays on the card unless the new deck dropped it.
    if (keptView_ && hasWmlRoot(tree) && !fragment.isEmpty() && !deckHasCard(tree, fragment)) {
        fragment.clear();
        keptView_.reset();
    }
    if (hasWmlRoot(tree) && !deckHasAnyCard(tree)) {
        failWithErrorScreen(QStringLiteral("The deck has no card"));
    } else if (hasWmlRoot(tree)) {
        if (display_)
            display_->showWml(tree, fragment);
        finishLoad(true);
    } else if (!hasHtmlRoot(tree)) {
        failWithErrorScreen(QStringLiteral("The document is neither a WML deck nor an XHTML page"));
    } else if (phone_.store().getInt("xhtml.capable") == 0 ||
               (display_ && !display_->showXhtml(tree, fragment))) {
        failWithErrorScreen(QStringLiteral("This phone does not support XHTML"));
    } else {
        setStatus(parser_.doneStatus(), false);
        finishLoad(true);
    }
}

void Session::showSourceText(int encodingIndex) {
    if (!sourceViewFilled_)
        return;
    const int codePage = encodingTable()[encodingIndex].codePage;
    const QByteArray& bytes = decodedWml_.isEmpty() ? mainDocument_.data : decodedWml_;
    const QString text = toUnicode(bytes, codePage).value_or(QString());
    source_.showSource(
        text, decodedWml_.isEmpty() ? QByteArrayView(mainDocument_.contentType) : kWmlContentType,
        config_);
    source_.refresh();
}

void Session::indentDocument() {
    if (mainDocument_.state != LoadedDocument::Loaded || documentEncoding_ < 0)
        return;
    setStatus(QStringLiteral("Indenting document..."), false);
    switch (::indentDocument(mainDocument_)) {
        case IndentOutcome::Indented:
            // Shown and, for markup, parsed and dispatched again as a document that arrived.
            documentLoaded();
            break;
        case IndentOutcome::Unconvertible:
            setStatus(QStringLiteral("The document does not convert to and from its character "
                                     "set without loss: not indented"),
                      true);
            break;
        case IndentOutcome::NotIndentable:
            setStatus(QStringLiteral("Done"), false);
            break;
    }
}

void Session::toggleDecodeEntities() {
    config_.setInt("srcviewer.escape", config_.getInt("srcviewer.escape") != 0 ? 0 : 1);
    showSourceAgain();
}

void Session::showSourceAgain() {
    if (mainDocument_.state == LoadedDocument::Loaded && documentEncoding_ >= 0 &&
        (isTextual(mainDocument_.contentType) || !decodedWml_.isEmpty())) {
        showSourceText(documentEncoding_);
    }
}

void Session::applyOptions() {
    viewLog_.applyLogSettings(config_, SettingsNotice::Announce);
    showSourceAgain();
}
