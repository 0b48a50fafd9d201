#pragma once

// Compiles WML text to WBXML with libwbxml2's encoder, as a gateway would, for the tests that
// check the decoded deck against its source.
#include <QByteArray>

#include <wbxml/wbxml.h>

#include <cstdlib>

inline QByteArray compileWml(const QByteArray& wml) {
    WBXMLConvXML2WBXML* converter = nullptr;
    if (wbxml_conv_xml2wbxml_create(&converter) != WBXML_OK)
        return {};
    wbxml_conv_xml2wbxml_enable_preserve_whitespaces(converter);
    WB_UTINY* out = nullptr;
    WB_ULONG length = 0;
    QByteArray input = wml;
    const WBXMLError error =
        wbxml_conv_xml2wbxml_run(converter, reinterpret_cast<WB_UTINY*>(input.data()),
                                 static_cast<WB_ULONG>(input.size()), &out, &length);
    wbxml_conv_xml2wbxml_destroy(converter);
    if (error != WBXML_OK)
        return {};
    const QByteArray compiled(reinterpret_cast<const char*>(out), qsizetype(length));
    std::free(out);
    return compiled;
}
