#pragma once

#include "net/loaded_document.h"

// What the WML browser asks of the navigation pipeline: the document it shows, new loads and
// the history. Implemented by the program's session side.
class WmlNavigator {
public:
    virtual ~WmlNavigator() = default;
    // The address of the document shown.
    virtual Url documentAddress() const = 0;
    // The code page form data is encoded in: the shown document's.
    virtual int documentCodePage() const = 0;
    // The shown document's text as it was decoded for parsing; empty when unknown.
    virtual QString documentText() const { return {}; }
    // Whether the user has been to address in this session.
    virtual bool wasVisited(const Url& /*address*/) const { return false; }
    // Goes to the request: the deck in memory shows another card when only the fragment
    // differs, anything else is loaded.
    virtual void navigate(const NavigationRequest& request) = 0;
    virtual bool canGoBack() const = 0;
    // Steps the history back and loads that entry.
    virtual void back() = 0;
    // Loads the current history entry again.
    virtual void reload() = 0;
    // The shown page scrolled to a fragment of itself on the user's request: the address
    // box and the history follow, nothing is loaded or parsed again.
    virtual void fragmentShown(const NavigationRequest& request) = 0;
    // The shown document names another character set for itself (a meta element): decodes
    // and shows it again with that one. False, and nothing happens, when the set is unknown,
    // is the one in use, or the document was decoded again this way already.
    virtual bool rereadWithCharset(const QByteArray& charset) = 0;
    // The shown document sets a cookie itself (a meta element's Set-Cookie): it is kept for
    // the document's server and sent back on the next request there, as if the server had
    // set it.
    virtual void storePageCookie(const QString& setCookie) = 0;
    // The shown document's own Cache-Control (a meta element): the cache keeps or drops the
    // document as if its server had sent that header with it.
    virtual void applyPageCacheControl(const QString& control) = 0;
};
