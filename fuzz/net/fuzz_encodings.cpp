// Any bytes, as a server may send them: conversion in every encoding, character-set names and
// content types. The first byte picks the encoding.
#include "net/content_types.h"
#include "net/encodings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& table = encodingTable();
    const int codePage = data[0] % (table.size() + 1) == table.size()
                             ? 0
                             : table[data[0] % (table.size() + 1)].codePage;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const auto text = toUnicode(bytes, codePage);
    require(text.has_value() == !bytes.isEmpty());
    if (text && !text->isEmpty()) {
        const auto replaced = fromUnicode(*text, codePage);
        require(replaced.has_value());
        if (codePage == 0) {
            require(*replaced == bytes);
        }
        if (const auto strict = toUnicode(bytes, codePage, Unmappable::Fail)) {
            require(*strict == *text);
        }
    }

    (void)codePageOfName(bytes);
    if (const auto parts = splitContentType(bytes)) {
        require(!parts->type.isEmpty() && !parts->subtype.isEmpty());
    }
    (void)isTextual(bytes);
    (void)typeOfPath(QString::fromLatin1(bytes));
    return 0;
}
