#pragma once

#include <QStringView>

// The character a reference such as "&eacute;", "&#233;" or "&#xE9;" stands for (the text from
// the ampersand to the semicolon inclusive). Named references are the 252 character entity
// references of HTML 4.01, compared case-sensitively. Gives 0 for an unknown name and for a
// number that is not one UTF-16 unit: such a reference is left to the parser rather than turned
// into the wrong character.
char16_t decodeEntity(QStringView reference);
