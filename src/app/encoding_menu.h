#pragma once

class EncodingChoices;
struct EncodingMenuModel;
class QMenu;

// Fills the Encoding menu: the default encoding, a separator, the recent encodings, a separator
// and the "More" submenu with all of them. Every item is checkable and carries its command
// (kEncodingCommandBase + index) as its action data; the menu's triggered signal tells which.
void fillEncodingMenu(QMenu& menu, const EncodingMenuModel& model);

// Fills the menu now and again whenever the recent list changes, for as long as the menu lives.
void bindEncodingMenu(QMenu& menu, EncodingChoices& choices);

// Checks the items of this encoding (index in encodingTable(), -1 for none) and unchecks the
// others, in the submenu too.
void checkEncodingInMenu(QMenu& menu, int index);
