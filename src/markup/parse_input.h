#pragma once

#include "markup/parse_job.h"

struct LoadedDocument;

// Fills the setup's text from the document the way every parse gets it: for XML the text before
// the first markup cut, DTD redirection (XML with local DTDs), ampersand repair unless switched
// off, then conversion to UTF-8 with the document's code page. What was cut or escaped is noted
// in the setup's problems as warnings with their lines, and an XML document's family is read
// from the prepared text. The setup's kind, settings, catalogue and base address must be set
// already.
void prepareText(ParseJob::Setup& setup, const LoadedDocument& document);
