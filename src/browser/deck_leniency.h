#pragma once

#include <libxml/tree.h>

// Reads a deck as the lenient handsets of the time did, once, as it arrives: element and
// attribute names written in upper or mixed case are lowered, and an element WML does not know
// (font, center, span, div…) gives way to its content, which then lies where the element was.
// Text and inline elements written straight into a card become a paragraph of their own.
// Scripts, style sheets and embedded objects stay, and nothing shows them. Each recovery is
// warned about once per name in the messages view, with the line of its first occurrence.
// Running it again on the same tree changes nothing and warns about nothing.
void readDeckLeniently(xmlDoc* deck);
