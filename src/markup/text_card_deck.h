#pragma once

#include "markup/libxml_types.h"

#include <QString>
#include <QStringList>

// A one-card WML deck of plain paragraphs under a card title, for pages the program makes
// itself (the phone's error screen). Built node by node rather than parsed, so no text is ever
// read as markup, whatever characters a server's content type or a parser message carries;
// dollar signs are doubled so that the WML browser shows them rather than variables.
XmlDocument textCardDeck(const QString& title, const QStringList& paragraphs);
