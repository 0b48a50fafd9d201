#pragma once

#include "app/file_follower.h"
#include "app/secret_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/local_file.h"
#include "markup/libxml_types.h"
#include "markup/parser_pipeline.h"
#include "net/content_types.h"
#include "net/encoding_choices.h"
#include "net/http_client.h"
#include "net/loaded_document.h"
#include "net/navigation_history.h"
#include "net/resource_provider.h"
#include "phone/phone_host.h"
#include "views/message_list.h"
#include "views/source_text.h"
#include "views/text_view_model.h"
#include "views/traffic_log.h"
#include "views/view_log_sink.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class ConfigStore;
class PageDisplay;

// The bytes of pictures and sheets a page may keep: past them a hostile page of many large
// resources shows alt texts instead of filling the memory.
inline constexpr qsizetype kMaxPageResourceBytes = 64 * 1024 * 1024;

// The program's long-lived objects and the road from a request to a shown page: the devices,
// the documents, the request and its history, the parser, and the content of the developer
// views. It has no window: the main frame and the headless renderer both drive it and show
// what it reports through its signals.
class Session : public QObject, public ResourceProvider, public PhoneHost {
    Q_OBJECT

public:
    Session(ConfigStore& mainConfig, QString programDir, QObject* parent = nullptr);
    ~Session() override;

    // The start-up steps after the main configuration is read: encodings, parser, devices and
    // logs. A failure has been shown when it returns false, and the program ends.
    bool start();
    // Stores what the session keeps in the main configuration (encodings, log settings).
    void storeSettings();

    // Where pages go once parsed (not owned; may be nullptr, then nothing is shown).
    void setPageDisplay(PageDisplay* display) { display_ = display; }

    ConfigStore& config() override { return config_; }
    const QString& programDir() const { return programDir_; }
    const DeviceCatalogue& catalogue() const { return catalogue_; }
    PhoneConfig& phone() override { return phone_; }
    ResourceProvider& resourceProvider() override { return *this; }
    EncodingChoices& encodings() { return encodings_; }
    ParserPipeline& parser() { return parser_; }
    TrafficLog& traffic() { return traffic_; }
    SecretStore& secrets() { return secrets_; }
    // The options dialog changed the settings: the traffic view and the source view follow.
    void applyOptions();
    MessageList& messages() { return messages_; }
    SourceText& source() { return source_; }
    // Without a window nobody reads the source view: a long page is then not coloured and kept
    // a second time as text.
    void setSourceViewFilled(bool filled) { sourceViewFilled_ = filled; }
    TextViewModel& contextLines() override { return contextLines_; }

    const LoadedDocument& mainDocument() const { return mainDocument_; }
    const std::vector<std::unique_ptr<LoadedDocument>>& resources() const { return resources_; }
    NavigationRequest& request() { return request_; }
    const NavigationHistory& history() const { return history_; }

    // Ways of going somewhere. Each fills the current request and starts the load.
    void openAddress(const QString& typed);
    void openStartupAddress(const Url& address);
    // A bookmark or a profile starts a fresh request to its address.
    void startFreshRequest(const Url& address);
    // Loads the current device's user-agent profile (its profile or x-wap-profile header);
    // warns when the device sends none.
    void viewProfile(QWidget* owner);
    void clearWmlContext();
    void openFile(const QString& path, const QByteArray& contentType, const QByteArray& charset);
    // Goes where a browser's link, task or form leads: another card of the deck shown (same
    // address but for the fragment, no query, GET) is entered without loading; anything else
    // becomes the current request and is loaded.
    void navigate(const NavigationRequest& request) override;
    void back() override;
    void forward();
    void reload() override;
    void fragmentShown(const NavigationRequest& request) override;
    bool rereadWithCharset(const QByteArray& charset) override;
    void storePageCookie(const QString& setCookie) override;
    void applyPageCacheControl(const QString& control) override;
    // The shown document's address and code page, and the history, for the browsers.
    Url documentAddress() const override { return mainDocument_.address; }
    int documentCodePage() const override;
    QString documentText() const override;
    bool wasVisited(const Url& address) const override { return history_.wasVisited(address.text); }
    bool canGoBack() const override { return history_.canGoBack(); }
    void stop();
    // Whether a document or resource is still being fetched.
    bool transfersInFlight() const { return http_.isBusy(); }
    void restoreRequest();
    // Flips srcviewer.escape and shows a textual document's source again (Decode entities).
    void toggleDecodeEntities();
    // Shows the same bytes again in another encoding (the Encoding menu).
    void chooseEncoding(int index);
    // Replaces the current device; the phone window is rebuilt on deviceChanged().
    bool switchDevice(int index);
    // View > Follow file changes: a local page and its local files are loaded again when they
    // change on disk, on the card and at the scroll position shown.
    bool followsFiles() const;
    void setFollowFiles(bool follow);
    const FileFollower& fileFollower() const { return follower_; }
    // Opens the main document, or a resource of it, in the desktop's own application.
    void openInShell(QWidget* owner) { openInShell(mainDocument_, owner); }
    void openInShell(const LoadedDocument& document, QWidget* owner);
    // Tools ▸ Indent document on the main document: indents its bytes, shows the source again
    // and, for markup, parses and shows the page again.
    void indentDocument();

    const LoadedDocument* getResource(const QString& address) override;
    bool isPending(const QString& address) override;
    // A resource that has arrived, by any of its addresses as written; nullptr otherwise.
    LoadedDocument* loadedResource(const QString& address);

    // Asks for a user name and password for a server's or a proxy's Basic challenge; nothing
    // when the user cancels. Without a prompt no challenge is answered.
    using CredentialPrompt =
        std::function<std::optional<std::pair<QString, QString>>(const CredentialQuestion&)>;
    void setCredentialPrompt(CredentialPrompt prompt) { credentialPrompt_ = std::move(prompt); }
    // Asks whether a certificate that failed verification is to be accepted for this run and
    // the load tried again. Without a prompt it is refused.
    using CertificatePrompt = std::function<bool(const CertificateQuestion&)>;
    void setCertificatePrompt(CertificatePrompt prompt) { certificatePrompt_ = std::move(prompt); }

    QString statusText() const { return statusText_; }
    bool statusIsError() const { return statusError_; }
    bool isCommandEnabled(int command) const { return disabled_.count(command) == 0; }
    // The code page the main document is shown in, or -1 when none is shown.
    int documentEncoding() const { return documentEncoding_; }

signals:
    void statusChanged(const QString& text, bool error);
    void addressShown(const QString& text);
    void commandStatesChanged();
    void documentEncodingChanged(int encodingIndex);
    void deviceChanged();
    // The load that was started has ended: shown (true) or failed (false).
    void loadFinished(bool shown);
    // A resource was asked for or has arrived or failed.
    void resourcesChanged();
    // The page's resources are gone: a new document or a reload begins.
    void resourcesCleared();

protected:
    bool event(QEvent* event) override;

private:
    enum class HistoryStep { Back, Forward, Reload };

    // Loading (session_loading.cpp).
    void startLoad();
    void loadHistoryEntry(HistoryStep step);
    // Fails whatever is being fetched with the error given.
    void stopTransfers(int error);
    void clearPageMessages();
    void clearResources();
    // Keeps the resource and finds it by its addresses from then on.
    LoadedDocument& addResource(std::unique_ptr<LoadedDocument> resource);
    void indexResource(const QString& address, LoadedDocument& resource);
    // Counts a loaded resource's bytes against the page's budget; past it the resource is
    // dropped, failed and named in the traffic view, and false is returned.
    bool keepWithinBudget(LoadedDocument& resource);
    void beginLocalLoad(const Url& address);
    LocalReadResult readLocalDocument(LoadedDocument& document);
    // A page from the web never reaches local files, as in browsers: a link, task, timer,
    // redirection or resource of it that leads to one is refused with a message and goes
    // nowhere. Local pages may use local files.
    bool refusesLocalAccess(const Url& origin, const Url& target);
    void beginWebLoad();
    HttpSettings httpSettings() const;
    void updateStopCommand();
    void updateHistoryCommands();

    // The HTTP client's reports (session.cpp).
    void transferFinished(quint64 transfer);
    void transferProgress(quint64 transfer, qint64 bytes);
    void transferDone(LoadedDocument& document, int redirections);
    void transferFailed(LoadedDocument& document, int code);
    void failTransfer(LoadedDocument& document, const QString& reason);
    void announceFailedResource();
    bool answerChallenge(LoadedDocument& document);
    bool askToTrust(const CertificateQuestion& question);
    void offerToGoOnline(const NavigationRequest& request);

    // Showing what arrived (session_dispatch.cpp).
    void documentLoaded();
    void showTextual(const ContentTypeParts& parts);
    void showCompiledWml();
    void compiledWmlDecoded();
    void refuseDocument(const QString& reason);
    // The phone's own error page when nothing of the document can be shown: the reason, as the
    // status bar says it, and the parser's first error with its line. The load fails.
    void failWithErrorScreen(const QString& reason);
    // The shown card, page or error screen ends.
    void closePage();
    void showBinary();
    bool askAboutPageSize();
    void parseFinished();
    void dispatchTree();
    void showSourceText(int encodingIndex);
    int guessEncoding(QByteArrayView text, int encoding);
    // Shows the main document's source again when it is text (another look was chosen).
    void showSourceAgain();

    void setStatus(const QString& text, bool error);
    void setCommandEnabled(int command, bool enabled);
    void finishLoad(bool shown);
    // Following local files (session_follow.cpp).
    void followShownFiles();
    void reloadAfterChange();

    ConfigStore& config_;
    QString programDir_;
    DeviceCatalogue catalogue_;
    PhoneConfig phone_;
    EncodingChoices encodings_;
    ParserPipeline parser_;
    TrafficLog traffic_;
    MessageList messages_;
    SourceText source_;
    TextViewModel contextLines_;
    ViewLogSink viewLog_;
    SecretStore secrets_{QStringLiteral("Zembra")};
    PageDisplay* display_ = nullptr;
    // The error screen's deck while the phone shows it.
    XmlDocument errorScreen_;

    LoadedDocument mainDocument_;
    // The WML text of a compiled deck; mainDocument_ keeps the bytes as they came.
    QByteArray decodedWml_;
    std::vector<std::unique_ptr<LoadedDocument>> resources_;
    // The resources by requested and final address: a page may ask for thousands of them on
    // every layout.
    QHash<QString, LoadedDocument*> resourceByAddress_;
    // The bytes of the page's resources kept so far.
    qsizetype resourceBytes_ = 0;
    NavigationRequest request_;
    NavigationHistory history_;
    HttpClient http_;
    CredentialPrompt credentialPrompt_;
    CertificatePrompt certificatePrompt_;
    // The reply being handed over, with what may follow it.
    HttpClient::Completion pending_;
    QString certificateProblem_;
    bool userChoseEncoding_ = false;
    bool sourceViewFilled_ = true;
    // The document's meta element has had its character set applied once; a new document
    // clears it.
    bool rereadForMeta_ = false;
    // The content type and character set picked in the Open dialog, for the load it starts.
    std::optional<std::pair<QByteArray, QByteArray>> chosenType_;
    int documentEncoding_ = -1;

    FileFollower follower_;
    // Where the page was scrolled when a change of its file reloads it.
    std::optional<QPoint> keptView_;

    QString statusText_;
    bool statusError_ = false;
    std::set<int> disabled_;
};
