#pragma once

#include "config/font_record.h"
#include "css/css_style_sheet.h"

class ConfigStore;

// The device font a computed style asks for. CSS families map onto the device's serif,
// monotype and sans-serif faces; sizes onto its configured keyword heights, clamped to the
// device's limits. parent is the parent element's font, or null for the page's top element.
FontFields cssFontFields(const CssDeclarationBlock& style, const FontRecord* parent,
                         const ConfigStore& phone);

FontRecord makeFont(const CssDeclarationBlock& style, const FontRecord* parent,
                    const ConfigStore& phone);
