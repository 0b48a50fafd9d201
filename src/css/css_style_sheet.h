#pragma once

#include "css/css_property.h"
#include "css/css_token.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct CssFilter;

enum class CssValueKind { None, Keyword, Number, String, Url, Colour };

// A percentage number carries this bit; its low 16 bits are the percentage.
inline constexpr int kCssPercentBit = 0x100000;

// One property's value. Numbers are whole pixels or percentages; colours 0xRRGGBB; keywords
// the index in their property's keyword table (0 when the property has none).
struct CssDeclaration {
    CssProperty property = CssProperty::None;
    CssValueKind kind = CssValueKind::None;
    int number = 0;
    // Numbers as written, with their fraction: pixels, or ems when inEms (an ex is half an em).
    // An em length's number stays 0 until the layout, knowing the font, resolves it. Placed
    // where the members leave room, so that declarations, copied all through the cascade, stay
    // small.
    float exact = 0;
    // As written: identifier, number with its unit, string contents, url address, colour text.
    QString text;
    // Where the property name was written; kept for the messages about dropped declarations.
    CssLocation where;
    bool inEms = false;
    // Written with "!important": it outweighs the normal declarations of its own level of the
    // cascade and, in the page's sheets, every normal one of the page.
    bool important = false;
};

// At most one declaration per property, in the order they were stored. Serves as a rule's
// block and as an element's computed style.
class CssDeclarationBlock {
public:
    // Replaces any declaration of the same property, unless that one is important and the new
    // one is not (in one rule, or rules of one selector, "!important" wins over order); the new
    // one goes last.
    void store(CssDeclaration declaration);
    // Null when the block has no declaration of property.
    const CssDeclaration* find(CssProperty property) const;

    const std::vector<CssDeclaration>& declarations() const { return declarations_; }
    // Lets change alter each declaration in place; it must keep the property.
    template <typename Change>
    void updateEach(Change change) {
        for (CssDeclaration& declaration : declarations_) {
            change(declaration);
        }
    }
    bool isEmpty() const { return declarations_.empty(); }
    bool hasImportant() const { return importantCount_ > 0; }
    void clear() {
        declarations_.clear();
        importantCount_ = 0;
    }

private:
    std::vector<CssDeclaration> declarations_;
    int importantCount_ = 0;  // lets the cascade pass over blocks without important ones
};

// How a compound selector relates to the one on its left: an ancestor or the parent.
enum class CssCombinator { Descendant, Child };

// One attribute condition: [name], [name=value], [name~=value] (one of its words) or
// [name|=value] (the value, or the value and a hyphen at its start).
struct CssAttributeSelector {
    enum class Test { Present, Equals, HasWord, DashPrefix };
    QString name;  // in lower case, as XHTML writes its attribute names
    Test test = Test::Present;
    QString value;

    bool operator==(const CssAttributeSelector&) const = default;
};

// One compound selector: everything it names holds for one element. The element name is empty
// for '*' or when not given, and so is the id.
struct CssSimpleSelector {
    QString element;
    QStringList classes;
    QStringList pseudoClasses;
    std::vector<CssAttributeSelector> attributes;
    QString id;
    CssCombinator combinator = CssCombinator::Descendant;  // unused on the leftmost part

    bool operator==(const CssSimpleSelector&) const = default;
};

// Parts run from left to right; the rightmost one is the element styled.
struct CssSelector {
    std::vector<CssSimpleSelector> parts;
    int specificity = 0;
    int block = -1;  // index into the sheet's blocks
};

// Selectors in the order they first appeared, each referring to a block. A rule repeating an
// earlier selector merges its declarations into that selector's block; blocks shared by
// several selectors are copied first, so blocks are only appended and a copied-from block may
// be left to fewer selectors or none.
class CssStyleSheet {
public:
    const std::vector<CssSelector>& selectors() const { return selectors_; }
    const std::vector<CssDeclarationBlock>& blocks() const { return blocks_; }
    const CssDeclarationBlock& blockOf(const CssSelector& selector) const {
        return blocks_[static_cast<std::size_t>(selector.block)];
    }

    // Adds one rule. A selector equal to one already in the sheet (same parts, compared
    // exactly) keeps its place and gets a copy of its block with the new
    // declarations stored over it through filter; the others are appended with one new block.
    void addRule(const std::vector<CssSelector>& group, const CssDeclarationBlock& block,
                 const CssFilter& filter);
    void clear();

    // Changes whenever the sheet is emptied; selectors are otherwise only appended, so an index
    // over them stays valid for the ones it has seen.
    std::uint64_t generation() const { return generation_; }

private:
    static QString selectorKey(const CssSelector& selector);

    std::vector<CssSelector> selectors_;
    std::vector<CssDeclarationBlock> blocks_;
    std::vector<int> blockUsers_;  // how many selectors refer to each block
    QHash<QString, int> selectorIndex_;
    std::uint64_t generation_ = 0;
};
