/*
 * Maps the bytes of compiled WML to text: tag tokens to element names, attribute-start tokens to a
 * name plus the start of its value, and value tokens to pieces of value text. Each lookup builds a
 * 256-slot table from its list on the first call and keeps it in a function-local static. After
 * that it answers by indexing with the token. A slot that no entry fills answers with an empty
 * view or a null pointer.
 */
#include "markup/wml_tokens.h"

#include <array>

namespace {

// Also serves the value list, whose name field then holds the value text.
struct TagEntry {
    quint8 token;
    const char* name;
};
constexpr TagEntry kTags[] = {
    {0x1B, "pre"},      {0x1C, "a"},         {0x1D, "td"},      {0x1E, "tr"},     {0x1F, "table"},
    {0x20, "p"},        {0x21, "postfield"}, {0x22, "anchor"},  {0x23, "access"}, {0x24, "b"},
    {0x25, "big"},      {0x26, "br"},        {0x27, "card"},    {0x28, "do"},     {0x29, "em"},
    {0x2A, "fieldset"}, {0x2B, "go"},        {0x2C, "head"},    {0x2D, "i"},      {0x2E, "img"},
    {0x2F, "input"},    {0x30, "meta"},      {0x31, "noop"},    {0x32, "prev"},   {0x33, "onevent"},
    {0x34, "optgroup"}, {0x35, "option"},    {0x36, "refresh"}, {0x37, "select"}, {0x38, "small"},
    {0x39, "strong"},   {0x3B, "template"},  {0x3C, "timer"},   {0x3D, "u"},      {0x3E, "setvar"},
    {0x3F, "wml"},
};

struct AttributeEntry {
    quint8 token;
    const char* name;
    const char* valuePrefix;
};
// Both the name and the prefix are written out: the prefix begins the value, which later value
// tokens and strings continue until the next attribute start or End.
constexpr AttributeEntry kAttributeStarts[] = {
    {0x05, "accept-charset", ""},
    {0x06, "align", "bottom"},
    {0x07, "align", "center"},
    {0x08, "align", "left"},
    {0x09, "align", "middle"},
    {0x0A, "align", "right"},
    {0x0B, "align", "top"},
    {0x0C, "alt", ""},
    {0x0D, "content", ""},
    {0x0F, "domain", ""},
    {0x10, "emptyok", "false"},
    {0x11, "emptyok", "true"},
    {0x12, "format", ""},
    {0x13, "height", ""},
    {0x14, "hspace", ""},
    {0x15, "ivalue", ""},
    {0x16, "iname", ""},
    {0x18, "label", ""},
    {0x19, "localsrc", ""},
    {0x1A, "maxlength", ""},
    {0x1B, "method", "get"},
    {0x1C, "method", "post"},
    {0x1D, "mode", "nowrap"},
    {0x1E, "mode", "wrap"},
    {0x1F, "multiple", "false"},
    {0x20, "multiple", "true"},
    {0x21, "name", ""},
    {0x22, "newcontext", "false"},
    {0x23, "newcontext", "true"},
    {0x24, "onpick", ""},
    {0x25, "onenterbackward", ""},
    {0x26, "onenterforward", ""},
    {0x27, "ontimer", ""},
    {0x28, "optional", "false"},
    {0x29, "optional", "true"},
    {0x2A, "path", ""},
    {0x2E, "scheme", ""},
    {0x2F, "sendreferer", "false"},
    {0x30, "sendreferer", "true"},
    {0x31, "size", ""},
    {0x32, "src", ""},
    {0x33, "ordered", "true"},
    {0x34, "ordered", "false"},
    {0x35, "tabindex", ""},
    {0x36, "title", ""},
    {0x37, "type", ""},
    {0x38, "type", "accept"},
    {0x39, "type", "delete"},
    {0x3A, "type", "help"},
    {0x3B, "type", "password"},
    {0x3C, "type", "onpick"},
    {0x3D, "type", "onenterbackward"},
    {0x3E, "type", "onenterforward"},
    {0x3F, "type", "ontimer"},
    {0x45, "type", "options"},
    {0x46, "type", "prev"},
    {0x47, "type", "reset"},
    {0x48, "type", "text"},
    {0x49, "type", "vnd."},
    {0x4A, "href", ""},
    {0x4B, "href", "http://"},
    {0x4C, "href", "https://"},
    {0x4D, "value", ""},
    {0x4E, "vspace", ""},
    {0x4F, "width", ""},
    {0x50, "xml:lang", ""},
    {0x52, "align", ""},
    {0x53, "columns", ""},
    {0x54, "class", ""},
    {0x55, "id", ""},
    {0x56, "forua", "false"},
    {0x57, "forua", "true"},
    {0x58, "src", "http://"},
    {0x59, "src", "https://"},
    {0x5A, "http-equiv", ""},
    {0x5B, "http-equiv", "Content-Type"},
    {0x5C, "content", "application/vnd.wap.wmlc;charset="},
    {0x5D, "http-equiv", "Expires"},
    {0x5E, "accesskey", ""},
    {0x5F, "enctype", ""},
    {0x60, "enctype", "application/x-www-form-urlencoded"},
    {0x61, "enctype", "multipart/form-data"},
    {0x62, "xml:space", "preserve"},
    {0x63, "xml:space", "default"},
    {0x64, "cache-control", "no-cache"},
};

// Value pieces are appended as they stand to whichever attribute value is open.
constexpr TagEntry kAttributeValues[] = {
    {0x85, ".com/"},
    {0x86, ".edu/"},
    {0x87, ".net/"},
    {0x88, ".org/"},
    {0x89, "accept"},
    {0x8A, "bottom"},
    {0x8B, "clear"},
    {0x8C, "delete"},
    {0x8D, "help"},
    {0x8E, "http://"},
    {0x8F, "http://www."},
    {0x90, "https://"},
    {0x91, "https://www."},
    {0x93, "middle"},
    {0x94, "nowrap"},
    {0x95, "onpick"},
    {0x96, "onenterbackward"},
    {0x97, "onenterforward"},
    {0x98, "ontimer"},
    {0x99, "options"},
    {0x9A, "password"},
    {0x9B, "reset"},
    {0x9D, "text"},
    {0x9E, "top"},
    {0x9F, "unknown"},
    {0xA0, "wrap"},
    {0xA1, "www."},
};

// Indexed by token, built once: the lookups run once a token.
template <typename Entry, std::size_t N>
std::array<const Entry*, 256> indexed(const Entry (&entries)[N]) {
    // The braces set every slot to null; each filled slot points into its list, which lives for
    // the whole program. A token listed twice would keep the later entry.
    std::array<const Entry*, 256> table{};
    for (const Entry& entry : entries)
        table[entry.token] = &entry;
    return table;
}

QByteArrayView nameIn(const std::array<const TagEntry*, 256>& table, quint8 token) {
    // An empty view for an unset slot, which callers report as a token that is not WML's.
    return table[token] ? QByteArrayView(table[token]->name) : QByteArrayView();
}

}  // namespace

QByteArrayView wmlTagName(quint8 token) {
    static const auto table = indexed(kTags);
    // The mask drops the attribute bit 0x80 and the content bit 0x40, so one entry serves all four
    // forms of a tag: 0x27, 0x67, 0xA7 and 0xE7 all read slot 0x27.
    return nameIn(table, token & 0x3F);
}

const WmlAttributeStart* wmlAttributeStart(quint8 token) {
    // Holds values rather than pointers. Every listed entry has a non-empty name, while a prefix
    // may be empty, so an empty name alone marks an unset slot.
    static const auto table = [] {
        std::array<WmlAttributeStart, 256> starts{};
        for (const AttributeEntry& entry : kAttributeStarts)
            starts[entry.token] = {entry.name, entry.valuePrefix};
        return starts;
    }();
    const WmlAttributeStart& start = table[token];
    // Points into the static table, so the result stays valid after the call.
    return start.name.isEmpty() ? nullptr : &start;
}

QByteArrayView wmlAttributeValue(quint8 token) {
    static const auto table = indexed(kAttributeValues);
    // Indexed by the whole byte, with no mask, unlike tag tokens.
    return nameIn(table, token);
}
