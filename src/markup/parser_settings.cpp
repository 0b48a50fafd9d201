#include "markup/parser_settings.h"

#include "config/config_store.h"

ParserSettings ParserSettings::fromConfig(const ConfigStore& config) {
    ParserSettings settings;
    settings.tolerant = config.getInt("xmlparser.tolerant") != 0;
    const int use = config.getInt("xmlparser.use_dtd");
    // Any non-zero value validates; only 1 redirects to the local files.
    settings.dtdUse = use == 0 ? DtdUse::None : use == 1 ? DtdUse::Local : DtdUse::Original;
    settings.dontRepairAmps = config.getInt("xmlparser.dont_repair_amps") != 0;
    return settings;
}
