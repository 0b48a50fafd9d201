#pragma once

#include <QString>

// The text marker of list item index (from 0) for a list-style-type keyword index (decimal 5
// to upper-latin 14), as CSS numbers items: "3. ", "03. ", "iv. ", "c. ", "γ. ". Empty for
// the types drawn as pictures or not at all.
QString listMarkerText(int type, int index);
