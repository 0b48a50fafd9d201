#pragma once

#include "markup/parse_job.h"

struct LoadedDocument;

// Fills the setup's text from the document the way every parse gets it: DTD redirection (XML
// with local DTDs), ampersand repair unless switched off, then conversion to UTF-8 with the
// document's code page. The setup's kind, settings and catalogue must be set already.
void prepareText(ParseJob::Setup& setup, const LoadedDocument& document);
