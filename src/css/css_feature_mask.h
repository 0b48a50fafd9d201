#pragma once

#include "css/css_diagnostics.h"
#include "css/css_style_sheet.h"

#include <optional>
#include <vector>

// The groups of properties a device can do without (its phone configuration's css.flags).
enum class CssFeature : int {
    Color = 0x1,
    BackgroundColor = 0x2,
    BackgroundImage = 0x4,  // with background-position and background-repeat
    Borders = 0x8,          // border styles and widths beyond "none" and "solid"
    FontFamily = 0x20,
    FontSize = 0x40,
    FontWeight = 0x80,
    ListStyleType = 0x100,
    ListStyleImage = 0x200,
    Spacing = 0x400,  // margins and paddings
    Offsets = 0x800,  // bottom, left, right, top, vertical-align
    TextAlign = 0x1000,
    WhiteSpacePre = 0x2000,
    WhiteSpaceNowrap = 0x4000,
    BorderColor = 0x8000,
    FontStyle = 0x10000,
    TextDecoration = 0x20000,
};

class CssFeatureMask {
public:
    static constexpr int kAll = 0x3FFFF;

    constexpr CssFeatureMask() = default;
    constexpr explicit CssFeatureMask(int bits) : bits_(bits) {}
    static constexpr CssFeatureMask all() { return CssFeatureMask(kAll); }

    constexpr bool allows(CssFeature feature) const {
        return (bits_ & static_cast<int>(feature)) != 0;
    }
    constexpr int bits() const { return bits_; }

private:
    int bits_ = kAll;
};

// How a filtered store treats declarations: the device's mask, and where to note what it drops
// (nowhere when null).
struct CssFilter {
    CssFeatureMask mask;
    std::vector<CssDroppedDeclaration>* dropped = nullptr;
};

// The declaration as the mask lets it through: unchanged, changed (border styles and widths
// degrade to "none" or "solid") or dropped.
std::optional<CssDeclaration> applyFeatureMask(const CssFeatureMask& mask,
                                               CssDeclaration declaration);

// Stores through the mask, noting a dropped declaration in filter.dropped.
void storeFiltered(CssDeclarationBlock& block, CssDeclaration declaration, const CssFilter& filter);

// Stores each of source's declarations in order; unfiltered when filter is null.
void mergeBlock(CssDeclarationBlock& target, const CssDeclarationBlock& source,
                const CssFilter* filter);
