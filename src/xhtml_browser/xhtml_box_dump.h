#pragma once

#include <QString>

struct XBlock;

// The boxes as indented text, one per line, children two blanks deeper, in page coordinates:
//   block body 0,0 176x40 color=#000000 background=#ffffff font="Face",13,b display=block
//   line p 2,2 172x15
//   text a 2,2 40x15 color=#0040c0 background=none font="Face",13,u link=0 "words"
// then picture, alt, rule and anchor boxes of lines in the same manner.
// A table shows as "table" with its spacing and column widths, then its caption, its rows and
// under each row the cells starting in it ("cell td ... grid=column,row span=columnsxrows").
QString dumpXBlock(const XBlock& root);
