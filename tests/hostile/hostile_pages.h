#pragma once

// The hostile pages the end-to-end cases open, generated at test time (some are large). Each
// returns a site: the files by path, the page to open under kPagePath.
#include <QByteArray>

#include <map>

using Site = std::map<QByteArray, QByteArray>;

inline const QByteArray kPagePath = "/page.wml";
// Where the XHTML pages are.
inline const QByteArray kXhtmlPagePath = "/page.html";
// Where the compiled decks are.
inline const QByteArray kCompiledPagePath = "/page.wmlc";

// A deck whose timer refreshes its card with x="AB$(x)$(x)$(x)$(x)": four-fold growth a tick.
Site variableGrowthDeck();
// A card whose onenterforward enters the card itself.
Site selfEnteringCard();
// Two cards whose onenterforward enter each other.
Site cardsEnteringEachOther();
// 480 KB of DOCTYPE declarations, each running on to the same far end.
Site longDoctypeDeck();
// A card with 5 000 do elements, each an item of the soft-key menu.
Site manyDoElements();
// A select of ten thousand options, opened and picked from, and an input of a huge maxlength.
Site hugeForm();
// An XHTML form of 10 000 controls of every kind, reset and typed into.
Site hugeXhtmlForm();
// An XHTML select of 100 000 options, opened and picked from.
Site hugeXhtmlSelect();
// A page whose sheet nests 60 000 @media blocks.
Site nestedMediaSheet();
// A page whose 2 MB sheet holds 100 000 invalid declarations.
Site sheetOfErrors();
// A card with 3 000 images, each its own small WBMP.
Site manyImages();
// A card with 300 pictures of 16 MB each, from distinct addresses.
Site manyLargePictures();
// A comment left open, 500 KB long, with a double hyphen every few bytes.
Site unterminatedComment();
// A deck nested 100 000 elements deep, then as many end tags that close nothing.
Site deepTagSoupDeck();
// A compiled deck of 100 000 cards, the first linking to the last.
Site hundredThousandCompiledCards();
// One element with 100 000 attributes: in a deck, in an XHTML page and in a compiled deck.
Site manyAttributesDeck();
Site manyAttributesPage();
Site manyAttributesCompiledDeck();
// An XHTML table of 500 000 empty cells, in rows of 1 000. (Three million would pass the
// memory cap with libxml2's tree alone, 120 bytes an element.)
Site hugeXhtmlTable();
// A deck whose table has 1 000 000 empty cells, in rows of 1 000.
Site hugeWmlTable();
// Paragraphs in font sizes at the ends of int.
Site extremeFontSizes();
