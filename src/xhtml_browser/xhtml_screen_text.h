#pragma once

#include <QString>
#include <QStringList>

struct XBlock;

// What each row of the laid-out page shows to read, from the top of the page to its bottom.
// A row is a line box, with the lines beside it (the other cells of a table row) joined to it
// left to right by tabs. A line gives its texts, alt texts and the labels of its controls in
// brackets, a blank where two pieces stand apart, "* " for a list bullet, no trailing blanks;
// other pictures and rules give none.
QStringList xhtmlScreenRows(const XBlock& root);
// The page's text to copy: its rows as above, save that the lines a paragraph wraps onto join
// the line they carry on, each row ending with CR LF, without empty rows before the first text
// or after the last.
QString xhtmlCopyText(const XBlock& root);
