#pragma once

// Flags passed down the card walk: which element kinds are laid out and how.
enum LayoutFlag : int {
    kAllowFormatting = 0x0001,
    kAllowImages = 0x0002,
    kAllowLinks = 0x0004,
    kAllowInputs = 0x0008,
    kAllowTables = 0x0010,
    kAllowSelects = 0x0020,
    kAllowDo = 0x0040,
    kPreformatted = 0x0100,
    kInLink = 0x0200,
    kFocused = 0x0400,
    kNoWrap = 0x0800,
    kInlineDo = 0x1000,
};

inline constexpr int kParagraphFlags = 0x7F;
inline constexpr int kNoWrapParagraphFlags = kParagraphFlags | kNoWrap;
inline constexpr int kPreFlags = kParagraphFlags | kPreformatted;

// What a paragraph whose mode is "nowrap" becomes, from the text p.nowrap.type.
enum class NoWrapType {
    None,       // an ordinary wrapping paragraph
    HScroll,    // rows grow sideways, reached by horizontal scrolling
    Running,    // rows grow sideways; the focused wide row runs as a marquee
    Framed,     // text fitted page by page; the focused wide row turns page by page
    PageByPage  // any other value: fitted page by page, no marquee
};

NoWrapType noWrapTypeFromText(const QString& text);
