#pragma once

#include "markup/libxml_types.h"

#include <QByteArrayView>

#include <atomic>

// Builds a WML deck's tree from text that is not well-formed XML, with WML's own content rules
// where libxml2's recovery would lose content (a stray "</card>" before the first card ends its
// tree; everything after an unclosed <br> becomes the br's child). The rules a lenient handset
// follows: WML's empty elements never take content; an end tag closes the nearest open element
// of its name and whatever is open inside it, and is dropped when none is open; a card,
// template or head closes everything down to the deck; a p, tr, td or option closes an open
// one of its name; what is open at the end is closed; names are read in lower case; everything
// before the wml start tag is skipped. Nesting stops at 256 open elements, as libxml2's does:
// deeper start tags are dropped and their content joins the deepest open element.
//
// Gives no tree when the text holds no wml element, or when stop was set while it ran.
XmlDocument buildWmlSoup(QByteArrayView utf8Text, const std::atomic<bool>& stop);
