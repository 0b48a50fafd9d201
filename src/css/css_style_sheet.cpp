#include "css/css_style_sheet.h"

#include "css/css_feature_mask.h"

#include <algorithm>

void CssDeclarationBlock::store(CssDeclaration declaration) {
    // A block never holds a property twice, so one match is all there is to remove.
    const auto same =
        std::find_if(declarations_.begin(), declarations_.end(),
                     [&](const CssDeclaration& d) { return d.property == declaration.property; });
    if (same != declarations_.end()) {
        if (same->important && !declaration.important) {
            return;
        }
        importantCount_ -= same->important ? 1 : 0;
        declarations_.erase(same);
    }
    importantCount_ += declaration.important ? 1 : 0;
    declarations_.push_back(std::move(declaration));
}

const CssDeclaration* CssDeclarationBlock::find(CssProperty property) const {
    const auto found =
        std::find_if(declarations_.begin(), declarations_.end(),
                     [&](const CssDeclaration& existing) { return existing.property == property; });
    return found != declarations_.end() ? &*found : nullptr;
}

QString CssStyleSheet::selectorKey(const CssSelector& selector) {
    // The separators cannot occur in names, which are made of identifier characters; attribute
    // values, which may hold anything, come last in their part with their length.
    QString key;
    for (const CssSimpleSelector& part : selector.parts) {
        key += QChar(part.combinator == CssCombinator::Child ? 3 : 1) + part.element + QChar(2) +
               part.classes.join(QChar(4)) + QChar(2) + part.pseudoClasses.join(QChar(4)) +
               QChar(2) + part.id;
        for (const CssAttributeSelector& attribute : part.attributes) {
            key += QChar(5) + attribute.name + QChar(6 + static_cast<int>(attribute.test)) +
                   QString::number(attribute.value.size()) + QChar(2) + attribute.value;
        }
    }
    return key;
}

void CssStyleSheet::addRule(const std::vector<CssSelector>& group, const CssDeclarationBlock& block,
                            const CssFilter& filter) {
    int newBlock = -1;
    for (const CssSelector& selector : group) {
        const QString key = selectorKey(selector);
        const auto existing = selectorIndex_.constFind(key);
        if (existing != selectorIndex_.constEnd()) {
            CssSelector& known = selectors_[static_cast<std::size_t>(*existing)];
            const auto knownBlock = static_cast<std::size_t>(known.block);
            // A block of this selector alone can take the declarations in place; a shared one
            // is copied so that the group it came with keeps its values.
            if (blockUsers_[knownBlock] == 1) {
                mergeBlock(blocks_[knownBlock], block, &filter);
                continue;
            }
            CssDeclarationBlock merged = blocks_[knownBlock];
            mergeBlock(merged, block, &filter);
            --blockUsers_[knownBlock];
            blocks_.push_back(std::move(merged));
            blockUsers_.push_back(1);
            known.block = static_cast<int>(blocks_.size()) - 1;
            continue;
        }
        if (newBlock < 0) {
            blocks_.push_back(block);
            blockUsers_.push_back(0);
            newBlock = static_cast<int>(blocks_.size()) - 1;
        }
        ++blockUsers_[static_cast<std::size_t>(newBlock)];
        CssSelector added = selector;
        added.block = newBlock;
        selectorIndex_.insert(key, static_cast<int>(selectors_.size()));
        selectors_.push_back(std::move(added));
    }
}

void CssStyleSheet::clear() {
    selectors_.clear();
    blocks_.clear();
    blockUsers_.clear();
    selectorIndex_.clear();
    ++generation_;
}
