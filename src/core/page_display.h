#pragma once

#include <QString>

// libxml2's document type, named without its headers so the bottom layer does not need them.
struct _xmlDoc;

// Where the session hands a parsed page: the WML browser for decks, the phone's XHTML view for
// pages. Implemented by the phone side of the program.
class PageDisplay {
public:
    virtual ~PageDisplay() = default;
    // A load starts or another document arrives: the shown card ends.
    virtual void closeDeck() = 0;
    virtual void showWml(_xmlDoc* tree, const QString& cardId) = 0;
    // False when the phone cannot show XHTML.
    virtual bool showXhtml(_xmlDoc* tree, const QString& fragment) = 0;
    // An image or style sheet the page asked for has arrived.
    virtual void resourceLoaded() = 0;
    // Forgets every WML variable (Tools ▸ Clear WML context).
    virtual void clearWmlContext() = 0;
};
