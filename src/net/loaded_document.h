#pragma once

#include "net/url.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Who named a document's character set. Only a set nobody chose is open to the guess from the
// bytes (text that is not UTF-8 read as windows-1252); Guessed is the result of that guess.
enum class CharsetSource { Document, Default, User, Guessed };

// A fetched resource: the main page, or one image or style sheet of it.
struct LoadedDocument {
    enum State : int { New = 0, Loading = 1, Loaded = 2, Failed = 4 };

    int method = 0;
    int state = New;
    int status = 0;        // HTTP status of the last response
    Url requestedAddress;  // before any redirection
    Url address;           // where the bytes came from
    QByteArray data;
    QByteArray contentType;  // without parameters; empty when unknown
    QByteArray charset;      // the name the document's code page is looked up by
    CharsetSource charsetSource = CharsetSource::Document;

    qsizetype size() const { return data.size(); }
};

// Request methods by number, as requests and documents record them.
inline constexpr int kGetMethod = 0;
inline constexpr int kPostMethod = 5;

// Where to go next; every way of navigating fills the current request and starts a load.
struct NavigationRequest {
    int method = kGetMethod;
    Url address;
    QStringList headerNames;  // temporary headers, in order
    QStringList headerValues;
    QByteArray body;
    bool reload = false;

    void reset() { *this = NavigationRequest(); }
};
